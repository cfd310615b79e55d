// NavGeometry: collects what the navigation bake walks on, the world-space surface
// triangles of a scene's static colliders.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/nav_solid.h"

namespace bt {

class Scene;

class NavGeometry {
public:
    // Appends the triangles of every enabled, solid (not trigger) collider without a
    // rigidbody on an active object of `scene`, and a NavSolid for each convex one (all but
    // mesh colliders); returns how many colliders gave triangles.
    static int gather(const Scene& scene, std::vector<glm::vec3>& out, std::vector<NavSolid>& solids);
};

}  // namespace bt
