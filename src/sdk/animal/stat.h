// Stat: one entry of an animal's stat list (health, stamina...): its name, its value and the
// ceiling the value is kept under.
#pragma once

#include <string>

#include "engine/core/reflect.h"

namespace bt {

struct Stat {
    BT_RECORD(Stat)

    std::string name;
    float value = 100.0f;
    float max = 100.0f;  // value stays within 0..max
};

}  // namespace bt
