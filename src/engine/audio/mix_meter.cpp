/*
 * Gathers levels frame by frame; a block may span several add() calls, so callers can pass buffers
 * of whatever size they have.
 */
#include "engine/audio/mix_meter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bt {

void MixMeter::add(const float* stereo, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
        const float l = stereo[2 * i], r = stereo[2 * i + 1];
        squares_ += static_cast<double>(l) * l + static_cast<double>(r) * r;
        block_peak_ = std::max({block_peak_, std::fabs(l), std::fabs(r)});
        if (++in_block_ == block_) {
            peaks_.push_back(block_peak_);
            peak_ = std::max(peak_, block_peak_);
            block_peak_ = 0;
            in_block_ = 0;
        }
    }
    frames_ += frames;
}

float MixMeter::peak_over(double seconds) const {
    float p = block_peak_;
    // Rounded up to whole blocks: 0.025 seconds covers the last 3 finished ones, besides the one
    // under way.
    const auto blocks = static_cast<std::size_t>(std::ceil(std::max(seconds, 0.0) * 100.0));
    const std::size_t from = peaks_.size() > blocks ? peaks_.size() - blocks : 0;
    for (std::size_t i = from; i < peaks_.size(); ++i) p = std::max(p, peaks_[i]);
    return p;
}

// Each frame added two squares, hence the 2; with no frames yet the result is 0.
double MixMeter::rms() const { return frames_ ? std::sqrt(squares_ / (2.0 * static_cast<double>(frames_))) : 0.0; }

double MixMeter::to_db(double level) {
    return level > 0 ? 20.0 * std::log10(level) : -std::numeric_limits<double>::infinity();
}

}  // namespace bt
