/*
 * Scales both sides of each frame by one shared gain, so the stereo balance holds while the level
 * is cut.
 */
#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace bt {

Limiter::Limiter(int rate, float release_seconds)
    : release_(1.0f - std::exp(-1.0f / (std::max(rate, 1) * std::max(release_seconds, 1e-4f)))) {}

void Limiter::process(float* stereo, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
        float& l = stereo[2 * i];
        float& r = stereo[2 * i + 1];
        if (std::isnan(l)) l = 0;
        if (std::isnan(r)) r = 0;
        gain_ += (1.0f - gain_) * release_;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        // With the gain at 1, a peak of 2 drops it to 0.472, which puts that frame exactly at the
        // ceiling.
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        l = std::clamp(l * gain_, -kCeiling, kCeiling);
        r = std::clamp(r * gain_, -kCeiling, kCeiling);
    }
}

}  // namespace bt
