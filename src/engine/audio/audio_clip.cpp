/*
 * Turns raw samples into shared immutable clips. from_float only converts its samples and hands
 * them to from_int16, so both routes pass the same checks before a clip is made.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace bt {

AudioClip::AudioClip(Key, std::string name, std::vector<int16_t> samples, int sample_rate, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), sample_rate_(sample_rate), channels_(channels) {}

AudioClipPtr AudioClip::from_int16(std::string name, std::vector<int16_t> samples, int sample_rate, int channels) {
    if (sample_rate < 1 || sample_rate > kMaxSampleRate) {
        log("Audio: clip '", name, "' refused: sample rate ", sample_rate, " is outside 1..", kMaxSampleRate);
        return nullptr;
    }
    if (channels != 1 && channels != 2) {
        log("Audio: clip '", name, "' refused: ", channels, " channels (1 or 2 expected)");
        return nullptr;
    }
    // The channel check has to come first, since it keeps this modulo from dividing by zero. An
    // empty sample list passes and gives a clip of zero frames.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        log("Audio: clip '", name, "' refused: ", samples.size(), " samples do not make whole frames of ",
            channels, " channels");
        return nullptr;
    }
    return std::make_shared<const AudioClip>(Key{}, std::move(name), std::move(samples), sample_rate, channels);
}

AudioClipPtr AudioClip::from_float(std::string name, const std::vector<float>& samples, int sample_rate, int channels) {
    std::vector<int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        // NaN is caught here because the clamp would pass it on to lround, whose result for it is
        // unspecified. Otherwise 1.0 gives 32767 and -1.0 gives -32767.
        if (std::isnan(s)) return int16_t{0};
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return from_int16(std::move(name), std::move(pcm), sample_rate, channels);
}

}  // namespace bt
