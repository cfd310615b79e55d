// AudioClip: a sound held in memory as interleaved 16-bit PCM, mono or stereo. Clips are
// assets: immutable once made and shared by every source that plays them (std::shared_ptr to
// const); the audio service keeps a by-name list of them for content and scripts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bt {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
    struct Key {
        explicit Key() = default;
    };

public:
    static constexpr int kMaxSampleRate = 384000;

    // Null, with a log line naming the clip and the problem, for a sample rate outside
    // 1..kMaxSampleRate, a channel count other than 1 or 2, or a sample count that does not
    // divide into whole frames.
    static AudioClipPtr from_int16(std::string name, std::vector<int16_t> samples, int sample_rate, int channels);
    // Float samples in -1..1 (clamped; NaN reads as silence).
    static AudioClipPtr from_float(std::string name, const std::vector<float>& samples, int sample_rate, int channels);

    AudioClip(Key, std::string name, std::vector<int16_t> samples, int sample_rate, int channels);

    const std::string& name() const { return name_; }
    const std::vector<int16_t>& samples() const { return samples_; }  // interleaved
    int sample_rate() const { return sample_rate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double length() const { return static_cast<double>(frames()) / sample_rate_; }  // seconds at pitch 1

private:
    std::string name_;
    std::vector<int16_t> samples_;
    int sample_rate_;
    int channels_;
};

}  // namespace bt
