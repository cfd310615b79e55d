/*
 * Each stay callback from the object tagged "Player" goes down one of two paths chosen by
 * directCounting. The direct path waits in a routine, reports this object to the current quest and
 * hides the collectable. The tongue path offers the HUD's button and, once it is pressed, hands
 * the object to the dog's CharacterPickup, which does the reporting at the drop.
 */
#include "game/actors/FootBallTriger.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/store/settings_store.h"
#include "game/actors/CharacterPickup.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/quest/QuestManager.h"

BT_REFLECT(FootBallTriger) {
    t.field("indexopenobject", &FootBallTriger::indexopenobject)
        .field("scale", &FootBallTriger::scale)
        .field("isusedanimator", &FootBallTriger::isusedanimator)
        .field("directCounting", &FootBallTriger::directCounting)
        .field("directwaitTime", &FootBallTriger::directwaitTime);
}

void FootBallTriger::on_trigger_stay(bt::Collider& other) {
    if (!other.game_object().compare_tag("Player")) return;
    if (directCounting) count_directly();
    else pick_up();
}

void FootBallTriger::on_trigger_leave(bt::Collider& other) {
    if (!other.game_object().compare_tag("Player")) return;
    GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get();
    // Leaving withdraws the button only while it is unpressed.
    if (hud && !hud->isToungeButtonPressed && hud->toungebutton) hud->toungebutton->set_active(false);
}

void FootBallTriger::count_directly() {
    // Switching the volume off ends the contact; the flag also covers volumes of other shapes.
    if (auto* box = game_object().get_component<bt::BoxCollider>()) box->set_enabled(false);
    if (counting_) return;
    counting_ = true;
    start_routine(count_after_wait());
}

bt::Routine FootBallTriger::count_after_wait() {
    co_await bt::wait_seconds(directwaitTime);
    QuestManager* manager = QuestManager::instance.get();
    if (manager && manager->currentQuest) manager->currentQuest->OnTargetAchieved(game_object());
    const int32_t quest = bt::Engine::get().store().get_int("QuestCompleted", 0);
    // For these two stored quest values setTask is called as well, after the count has been
    // reported.
    if (quest == 20 || quest == 21) {
        bt::log("enter");
        if (GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get()) hud->setTask();
    }
    hide_collectable();
}

void FootBallTriger::pick_up() {
    GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get();
    // The flag lives on the HUD and so is shared by all tongue collectables: while it is set,
    // touching another one does nothing.
    if (!hud || hud->ispickup) return;
    // Nothing waits for the press here. The stay callback repeats while the dog is inside, so a
    // later call finds the button pressed and goes on.
    if (!hud->isToungeButtonPressed) {
        if (hud->toungebutton) hud->toungebutton->set_active(true);
        return;
    }
    hud->ispickup = true;
    if (CharacterPickup* dog = hud->charpickup.get())
        dog->enableLineRenderObject(indexopenobject, game_object(), scale, isusedanimator);
    hide_collectable();
}

void FootBallTriger::hide_collectable() {
    // The visible collectable is the parent; a volume without one is the collectable itself.
    bt::GameObject* parent = game_object().parent();
    (parent ? *parent : game_object()).set_active(false);
}
