/*
 * Draws all random values from one shared Mersenne Twister, so a fixed seed repeats the sequence
 * only if calls come in the same order.
 */
#include "engine/core/random.h"

#include <chrono>
#include <cmath>
#include <random>

namespace bt {
namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 gen(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return gen;
}
}  // namespace

void Random::seed(uint64_t value) { engine().seed(value); }

void Random::seed_from_clock() {
    engine().seed(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

int32_t Random::range(int32_t min_inclusive, int32_t max_exclusive) {
    if (max_exclusive <= min_inclusive) return min_inclusive;
    // The distribution includes both ends, hence the minus one: range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int64_t> dist(min_inclusive, int64_t{max_exclusive} - 1);
    return static_cast<int32_t>(dist(engine()));
}

float Random::range(float min_inclusive, float max_inclusive) {
    // Written as a negation so that a NaN bound also returns min_inclusive.
    if (!(max_inclusive > min_inclusive)) return min_inclusive;
    // uniform_real_distribution is half-open; widen by one ulp so the top is reachable.
    std::uniform_real_distribution<double> dist(
        min_inclusive, std::nextafter(static_cast<double>(max_inclusive), HUGE_VAL));
    double v = dist(engine());
    return static_cast<float>(v > max_inclusive ? max_inclusive : v);
}

// The float literals matter: range(0, 1) would pick the integer overload and give 0.
float Random::value() { return range(0.0f, 1.0f); }

}  // namespace bt
