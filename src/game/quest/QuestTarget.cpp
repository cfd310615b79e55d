/*
 * Registers a quest target's fields with reflection under their own member names.
 */
#include "game/quest/QuestTarget.h"

BT_REFLECT(QuestTarget) {
    t.field("targetIcon", &QuestTarget::targetIcon)
        .field("animalType", &QuestTarget::animalType)
        .field("targetCount", &QuestTarget::targetCount);
}
