// Ray: a half-line from `origin` along the unit vector `direction`, as a camera casts it
// through a screen point (hand it to the physics ray cast to find what a tap touched).
#pragma once

#include <glm/vec3.hpp>

namespace bt {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 point_at(float distance) const { return origin + direction * distance; }
};

}  // namespace bt
