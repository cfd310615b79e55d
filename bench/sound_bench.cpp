// The cost of rendering the game's sounds from their note data at start: each scene's track
// alone, and the whole book (tracks, jingles and effects) as GameSounds makes it.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/audio/sequencer.h"
#include "engine/audio/synth.h"
#include "game/core/GameSounds.h"
#include "scenes/content/content_loader.h"
#include "scenes/content/sound_loader.h"

namespace {
const bt::synth::SoundBook& book() {
    static const bt::synth::SoundBook b = bt::read_sounds(bt::shipped_content_dir() / "sounds.json");
    return b;
}
}  // namespace

static void BM_RenderTrack(benchmark::State& state, const std::string& name) {
    const bt::synth::Tune& tune = book().tunes.at(name);
    double seconds = 0;
    for (auto _ : state) {
        auto samples = bt::synth::render_tune_samples(tune, book().voices, bt::synth::kSampleRate);
        seconds += static_cast<double>(samples.size()) / bt::synth::kSampleRate;
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["audio_s_per_s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_RenderTrack, menu, std::string("menu"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderTrack, town, std::string("town"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderTrack, farm, std::string("farm"))->Unit(benchmark::kMillisecond);

static void BM_MakeGameSounds(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(GameSounds::make(book()));
}
BENCHMARK(BM_MakeGameSounds)->Unit(benchmark::kMillisecond);
