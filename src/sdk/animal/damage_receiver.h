// DamageReceiver: takes hits for an animal. Damage lowers the animal's health (entry
// `health_index` of its AnimalStats), never below 0; the hit that empties it marks the animal
// dead, poses the "Death" state of its Animator (when it has one) and calls on_death, once
// until revive().
//
//   auto& rx = dog.add_component<bt::DamageReceiver>();
//   rx.on_death = [] { bt::log("the dog is down"); };
//   rx.receive_damage(25);
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "sdk/animal/animal_stats.h"
#include "sdk/animal/stat_modifier.h"

namespace bt {

class DamageReceiver : public Component {
    BT_COMPONENT(DamageReceiver, Component)
public:
    int32_t health_index = AnimalStats::kHealth;

    // Not copied with the object's template: they belong to whoever set them.
    std::function<void(float amount)> on_damaged;  // after every hit that was taken
    std::function<void()> on_death;

    DamageReceiver() = default;
    DamageReceiver(const DamageReceiver& other);

    // Lowers the health by `amount` (a non-negative, finite number; others are refused).
    void receive_damage(float amount);
    // The damage routine of attack triggers: lowers the stat the modifier names.
    void apply(const StatModifier& modifier);
    // Health back to its maximum, alive again.
    void revive();

    bool dead() const { return dead_; }
    float last_damage() const { return last_damage_; }
    int32_t hits_taken() const { return hits_; }

private:
    void take(int stat, float amount);

    bool dead_ = false;
    float last_damage_ = 0.0f;
    int32_t hits_ = 0;
    bool told_no_stats_ = false;
};

}  // namespace bt
