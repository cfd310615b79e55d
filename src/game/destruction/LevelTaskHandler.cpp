/*
 * Reacts to the player entering a trigger volume: it plays a sound, disables the box, then takes
 * one of two paths. An ordinary checkpoint swaps the active objects at once, while a final one can
 * start a timed routine that ends by asking the scene controller for the completion dialog.
 */
#include "game/destruction/LevelTaskHandler.h"

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "game/core/SoundManager_Script.h"
#include "game/destruction/Gameplay_Script_Handler.h"

BT_REFLECT(LevelTaskHandler) {
    t.field("finalSpot", &LevelTaskHandler::finalSpot)
        .field("spawnNextTrigger", &LevelTaskHandler::spawnNextTrigger)
        .field("NextobjEnable", &LevelTaskHandler::NextobjEnable)
        .field("PreviousDisable", &LevelTaskHandler::PreviousDisable)
        .field("CutScenes", &LevelTaskHandler::CutScenes)
        .field("delay_cutscene", &LevelTaskHandler::delay_cutscene)
        .field("levelCompleted", &LevelTaskHandler::levelCompleted)
        .field("completesLevel", &LevelTaskHandler::completesLevel);
}

void LevelTaskHandler::on_trigger_enter(bt::Collider& other) {
    if (!other.game_object().compare_tag("Player")) return;
    SoundManager_Script::play_effect("ring");
    // Once: a spent checkpoint no longer reports.
    if (auto* box = game_object().get_component<bt::BoxCollider>()) box->set_enabled(false);
    if (finalSpot) {
        // A final spot returns with its own object still active; without completesLevel it does
        // nothing beyond the sound and the spent box.
        if (completesLevel) start_routine(completion());
        return;
    }
    game_object().set_active(false);
    if (spawnNextTrigger) spawnNextTrigger->set_active(true);
    if (NextobjEnable) NextobjEnable->set_active(true);
    if (PreviousDisable) PreviousDisable->set_active(false);
}

bt::Routine LevelTaskHandler::completion() {
    if (!CutScenes.empty() && CutScenes.front()) CutScenes.front()->set_active(true);
    co_await bt::wait_seconds(delay_cutscene);
    levelCompleted = true;
    if (Gameplay_Script_Handler::gsh) Gameplay_Script_Handler::gsh->hide_all_game_play_buttons();
    // With delay_cutscene at 3, the controls go at 3 seconds and the dialog is requested at 5. The
    // controller is tested again afterwards because it may be gone by then.
    co_await bt::wait_seconds(kCompleteWait);
    if (Gameplay_Script_Handler::gsh) Gameplay_Script_Handler::gsh->level_complete_dailoug(1);
}
