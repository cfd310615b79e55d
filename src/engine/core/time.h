// Game time: scaled and real deltas and totals, the time scale and the fixed step.
#pragma once

#include <cstdint>

namespace bt {

class Time {
public:
    static constexpr double kFixedDelta = 0.02;   // seconds of scaled time per physics step
    static constexpr double kMaxDelta = 1.0 / 3;  // a frame counts at most this much, real and scaled

    double time() const { return time_; }                      // scaled seconds since start
    double real_time() const { return real_time_; }            // real seconds since start
    float delta_time() const { return static_cast<float>(delta_); }
    float unscaled_delta_time() const { return static_cast<float>(unscaled_delta_); }
    float fixed_delta_time() const { return static_cast<float>(kFixedDelta); }
    double fixed_time() const { return fixed_time_; }
    uint64_t frame_count() const { return frame_count_; }
    float time_scale() const { return time_scale_; }
    void set_time_scale(float scale);                          // not finite or negative: refused, logged

    // Engine loop.
    void begin_frame(double real_delta);
    bool next_fixed_step();                                    // true while a fixed step is due

private:
    double time_ = 0, real_time_ = 0, fixed_time_ = 0;
    double delta_ = 0, unscaled_delta_ = 0, accumulator_ = 0;
    uint64_t frame_count_ = 0;
    float time_scale_ = 1.0f;
};

}  // namespace bt
