// FootBallTriger: the trigger volume of a quest collectable (football, food, golden ticket).
// The dog either collects it by touching it and waiting (direct counting) or picks it up
// with its tongue through the HUD's tongue button and carries it to drop it.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/physics/physics_listener.h"

class FootBallTriger : public bt::Component, public bt::PhysicsListener {
    BT_COMPONENT(FootBallTriger, bt::Component)
public:
    int32_t indexopenobject = 0;   // which of the dog's carried displays shows this object
    glm::vec3 scale{1.0f};         // local scale of the copy the dog drops
    bool isusedanimator = true;    // carrying it runs the tongue animation
    bool directCounting = false;   // collected by touch and wait instead of by tongue
    float directwaitTime = 3.0f;   // seconds of game time between touch and count

    void on_trigger_stay(bt::Collider& other) override;
    void on_trigger_leave(bt::Collider& other) override;

private:
    void count_directly();
    void pick_up();
    void hide_collectable();
    bt::Routine count_after_wait();

    bool counting_ = false;  // a direct count has started; it runs once per collectable
};
