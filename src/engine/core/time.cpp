#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace bt {

void Time::set_time_scale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        log("Time: refused time scale ", scale, "; keeping ", time_scale_);
        return;
    }
    time_scale_ = scale;
}

void Time::begin_frame(double real_delta) {
    if (!std::isfinite(real_delta) || real_delta < 0) real_delta = 0;
    ++frame_count_;
    unscaled_delta_ = real_delta;
    real_time_ += real_delta;
    // The scaled time is capped too, so a huge time scale cannot ask one frame for endless fixed steps.
    delta_ = std::min(std::min(real_delta, kMaxDelta) * time_scale_, kMaxDelta);
    time_ += delta_;
    accumulator_ += delta_;
}

bool Time::next_fixed_step() {
    // A tiny epsilon keeps 0.02 s frames from slipping a step through rounding.
    if (accumulator_ + 1e-9 < kFixedDelta) return false;
    accumulator_ -= kFixedDelta;
    if (accumulator_ < 0) accumulator_ = 0;
    fixed_time_ += kFixedDelta;
    return true;
}

}  // namespace bt
