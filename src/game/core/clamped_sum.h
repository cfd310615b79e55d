// Sums and differences of stored and content values, held inside 32 bits: a value the player
// edited may sit at the edge, and a coin total must never wrap to a negative number.
// Callers widen first: clamped_sum(int64_t{stored} + reward).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

constexpr int32_t clamped_sum(int64_t sum) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
