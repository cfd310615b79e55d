// The mixer's cost per second of audio: 16 effect voices (mono, some at other rates and
// pitches, some panned) over a stereo music loop, through ducking and the limiter. The figure
// to read is the time per iteration: one second of 48 kHz stereo.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"

namespace {

bt::AudioClipPtr tone(const char* name, int rate, int channels, float hz, double seconds) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate) * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.3f * std::sin(2 * std::numbers::pi_v<float> * hz * static_cast<float>(i / channels) / static_cast<float>(rate));
    return bt::AudioClip::from_float(name, s, rate, channels);
}

void BM_MixerSecondOf16VoicesAndMusic(benchmark::State& state) {
    bt::Mixer mixer(48000);
    mixer.set_listener(true);
    const auto music = tone("music", 48000, 2, 220, 4);
    const auto near = tone("near", 48000, 1, 440, 2);
    const auto far = tone("far", 22050, 1, 660, 2);
    std::vector<float> out(2 * 48000);
    mixer.play(1, music, 1, 1, true, bt::VoiceMix{bt::AudioBus::Music});
    for (auto _ : state) {
        state.PauseTiming();
        for (bt::AudioSourceId id = 10; id < 26; ++id) {
            const float pitch = 0.8f + 0.025f * static_cast<float>(id - 10);
            mixer.play(id, id % 2 ? near : far, pitch, 0.8f, true,
                       bt::VoiceMix{bt::AudioBus::Effects, id % 3 ? -0.5f : 0.7f, 0.6f});
        }
        state.ResumeTiming();
        mixer.render(out.data(), 48000);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = static_cast<double>(mixer.voices());
}
BENCHMARK(BM_MixerSecondOf16VoicesAndMusic)->Unit(benchmark::kMillisecond);

}  // namespace
