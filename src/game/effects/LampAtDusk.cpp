/*
 * Works out from the sun's state whether it is day, at the start and on every update, and writes
 * to the lamp only when that differs from its present state.
 */
#include "game/effects/LampAtDusk.h"

#include "engine/core/game_object.h"

BT_REFLECT(LampAtDusk) { t.field("sun", &LampAtDusk::sun).field("lamp", &LampAtDusk::lamp); }

void LampAtDusk::follow() {
    if (!lamp) return;
    const bool day = sun && sun->enabled() && sun->game_object().active_in_hierarchy();
    if (lamp->enabled() == day) lamp->set_enabled(!day);
}
