// MixMeter: what the mix put out, for tests and scenarios: the peak of every 10 ms, kept for
// the whole run (100 numbers a second), and the sums for the whole run's peak and RMS.
#pragma once

#include <cstddef>
#include <vector>

namespace bt {

class MixMeter {
public:
    explicit MixMeter(int rate) : rate_(rate), block_(static_cast<std::size_t>(rate / 100 > 0 ? rate / 100 : 1)) {}

    void add(const float* stereo, std::size_t frames);

    double seconds() const { return static_cast<double>(frames_) / rate_; }
    // The loudest sample of the last `seconds` (whole 10 ms blocks, the one under way included).
    float peak_over(double seconds) const;
    float peak() const { return peak_ > block_peak_ ? peak_ : block_peak_; }
    double rms() const;  // over every sample so far, both sides
    static double to_db(double level);  // -inf for 0

private:
    int rate_;
    std::size_t block_;
    std::size_t frames_ = 0;
    std::size_t in_block_ = 0;
    float block_peak_ = 0;
    std::vector<float> peaks_;  // one per whole block
    float peak_ = 0;
    double squares_ = 0;
};

}  // namespace bt
