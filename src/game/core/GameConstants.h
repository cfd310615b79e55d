// The static flags that pass from the menu to the game scenes. They start with a process and
// survive scene loads; nothing stores them.
#pragma once

#include <cstdint>

#include "engine/core/reflect.h"

class GameConstants {
    BT_RECORD(GameConstants)
public:
    GameConstants() = delete;
    static inline bool Mode2 = false;              // set by the menu's mode 2 choice, never cleared
    static inline int32_t currentLevelPage = 1;    // nothing reads it
};
