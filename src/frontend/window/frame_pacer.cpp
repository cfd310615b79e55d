#include "frontend/window/frame_pacer.h"

namespace bt::frontend {

void FramePacer::set_rate(int fps, bool vsync, int display_hz) {
    std::optional<Clock::duration> period;
    if (fps > 0 && !(vsync && display_hz > 0 && display_hz <= fps))
        period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    if (period != period_) started_.reset();
    period_ = period;
}

FramePacer::Clock::time_point FramePacer::next_start(Clock::time_point now) {
    if (!period_) return now;
    if (!started_ || *started_ + *period_ < now) {
        started_ = now;  // the first frame, or one that ran late: the schedule starts again
        return now;
    }
    started_ = *started_ + *period_;
    return *started_;
}

}  // namespace bt::frontend
