// AutopilotTarget: one stop on the autopilot's route: a scene object (followed where it
// moves; skipped once it is hidden or gone) or a fixed point.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"

namespace bt {

struct AutopilotTarget {
    BT_RECORD(AutopilotTarget)

    std::string name;         // for the log; an object target takes the object's name
    bool is_object = false;   // false: `point` is the target
    Ref<GameObject> object;
    glm::vec3 point{0.0f};

    static AutopilotTarget at(const glm::vec3& point, std::string name);
    static AutopilotTarget of(GameObject& object);

    // An object target whose object is destroyed or not active in the hierarchy.
    bool gone() const { return is_object && (!object || !object->active_in_hierarchy()); }
    glm::vec3 position() const;  // where to walk now
};

}  // namespace bt
