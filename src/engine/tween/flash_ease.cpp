/*
 * Computes the flash curves: flash_ease does the work, and the variants only bend its time first.
 */
#include "engine/tween/flash_ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bt {

float flash_ease(float t, float overshoot, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const int flashes = std::max(1, static_cast<int>(std::lround(overshoot)));
    // An odd count ends the wave on a crest: overshoot 1.70158 rounds to 2 flashes, so 3 half
    // waves, with crests at t = 1/3 and 1 and a trough at 2/3.
    const float half_waves = static_cast<float>(2 * flashes - 1);
    const float p = std::clamp(period, -1.0f, 1.0f);
    const float w = 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> * half_waves * t));
    if (t < 1.0f / half_waves) return w;
    // At that trough p = 1 leaves a depth of 1/3, so progress falls back only to 2/3; p = 0 lets
    // it fall to 0.
    const float depth = p >= 0 ? 1.0f - p * t : 1.0f + p * (1.0f - t);
    return 1.0f - (1.0f - w) * depth;
}

float in_flash_ease(float t, float overshoot, float period) {
    return flash_ease(t * t, overshoot, period);
}

float out_flash_ease(float t, float overshoot, float period) {
    const float u = 1.0f - t;
    return flash_ease(1.0f - u * u, overshoot, period);
}

float in_out_flash_ease(float t, float overshoot, float period) {
    if (t < 0.5f) return flash_ease(2.0f * t * t, overshoot, period);
    const float u = 1.0f - t;
    return flash_ease(1.0f - 2.0f * u * u, overshoot, period);
}

}  // namespace bt
