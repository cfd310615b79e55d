/*
 * Exposes the row's widget references by name; ListCreator and Task_Model do the writing.
 */
#include "game/destruction/Objective.h"

BT_REFLECT(Objective) {
    t.field("objectiveStatus", &Objective::objectiveStatus)
        .field("objectiveText", &Objective::objectiveText)
        .field("objectiveProgressFiller", &Objective::objectiveProgressFiller)
        .field("objectiveProgressText", &Objective::objectiveProgressText);
}
