// The game's random source: whole numbers from a half-open range, floats from a closed one.
// Seeded with --seed (or the scenario's `seed`), otherwise from the clock at start-up.
#pragma once

#include <cstdint>

namespace bt {

class Random {
public:
    static void seed(uint64_t value);
    static void seed_from_clock();
    static int32_t range(int32_t min_inclusive, int32_t max_exclusive);  // min when the range is empty
    static float range(float min_inclusive, float max_inclusive);
    static float value();                                                // [0, 1]
};

}  // namespace bt
