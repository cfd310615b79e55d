/*
 * Walks the clip in fractional steps, one per output frame, and blends the two nearest frames;
 * mono goes to both sides.
 */
#include "frontend/audio/resampler.h"

#include <algorithm>
#include <cmath>

namespace bt::frontend {

std::vector<int16_t> resample_stereo(const PcmView& clip, int out_rate, float pitch, double start_frame, bool wrap) {
    std::vector<int16_t> out;
    // Written as !(pitch > 0) so that NaN is refused too.
    if (clip.frames == 0 || clip.samples == nullptr || out_rate <= 0 || !(pitch > 0)) return out;
    const double n = static_cast<double>(clip.frames);
    start_frame = std::fmod(std::max(0.0, start_frame), n);
    const double step = static_cast<double>(clip.rate) * pitch / out_rate;  // clip frames per output frame
    const double span = wrap ? n : n - start_frame;
    // 44100 frames at 44100 Hz, pitch 2, for 48000 Hz: step 1.8375, so 24000 output frames.
    const auto count = static_cast<std::size_t>(span / step);
    out.resize(count * 2);
    auto frame_at = [&](std::size_t i, int ch) -> float {
        const int16_t* f = clip.samples + i * static_cast<std::size_t>(clip.channels);
        return clip.channels == 2 ? f[ch] : f[0];
    };
    for (std::size_t k = 0; k < count; ++k) {
        double pos = start_frame + static_cast<double>(k) * step;
        // One subtraction is enough, as the start and the distance covered are each below n.
        if (pos >= n) pos -= n;
        auto i = static_cast<std::size_t>(pos);
        // A loop blends its last frame into its first, which avoids a click; otherwise the last
        // frame repeats.
        std::size_t j = i + 1 < clip.frames ? i + 1 : (wrap ? 0 : i);
        auto t = static_cast<float>(pos - static_cast<double>(i));
        for (int ch = 0; ch < 2; ++ch) {
            float v = frame_at(i, ch) + (frame_at(j, ch) - frame_at(i, ch)) * t;
            out[k * 2 + static_cast<std::size_t>(ch)] = static_cast<int16_t>(std::lround(v));
        }
    }
    return out;
}

}  // namespace bt::frontend
