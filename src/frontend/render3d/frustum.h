// Frustum: the six planes of a view-projection (GL clip space), for culling bounds.
#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/bounds.h"

namespace bt::frontend {

class Frustum {
public:
    explicit Frustum(const glm::mat4& view_projection);
    // False only when the box is wholly outside one plane (so a few boxes near corners pass).
    bool intersects(const Bounds& box) const;
    // Whether the box moved along `sweep` (every position from 0 to all of it) reaches into
    // the frustum: a shadow caster's test, with the sweep along the light's rays.
    bool intersects_swept(const Bounds& box, const glm::vec3& sweep) const;

private:
    std::array<glm::vec4, 6> planes_;  // inside: dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace bt::frontend
