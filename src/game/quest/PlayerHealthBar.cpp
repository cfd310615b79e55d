/*
 * Refreshes the dog's health display once per frame and once more on enabling. The fill and text
 * follow the stats on every refresh that leaves the panel up, while the walk over the scene's guns
 * runs at most once per kLookAgainSeconds, its answer held in `threatened` between looks.
 */
#include "game/quest/PlayerHealthBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "game/actors/GunScript.h"
#include "game/actors/Patrol.h"
#include "sdk/animal/animal_stats.h"

BT_REFLECT(PlayerHealthBar) {
    t.field("player", &PlayerHealthBar::player)
        .field("panel", &PlayerHealthBar::panel)
        .field("bar", &PlayerHealthBar::bar)
        .field("healthText", &PlayerHealthBar::healthText)
        .readonly("threatened", &PlayerHealthBar::threatened);
}

bool PlayerHealthBar::armed_hunter_present() {
    for (bt::Component* c : bt::Engine::get().find_components(GunScript::static_type(), false)) {
        const auto* patrol = c->game_object().get_component<Patrol>();
        // A gun holder without a Patrol has no death flag to read, so it counts as standing.
        if (!patrol || !patrol->isDead) return true;
    }
    return false;
}

void PlayerHealthBar::on_enable() {
    next_look_ = 0;
    refresh();
}

void PlayerHealthBar::update() { refresh(); }

void PlayerHealthBar::refresh() {
    const bt::AnimalStats* stats = player ? player->get_component<bt::AnimalStats>() : nullptr;
    // With no health to show the panel hides, and `threatened` keeps its last value.
    if (!stats || !stats->has(bt::AnimalStats::kHealth)) {
        if (panel) panel->set_active(false);
        return;
    }
    const bt::Stat& health = stats->stats[bt::AnimalStats::kHealth];
    const double now = bt::Engine::get().time().real_time();
    if (health.value <= 0) {
        threatened = true;  // down: the empty bar stays
    } else if (now >= next_look_) {
        threatened = armed_hunter_present();
        next_look_ = now + kLookAgainSeconds;
    }
    if (panel) panel->set_active(threatened);
    if (!threatened) return;
    const float share = health.max > 0 ? std::clamp(health.value / health.max, 0.0f, 1.0f) : 0.0f;
    if (bar) bar->set_fill_amount(share);
    // Rounded up, so 0.2 health reads 1 and 0 appears only when none is left.
    if (healthText) healthText->text = std::to_string(static_cast<int>(std::ceil(std::max(health.value, 0.0f))));
}
