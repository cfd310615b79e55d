// Disable: removes a touched object (a bone, a snack) a few seconds after the dog touches it;
// food lingers a little longer.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_listener.h"

class Disable : public bt::Component, public bt::PhysicsListener {
    BT_COMPONENT(Disable, bt::Component)
public:
    static constexpr float kDelay = 3.0f;      // game seconds
    static constexpr float kFoodDelay = 4.0f;  // game seconds

    bool isFood = false;

    void on_trigger_enter(bt::Collider& other) override;

private:
    bool leaving_ = false;  // the first touch has set the time; later touches do not move it
};
