// Limiter: the master bus's last stage. The gain drops at once to whatever keeps a frame within
// the ceiling and recovers slowly after, so no sum of voices, however many, passes full scale.
#pragma once

#include <cstddef>

namespace bt {

class Limiter {
public:
    static constexpr float kCeiling = 0.944f;  // -0.5 dBFS

    explicit Limiter(int rate, float release_seconds = 0.12f);

    // Interleaved stereo, in place. NaN reads as silence.
    void process(float* stereo, std::size_t frames);
    float gain() const { return gain_; }

private:
    float gain_ = 1;
    float release_;  // the share of the way back to 1 made each frame
};

}  // namespace bt
