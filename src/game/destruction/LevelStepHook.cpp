/*
 * Passes the first entry of an object tagged Player on to the level model, the controller or both,
 * as the scene's two settings choose, and ignores later entries.
 */
#include "game/destruction/LevelStepHook.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/destruction/Level_Model_Destruction.h"

BT_REFLECT(LevelStepHook) {
    t.field("showSecondaryObjective", &LevelStepHook::showSecondaryObjective)
        .field("taskNumber", &LevelStepHook::taskNumber)
        .readonly("fired", &LevelStepHook::fired);
}

void LevelStepHook::on_trigger_enter(bt::Collider& other) {
    if (fired || !other.game_object().compare_tag("Player")) return;
    // Set before the calls and whether or not their targets exist, so an entry is used up even if
    // nobody receives it.
    fired = true;
    if (showSecondaryObjective && Level_Model_Destruction::instance)
        Level_Model_Destruction::instance->ShowSecondaryObjective();
    if (taskNumber != 0 && Gameplay_Script_Handler::gsh) Gameplay_Script_Handler::gsh->taskHandler(taskNumber);
}
