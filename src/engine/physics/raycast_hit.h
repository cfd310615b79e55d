// RaycastHit: where a ray met a collider.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/ref.h"

namespace bt {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit surface normal facing the ray's origin side
    float distance = 0;      // from the ray's origin
    Ref<Collider> collider;
    Ref<GameObject> game_object;  // the collider's object
    Ref<Rigidbody> rigidbody;     // the collider's body; empty for a static collider
};

}  // namespace bt
