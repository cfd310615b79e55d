// The effect a destructible object of a task type makes when the dog hits or breaks it: boxes,
// crates and other wooden or hard things crunch over a thud, glass and china clink, coins
// chime, and soft or round things take the plain hit.
#pragma once

#include "game/core/Task_Type.h"

const char* prop_sound(Task_Type type);
