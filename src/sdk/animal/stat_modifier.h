// StatModifier: what a hit does to its target: which entry of the target's stat list it
// lowers, and by how much.
#pragma once

#include <cstdint>

#include "engine/core/reflect.h"

namespace bt {

struct StatModifier {
    BT_RECORD(StatModifier)

    int32_t stat = 1;     // index into AnimalStats::stats (1: health)
    float value = 10.0f;  // taken off the stat per hit
};

}  // namespace bt
