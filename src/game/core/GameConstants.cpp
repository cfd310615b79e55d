/*
 * Registers the two static members for reflection by name.
 */
#include "game/core/GameConstants.h"

BT_REFLECT(GameConstants) {
    t.static_field("Mode2", &GameConstants::Mode2).static_field("currentLevelPage", &GameConstants::currentLevelPage);
}
