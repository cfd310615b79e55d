/*
 * Every hit, given as an amount or as a modifier, ends in take(), which checks it, lowers the
 * stat, tells on_damaged and then decides on death. The dead flag keeps the death steps from
 * running again until revive() clears it.
 */
#include "sdk/animal/damage_receiver.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "sdk/animal/animal_animator.h"

namespace bt {

BT_REFLECT(DamageReceiver) {
    t.field("health_index", &DamageReceiver::health_index)
        .computed<bool>("dead", [](const DamageReceiver& d) { return d.dead(); })
        .computed<float>("last_damage", [](const DamageReceiver& d) { return d.last_damage(); })
        .computed<int32_t>("hits_taken", [](const DamageReceiver& d) { return d.hits_taken(); })
        .op("receive_damage", &DamageReceiver::receive_damage)
        .op("revive", &DamageReceiver::revive);
}

// The copy keeps the dead flag but starts with no hits and no last damage.
DamageReceiver::DamageReceiver(const DamageReceiver& other)
    : Component(other), health_index(other.health_index), dead_(other.dead_) {}

void DamageReceiver::receive_damage(float amount) { take(health_index, amount); }

void DamageReceiver::apply(const StatModifier& modifier) { take(modifier.stat, modifier.value); }

void DamageReceiver::take(int stat, float amount) {
    // NaN compares false with everything, so the sign test alone would let it through. An amount
    // of 0 passes and counts as a hit.
    if (!std::isfinite(amount) || amount < 0) {
        log("DamageReceiver: refused the damage ", amount, " to ", game_object().name(),
            " (it must be a finite number, 0 or more)");
        return;
    }
    AnimalStats* stats = game_object().get_component<AnimalStats>();
    if (!stats) {
        if (!told_no_stats_) log("DamageReceiver: ", game_object().name(), " has no AnimalStats; damage is ignored");
        told_no_stats_ = true;
        return;
    }
    if (!stats->has(stat)) {
        log("DamageReceiver: ", game_object().name(), " has no stat ", stat, " to lower (it has ",
            stats->stats.size(), ")");
        return;
    }
    stats->modify(stat, -amount);
    last_damage_ = amount;
    ++hits_;
    if (on_damaged) on_damaged(amount);
    // The health decides, whichever stat was hit. It is read after on_damaged, so a callback that
    // refills it prevents the death.
    if (dead_ || !stats->has(health_index) || stats->stats[health_index].value > 0) return;

    // Set before on_death runs, so a hit dealt from that callback cannot start a second death.
    dead_ = true;
    log("DamageReceiver: ", game_object().name(), " died");
    if (Animator* anim = game_object().get_component<Animator>()) {
        anim->set_bool(AnimalAnim::kDead, true);
        if (anim->has_state(AnimalAnim::kDeathState)) anim->play(AnimalAnim::kDeathState);
    }
    if (on_death) on_death();
}

void DamageReceiver::revive() {
    // Without the refill the next hit, even one of 0, would kill again.
    if (AnimalStats* stats = game_object().get_component<AnimalStats>(); stats && stats->has(health_index))
        stats->set_value(health_index, stats->stats[health_index].max);
    dead_ = false;
    if (Animator* anim = game_object().get_component<Animator>()) {
        anim->set_bool(AnimalAnim::kDead, false);
        if (anim->has_state(AnimalAnim::kIdleState)) anim->play(AnimalAnim::kIdleState);
    }
}

}  // namespace bt
