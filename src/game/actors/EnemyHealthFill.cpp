/*
 * The bar is derived from AnimalStats and rewritten on every physics step; start writes it once
 * too, so it is right before the first step.
 */
#include "game/actors/EnemyHealthFill.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "sdk/animal/animal_stats.h"

BT_REFLECT(EnemyHealthFill) {
    t.field("Enemy_Health", &EnemyHealthFill::Enemy_Health)
        .computed<float>("health_share", [](const EnemyHealthFill& f) { return f.health_share(); });
}

float EnemyHealthFill::health_share() const {
    const bt::AnimalStats* stats = game_object().get_component<bt::AnimalStats>();
    if (!stats || !stats->has(bt::AnimalStats::kHealth)) return 0.0f;
    const bt::Stat& health = stats->stats[bt::AnimalStats::kHealth];
    // The negated test also refuses a NaN maximum and prevents a division by zero. A health of 30
    // out of 120 gives 0.25, and 130 out of 120 is clamped to 1.
    if (!(health.max > 0)) return 0.0f;
    return std::clamp(health.value / health.max, 0.0f, 1.0f);
}

void EnemyHealthFill::start() {
    const bt::AnimalStats* stats = game_object().get_component<bt::AnimalStats>();
    if (!stats || !stats->has(bt::AnimalStats::kHealth))
        bt::log("EnemyHealthFill: ", game_object().name(), " has no health stat (AnimalStats entry ",
                bt::AnimalStats::kHealth, "); its bar shows 0");
    fixed_update();
}

void EnemyHealthFill::fixed_update() {
    if (Enemy_Health) Enemy_Health->set_fill_amount(health_share());
}
