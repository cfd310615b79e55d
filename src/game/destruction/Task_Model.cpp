/*
 * Counts hits towards a task's Target and mirrors the count in the task's row. OnExecute() drives
 * it all: it adds the hit, on the last one plays the sound and asks the level to check itself,
 * then calls SetUI() to redraw the row. SetUI() changes no task state, so it can be called at any
 * time.
 */
#include "game/destruction/Task_Model.h"

#include "engine/core/game_object.h"
#include "game/core/SoundManager_Script.h"
#include "game/destruction/Level_Model_Destruction.h"
#include "game/destruction/Objective.h"

BT_REFLECT(Task_Model) {
    t.field("taskType", &Task_Model::taskType)
        .field("isCompleted", &Task_Model::isCompleted)
        .field("Target", &Task_Model::Target)
        .readonly("currentTask", &Task_Model::currentTask)
        .field("objectiveText", &Task_Model::objectiveText)
        .field("objective", &Task_Model::objective)
        .op("OnExecute", &Task_Model::OnExecute)
        .op("SetUI", &Task_Model::SetUI);
}

void Task_Model::OnExecute() {
    if (isCompleted) return;
    ++currentTask;
    if (currentTask >= Target) {
        // Set before the level is asked, so that its check finds this task done; it also makes
        // later hits return early, so sound and check run once.
        isCompleted = true;
        SoundManager_Script::play_effect("task_done");
        if (Level_Model_Destruction::instance) Level_Model_Destruction::instance->CheckLevelComplete();
    }
    SetUI();
}

void Task_Model::SetUI() {
    Objective* row = objective.get();
    if (!row) return;
    if (row->objectiveProgressText)
        row->objectiveProgressText->text = std::to_string(currentTask) + "/" + std::to_string(Target);
    if (row->objectiveProgressFiller) {
        // A target below 1 is a broken level; show it as full rather than dividing by it.
        float fill = Target > 0 ? static_cast<float>(currentTask) / static_cast<float>(Target) : 1.0f;
        row->objectiveProgressFiller->set_fill_amount(fill);
    }
    if (row->objectiveStatus) row->objectiveStatus->game_object().set_active(isCompleted);
}
