// AttackTrigger: a damage dealer on an attacker's trigger collider (a bullet, a bite). It
// carries the StatModifier a hit applies and a hit event that is told the transform hit.
//
// apply_damage() hurts `target` (by default the active object tagged "Player", the dog):
// it raises on_hit with the target's transform and applies the modifier through the target's
// DamageReceiver (or straight to its AnimalStats when it has no receiver).
//
// With `damage_on_contact`, whatever enters the trigger and carries a DamageReceiver is hurt
// the same way; colliders of the attacker itself (this object, its parents and their bodies)
// are never counted. Every counted contact raises on_hit with the transform it touched.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_listener.h"
#include "sdk/animal/stat_modifier.h"

namespace bt {

class Transform;

class AttackTrigger : public Component, public PhysicsListener {
    BT_COMPONENT(AttackTrigger, Component)
public:
    StatModifier modifier;
    Ref<GameObject> target;          // whom apply_damage() hurts; empty: the object tagged "Player"
    bool damage_on_contact = false;  // also hurt damage receivers that enter the trigger
    std::function<void(Transform& hit)> on_hit;  // not copied with a template

    AttackTrigger() = default;
    AttackTrigger(const AttackTrigger& other);

    // Returns whether there was a target to hurt.
    bool apply_damage();
    // Hurts `victim` by the modifier (the hit event included); false when it has no stats.
    bool apply_damage_to(GameObject& victim);

    int32_t hits() const { return hits_; }        // contacts counted in the trigger
    int32_t damage_dealt() const { return dealt_; }  // hits that lowered someone's stats

    void on_trigger_enter(Collider& other) override;

private:
    bool is_own(const Collider& other) const;

    int32_t hits_ = 0;
    int32_t dealt_ = 0;
    bool told_no_target_ = false;
};

}  // namespace bt
