// RetryBackoff: when to try a failed save again. The first retry waits kFirstDelay, each
// failure after it doubles the wait up to kMaxDelay, and a success starts over.
#pragma once

namespace bt {

class RetryBackoff {
public:
    static constexpr double kFirstDelay = 1.0;
    static constexpr double kMaxDelay = 30.0;

    void failed(double now);
    void succeeded();
    // True when no failure is waiting out its delay at `now`.
    bool due(double now) const { return now >= next_at_; }
    // The wait the next failure will start (for tests and the log).
    double delay() const { return delay_; }

private:
    double delay_ = kFirstDelay;
    double next_at_ = 0;
};

}  // namespace bt
