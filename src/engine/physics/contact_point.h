// ContactPoint: one point where two colliders touch, as seen from the collider receiving the report.
#pragma once

#include <glm/vec3.hpp>

namespace bt {

struct ContactPoint {
    glm::vec3 point{0.0f};   // world space, midway between the two surfaces
    glm::vec3 normal{0.0f};  // unit, pointing from the other collider towards this one
    float separation = 0;    // negative while the shapes overlap
};

}  // namespace bt
