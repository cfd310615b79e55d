// Objective: one row of the HUD's task list: the task's line, its progress bar and text, and the
// mark shown once the task is done.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class Objective : public bt::Component {
    BT_COMPONENT(Objective, bt::Component)
public:
    bt::Ref<bt::Image> objectiveStatus;          // completion mark; its object shows when done
    bt::Ref<bt::Text> objectiveText;             // the task's line
    bt::Ref<bt::Image> objectiveProgressFiller;  // progress bar (fill amount)
    bt::Ref<bt::Text> objectiveProgressText;     // "hits/target"
};
