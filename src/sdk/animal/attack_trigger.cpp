/*
 * Delivers a modifier to a victim, either on request through apply_damage or from a trigger
 * contact. Both routes end in apply_damage_to, which tells on_hit and then changes the victim's
 * stats. hits_ counts contacts with foreign colliders, while dealt_ counts deliveries to something
 * that could take them, so the two can differ.
 */
#include "sdk/animal/attack_trigger.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "sdk/animal/animal_stats.h"
#include "sdk/animal/damage_receiver.h"

namespace bt {

BT_REFLECT(AttackTrigger) {
    t.field("modifier", &AttackTrigger::modifier)
        .field("target", &AttackTrigger::target)
        .field("damage_on_contact", &AttackTrigger::damage_on_contact)
        .computed<int32_t>("hits", [](const AttackTrigger& a) { return a.hits(); })
        .computed<int32_t>("damage_dealt", [](const AttackTrigger& a) { return a.damage_dealt(); })
        .op("apply_damage", &AttackTrigger::apply_damage);
}

AttackTrigger::AttackTrigger(const AttackTrigger& other)
    : Component(other), modifier(other.modifier), target(other.target), damage_on_contact(other.damage_on_contact) {}

// True means a victim was found, not that it could be hurt: the result of apply_damage_to is not
// passed on.
bool AttackTrigger::apply_damage() {
    GameObject* victim = target ? target.get() : Engine::get().find_with_tag("Player");
    if (!victim) {
        if (!told_no_target_)
            log("AttackTrigger: ", game_object().name(), " has no target and no object is tagged Player");
        told_no_target_ = true;
        return false;
    }
    apply_damage_to(*victim);
    return true;
}

// The listener runs before the stats change. A receiver takes precedence over bare AnimalStats, so
// one call never applies the modifier through both.
bool AttackTrigger::apply_damage_to(GameObject& victim) {
    if (on_hit) on_hit(victim.transform());
    if (DamageReceiver* rx = victim.get_component<DamageReceiver>()) {
        rx->apply(modifier);
    } else if (AnimalStats* stats = victim.get_component<AnimalStats>()) {
        stats->modify(modifier.stat, -modifier.value);
    } else {
        return false;
    }
    ++dealt_;
    return true;
}

// Climbs from the trigger's object to the root, so colliders on an ancestor count as own, and so
// do those elsewhere that belong to an ancestor's body.
bool AttackTrigger::is_own(const Collider& other) const {
    const GameObject* body = nullptr;
    if (const Rigidbody* rb = other.attached_rigidbody()) body = &rb->game_object();
    for (const GameObject* o = &game_object(); o; o = o->parent())
        if (o == &other.game_object() || o == body) return true;
    return false;
}

void AttackTrigger::on_trigger_enter(Collider& other) {
    if (is_own(other)) return;
    ++hits_;
    GameObject& hit = other.game_object();
    if (!damage_on_contact) {
        if (on_hit) on_hit(hit.transform());
        return;
    }
    // A receiver on the collider's object, or on the body it belongs to.
    GameObject* victim = hit.get_component<DamageReceiver>() ? &hit : nullptr;
    if (!victim)
        if (Rigidbody* rb = other.attached_rigidbody(); rb && rb->game_object().get_component<DamageReceiver>())
            victim = &rb->game_object();
    // apply_damage_to calls on_hit itself, hence the else: one contact tells the listener once.
    if (victim)
        apply_damage_to(*victim);
    else if (on_hit)
        on_hit(hit.transform());
}

}  // namespace bt
