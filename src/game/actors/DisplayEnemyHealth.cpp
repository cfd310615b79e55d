/*
 * One enemy's own health bar is mirrored into the HUD's shared panel, and an empty bar becomes a
 * kill. Entering the volume fills in and shows the panel, each stay callback copies the fill and
 * tests it, and leaving hides the panel. The kill sets reported, tells the quest, then schedules
 * givehealth and the removal of Enemy; the reward delay is the shorter one, so the reward comes
 * first.
 */
#include "game/actors/DisplayEnemyHealth.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "game/core/AnimalType.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/quest/Quest.h"
#include "game/quest/QuestManager.h"

BT_REFLECT(DisplayEnemyHealth) {
    t.field("Enemy_Health", &DisplayEnemyHealth::Enemy_Health)
        .field("Enemy", &DisplayEnemyHealth::Enemy)
        .readonly("reported", &DisplayEnemyHealth::reported)
        .op("givehealth", &DisplayEnemyHealth::givehealth);
}

namespace {
void show_enemy_panel(bool on) {
    GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get();
    if (hud && hud->EnemyHealth) hud->EnemyHealth->set_active(on);
}

std::string describe(const bt::Collider& c) {
    return c.game_object().name() + " (" + c.type().name() + ")";
}
}  // namespace

void DisplayEnemyHealth::on_trigger_enter(bt::Collider& other) {
    bt::log("trigeringggg");
    if (!other.game_object().compare_tag("Player")) return;
    bt::log("trigeringggg  ", describe(other));
    GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get();
    if (!hud) return;
    // The icon sits on the enemy panel's second child.
    const AnimalType* kind = game_object().parent() ? game_object().parent()->get_component<AnimalType>() : nullptr;
    bt::GameObject* panel = hud->EnemyHealth.get();
    // Without an AnimalType on the parent, or with fewer than two children on the panel, the icon
    // stays as it was.
    if (kind && panel && panel->child_count() > 1)
        if (bt::Image* icon = panel->child(1)->get_component<bt::Image>()) icon->sprite = kind->AnimalIcon;
    if (panel) panel->set_active(true);
    if (hud->EnemyHealthBar && Enemy_Health) hud->EnemyHealthBar->set_fill_amount(Enemy_Health->fill_amount());
}

void DisplayEnemyHealth::on_trigger_stay(bt::Collider& other) {
    if (!other.game_object().compare_tag("Player") || !Enemy_Health) return;
    const float fill = Enemy_Health->fill_amount();
    if (GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get(); hud && hud->EnemyHealthBar)
        hud->EnemyHealthBar->set_fill_amount(fill);
    // Health is tested only while the dog is inside, so a bar that empties after it leaves is
    // counted when it comes back.
    if (fill <= 0 && !reported) kill();
}

void DisplayEnemyHealth::kill() {
    reported = true;
    show_enemy_panel(false);
    if (QuestManager* manager = QuestManager::instance.get(); manager && manager->currentQuest)
        if (bt::GameObject* animal = game_object().parent()) manager->currentQuest->OnTargetAchieved(*animal);
    // The string matches the op name registered in BT_REFLECT; the two have to change together.
    bt::Engine::get().invoke(*this, "givehealth", kRewardDelay);
    if (Enemy) bt::destroy(*Enemy, kRemoveDelay);
}

void DisplayEnemyHealth::on_trigger_leave(bt::Collider& other) {
    if (other.game_object().compare_tag("Player")) show_enemy_panel(false);
}

void DisplayEnemyHealth::givehealth() {
    QuestManager* manager = QuestManager::instance.get();
    if (manager && manager->currentQuest) manager->currentQuest->Set_target_UI();
    bt::log("GIVE HEALTH");
    GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get();
    if (!hud) return;
    // The integer range leaves out its upper bound, so this asks for reward 0 or 1. A null result
    // drops nothing.
    if (bt::GameObject* reward = hud->reward_on_death(bt::Random::range(0, 2))) {
        const glm::vec3 at(transform().position().x, kRewardHeight, transform().position().z);
        const glm::vec3 euler = transform().euler_angles() + glm::vec3(0, kRewardYaw, 0);
        bt::Engine::get().instantiate(*reward, at, bt::Transform::from_euler(euler)).set_active(true);
    }
    // Hidden a second time because the dog may have left and entered again since the kill, which
    // shows the panel.
    show_enemy_panel(false);
}
