#include "engine/audio/ducker.h"

#include <algorithm>
#include <cmath>

namespace bt {

float Ducker::step(float effects_peak, int frames) {
    const float seconds = static_cast<float>(frames) / static_cast<float>(rate_);
    // The envelope jumps up to a louder peak and decays with the release.
    const float decay = std::exp(-seconds / kDecay);
    level_ = std::max(std::isfinite(effects_peak) ? effects_peak : 0.0f, level_ * decay);
    const float db = level_ > 0 ? 20.0f * std::log10(level_) : -200.0f;
    const float amount = std::clamp((db - kFrom) / (kFull - kFrom), 0.0f, 1.0f);
    const float target = std::pow(10.0f, -kDepth * amount / 20.0f);
    const float k = 1.0f - std::exp(-seconds / (target < gain_ ? kAttack : kRelease));
    gain_ += (target - gain_) * k;
    return gain_;
}

}  // namespace bt
