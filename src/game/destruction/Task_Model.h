// Task_Model: one task of a destruction level ("break 10 boxes"): its kind, its target, the hits
// counted so far and the row of the task list that shows it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "game/core/Task_Type.h"

class Objective;

class Task_Model {
    BT_RECORD(Task_Model)
public:
    Task_Type taskType = Task_Type::Break_Boxes;  // the kind of object that counts
    bool isCompleted = false;                     // set once currentTask reaches Target
    int32_t Target = 1;                           // hits needed, at least 1
    int32_t currentTask = 0;                      // hits counted (read-only to scripts)
    std::string objectiveText;                    // filled from the task kind when the level is enabled
    bt::Ref<Objective> objective;                 // the task's row, linked when the row is built

    // One hit: counts unless completed; completing it asks the level whether all are done.
    void OnExecute();
    // Refreshes the task's row ("3/10", the bar, the completion mark); nothing without a row.
    void SetUI();
};
