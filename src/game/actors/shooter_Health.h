// shooter_Health: the trigger volume around an armed human. The dog walking in shows the HUD's
// shooter bar (and, on a volume so marked, opens the horn choice once); the dog's attack
// inside drains the bar by half of it per second of contact, and an empty bar kills the
// shooter and switches this volume off.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_listener.h"
#include "game/actors/Patrol.h"

class shooter_Health : public bt::Component, public bt::PhysicsListener {
    BT_COMPONENT(shooter_Health, bt::Component)
public:
    static constexpr float kDrainPerSecond = 0.5f;  // share of the bar per second of contact
    static constexpr int32_t kKillDamage = 100;

    bool isDeadImediately = false;  // the first contact empties the bar
    bt::Ref<Patrol> Shooter;        // whom this volume kills
    bool isCanvasOpen = false;      // the dog's first entry opens the horn choice
    bool once = false;              // the horn choice has been opened

    void on_trigger_enter(bt::Collider& other) override;
    void on_trigger_stay(bt::Collider& other) override;
    void on_trigger_leave(bt::Collider& other) override;
};
