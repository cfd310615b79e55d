/*
 * Scans the scene's AnimalType components each frame and sorts them by the running quest's
 * remaining counts. One pass sets the glows, counts the open targets and finds the nearest; the
 * jump pad is considered only when that pass finds no target. The static tests hold no state, so
 * other code can ask the same questions.
 */
#include "game/quest/QuestTargets.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "game/actors/DisplayEnemyHealth.h"
#include "game/actors/FootBallTriger.h"
#include "game/actors/Patrol.h"
#include "game/actors/jumpupword.h"
#include "game/core/AnimalType.h"
#include "game/effects/TargetGlow.h"
#include "game/effects/TargetPointer.h"
#include "game/quest/QuestManager.h"
#include "sdk/animal/animal_stats.h"

BT_REFLECT(QuestTargets) {
    t.field("pointer", &QuestTargets::pointer)
        .field("player", &QuestTargets::player)
        .readonly("nearest", &QuestTargets::nearest)
        .readonly("open", &QuestTargets::open);
}

bool QuestTargets::available(const AnimalType& actor) {
    const bt::GameObject& object = actor.game_object();
    if (!object.active_in_hierarchy()) return false;
    // For a ball the enabled collider alone decides; the patrol and health tests below are
    // skipped.
    if (object.get_component<FootBallTriger>()) {
        const auto* box = object.get_component<bt::BoxCollider>();
        return box && box->enabled();
    }
    // Armed people fall through their patrol, animals through their stats.
    if (const auto* patrol = object.get_component<Patrol>(); patrol && patrol->isDead) return false;
    // An animal whose health is gone still needs the dog beside it until its kill is counted.
    if (const auto* stats = object.get_component<bt::AnimalStats>(); stats && stats->health() <= 0) {
        // Without a health bar there is no pending report to wait for, so a dead animal is no
        // longer available.
        const auto* bar = object.get_component_in_children<DisplayEnemyHealth>();
        return bar && !bar->reported;
    }
    return true;
}

bool QuestTargets::wanted(const Quest& quest, const AnimalType& actor) {
    auto it = quest.targets.find(actor.Animtype);
    // A kind's count may drop below 0 when extra targets are reported, hence the test for > 0 and
    // not for != 0.
    return it != quest.targets.end() && it->second > 0 && available(actor);
}

void QuestTargets::update() {
    const Quest* quest = QuestManager::instance ? QuestManager::instance->currentQuest.get() : nullptr;
    // With the dog missing or hidden, glows and `open` are still kept up to date, but nothing is
    // chosen as nearest.
    const bool dog_out = player && player->active_in_hierarchy();
    const glm::vec3 from = dog_out ? player->transform().position() : glm::vec3(0.0f);
    const AnimalType* best = nullptr;
    float best_d = 0;
    open = 0;
    for (bt::Component* c : bt::Engine::get().find_components(AnimalType::static_type(), false)) {
        const auto* actor = static_cast<const AnimalType*>(c);
        const bool want = quest && wanted(*quest, *actor);
        if (auto* glow = actor->game_object().get_component<TargetGlow>()) glow->set_lit(want);
        if (!want) continue;
        ++open;
        glm::vec3 d = actor->transform().position() - from;
        // Squared ground distance, height left out: 3 m along x and 4 m along z give 25. Squares
        // order the same as distances, so no root is needed.
        const float dist = d.x * d.x + d.z * d.z;
        if (dog_out && (!best || dist < best_d)) best = actor, best_d = dist;
    }
    nearest = best ? bt::Ref<bt::GameObject>(&best->game_object()) : bt::Ref<bt::GameObject>();
    jumpupword* pad = best || !dog_out ? nullptr : running_pad();
    // Once the pad's jumps have begun, `nearest` stays empty and the hint clears.
    if (pad && pad->once) pad = nullptr;  // the dog is on it and jumping
    if (pad) nearest = bt::Ref<bt::GameObject>(&pad->game_object());
    if (!pointer) return;
    if (best) pointer->point_at(best->transform().position());
    else if (pad) pointer->point_at(pad->transform().position());
    else pointer->clear();
}

jumpupword* QuestTargets::running_pad() {
    const Quest* quest = QuestManager::instance ? QuestManager::instance->currentQuest.get() : nullptr;
    if (!quest) return nullptr;
    const bt::GameObject& owner = quest->game_object();
    for (bt::Component* c : bt::Engine::get().find_components(jumpupword::static_type(), false)) {
        // Climbs from each pad through its parents; only a pad on or below the running quest's
        // object matches, so those under the hidden templates are passed over.
        for (const bt::GameObject* o = &c->game_object(); o; o = o->parent())
            if (o == &owner) return static_cast<jumpupword*>(c);
    }
    return nullptr;
}

void QuestTargets::on_disable() {
    // update() no longer runs once disabled, so the last hint would otherwise stay up.
    if (pointer) pointer->clear();
}
