// QuestTarget: one target kind of a quest: its icon, its kind and how many the quest asks for.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/reflect.h"
#include "game/core/Animals.h"

struct QuestTarget {
    BT_RECORD(QuestTarget)
    std::string targetIcon;           // sprite name shown in the kind's target slot
    Animals animalType = Animals::Wolf;
    int32_t targetCount = 0;
};
