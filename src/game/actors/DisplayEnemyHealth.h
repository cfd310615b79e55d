// DisplayEnemyHealth: the trigger volume under an enemy animal (its parent, which carries the
// AnimalType). While the dog is inside, the HUD's enemy panel shows the animal's icon and
// health; when the health is gone the kill is reported to the running quest, a reward drops
// three seconds later and the animal is removed after four. A kill is reported only once,
// however long the dog stays.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_listener.h"
#include "engine/ui/image.h"

class DisplayEnemyHealth : public bt::Component, public bt::PhysicsListener {
    BT_COMPONENT(DisplayEnemyHealth, bt::Component)
public:
    static constexpr float kRewardDelay = 3.0f;   // seconds from the kill to the reward
    static constexpr float kRemoveDelay = 4.0f;   // seconds from the kill to the removal
    static constexpr float kRewardHeight = 13.0f; // world height the reward is dropped from
    static constexpr float kRewardYaw = 1.0f;     // degrees added to the reward's heading

    bt::Ref<bt::Image> Enemy_Health;  // the animal's own health bar (fill 0..1)
    bt::Ref<bt::GameObject> Enemy;    // removed after the kill
    bool reported = false;            // the kill has been counted

    void givehealth();

    void on_trigger_enter(bt::Collider& other) override;
    void on_trigger_stay(bt::Collider& other) override;
    void on_trigger_leave(bt::Collider& other) override;

private:
    void kill();
};
