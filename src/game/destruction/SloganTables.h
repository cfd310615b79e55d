// Which task types flash a slogan: the first table by destruction level ("Selected_level_mode2"),
// the second by "Selected_level_mode3". A value without a row selects nothing.
#pragma once

#include <cstdint>

#include "game/core/Task_Type.h"

bool first_slogan_table_lists(int32_t level, Task_Type type);
bool second_slogan_table_lists(int32_t row, Task_Type type);
