// FramePacer: when the window's loop may begin its next frame under a frame-rate cap.
//
// Frames begin on a schedule one period apart rather than one period after the last frame
// ended, so the time lost oversleeping does not drag the rate below the cap; a frame that ran
// past its successor's start restarts the schedule from now instead of rushing to catch up.
// When swaps wait for a screen that refreshes no faster than the cap, nothing is added: the
// swap already holds the rate, and a sleep on top of it can miss a refresh and halve it.
#pragma once

#include <chrono>
#include <optional>

namespace bt::frontend {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // `fps` 0 or less: no cap. `display_hz` is the screen's refresh (0: not known) and only
    // counts when the swaps wait for it (`vsync`).
    void set_rate(int fps, bool vsync, int display_hz);
    bool waits() const { return period_.has_value(); }

    // A frame is done at `now`: when the next may begin (`now` itself when it need not wait).
    Clock::time_point next_start(Clock::time_point now);

private:
    std::optional<Clock::duration> period_;
    std::optional<Clock::time_point> started_;  // when the frame just done was due to begin
};

}  // namespace bt::frontend
