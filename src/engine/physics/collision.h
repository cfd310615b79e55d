// Collision: what a collision report tells a component about the other side of a contact.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/physics/contact_point.h"

namespace bt {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    Ref<GameObject> game_object;  // the object carrying the other collider
    Ref<Collider> collider;       // the other collider
    Ref<Rigidbody> rigidbody;     // the other collider's body; empty for a static collider
    Ref<Collider> this_collider;  // ours
    // The other body's linear velocity minus ours, as they were just before the step that
    // reported the contact (so an impact reports the speed it hit at, not the bounce).
    glm::vec3 relative_velocity{0.0f};
    std::vector<ContactPoint> contacts;  // empty in leave reports
};

}  // namespace bt
