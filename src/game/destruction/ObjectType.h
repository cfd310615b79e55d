// ObjectType: on every destructible object of a destruction level: the task it counts for and
// the coins it pays on the dog's first hit. Bumps from the dog play the hit sound for the
// kinds that are hit rather than broken.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_listener.h"
#include "game/core/Task_Type.h"

class ObjectType : public bt::Component, public bt::PhysicsListener {
    BT_COMPONENT(ObjectType, bt::Component)
public:
    bool isTriggered = false;                   // set at the first counted hit
    Task_Type task_Type = Task_Type::Break_Boxes;
    int32_t Reward = 0;                         // coins; 0 or less pays nothing

    // Whether a bump from the dog on this kind plays the hit sound.
    static bool plays_hit_sound(Task_Type type);

    void on_collision_enter(const bt::Collision& collision) override;
};
