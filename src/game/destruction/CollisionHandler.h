// CollisionHandler: the dog's hit handler. The dog's first contact with a fresh destructible
// object counts it for its task, pays its coins onto the HUD, flashes the level's slogans and
// breaks the object.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_listener.h"

class ObjectType;

class CollisionHandler : public bt::Component, public bt::PhysicsListener {
    BT_COMPONENT(CollisionHandler, bt::Component)
public:
    int32_t levelCoins = 0;                // coins earned in this level (read-only to scripts)
    int32_t totalCoins = 0;                // running total shown during the level (read-only)
    bt::Ref<bt::GameObject> Coin_Anim;     // flying-coin template
    bt::Ref<bt::GameObject> Coin_Panel;    // HUD parent of the coin effects
    int32_t Damage = 34;                   // damage one contact deals to a breakable prop

    void on_trigger_enter(bt::Collider& other) override;

    // The running total a level starts from: the stored "Coins", 500 when unset.
    static int32_t start_score();

protected:
    void on_enable() override;
    void update() override;

private:
    void pay(ObjectType& hit, bt::Collider& collider);
    void report(const ObjectType& hit) const;  // to GameEvents
    // The dog's bite counts a prop it closes on as the dog's body does.
    void hook_bite();
    void bitten(bt::Transform& hit);
    bool warned_no_tweens_ = false;
    bool bite_hooked_ = false;
};
