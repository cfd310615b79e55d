// NavMeshHit: the answer of a navigation mesh query (nearest point, ray cast along the mesh).
#pragma once

#include <glm/vec3.hpp>

namespace bt {

struct NavMeshHit {
    glm::vec3 position{0.0f};  // the point found on the mesh (where a ray cast stopped)
    glm::vec3 normal{0.0f};    // ray cast: the normal of the mesh edge that stopped it
    float distance = 0.0f;     // from the query point to `position`
    bool hit = false;          // sample: a point was found; ray cast: an edge blocked the ray
};

}  // namespace bt
