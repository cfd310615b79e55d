// Resampling for the mixer: a clip's 16-bit PCM made into the device's stereo stream at the
// device's rate, sped up or slowed by a pitch (pitch 2 plays twice as fast and an octave up),
// by linear interpolation between neighbouring frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bt::frontend {

struct PcmView {
    const int16_t* samples = nullptr;  // interleaved
    std::size_t frames = 0;
    int channels = 1;                  // 1 or 2
    int rate = 44100;
};

// Stereo frames for a device at `out_rate`, starting `start_frame` frames into the clip
// (wrapping round to the clip's start when `wrap`, so a loop can pick up where it was).
// `pitch` must be above 0; the result is empty for an empty clip.
std::vector<int16_t> resample_stereo(const PcmView& clip, int out_rate, float pitch, double start_frame = 0,
                                     bool wrap = false);

}  // namespace bt::frontend
