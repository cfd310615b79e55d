// ParticleBurst: `count` particles emitted at once, `time` seconds into each cycle of a system.
#pragma once

#include "engine/core/reflect.h"

namespace bt {

struct ParticleBurst {
    BT_RECORD(ParticleBurst)
    float time = 0;
    int count = 10;
};

}  // namespace bt
