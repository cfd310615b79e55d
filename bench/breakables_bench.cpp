// Breaking props headless: frames of the busiest destruction level while twenty props break at
// once (the level's own, then the garden fences) and their fragments fly as rigid bodies, and
// the single frame in which they break.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_game.h"
#include "engine/physics/physics_world.h"
#include "game/destruction/destruction.h"

namespace {

constexpr int kBreaking = 20;
constexpr int kCycle = 120;  // frames of flight watched per break (two seconds)

// Into the busiest level, the dog out; then the first twenty props that can break.
std::vector<destruction*> twenty_ready(bt::Engine& engine) {
    bench::play_level(engine, bench::busiest_level());
    engine.run_frames(30);
    std::vector<destruction*> out;
    for (bt::Component* c : engine.find_components(destruction::static_type(), false)) {
        auto* d = static_cast<destruction*>(c);
        if (!d->broken() && static_cast<int>(out.size()) < kBreaking) out.push_back(d);
    }
    return out;
}

std::size_t fragments_of(const std::vector<destruction*>& props) {
    std::size_t n = 0;
    for (const destruction* d : props) n += d->Chunks.size();
    return n;
}

}  // namespace

static void BM_FrameWhileTwentyPropsBreak(benchmark::State& state) {
    bench::Game game;
    std::size_t fragments = 0, bodies = 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kCycle == 0) {
            state.PauseTiming();
            std::vector<destruction*> props = twenty_ready(game.engine);
            fragments = fragments_of(props);
            state.ResumeTiming();
            for (destruction* d : props) d->Crushing();
        }
        game.engine.step(1.0 / 60);
        if (frame % kCycle == 1)
            if (auto* physics = game.engine.service<bt::PhysicsWorld>()) bodies = physics->body_count();
    }
    state.SetLabel("level " + std::to_string(bench::busiest_level()) + ", " + std::to_string(kBreaking) +
                   " props, " + std::to_string(fragments) + " fragments, " + std::to_string(bodies) + " bodies");
}
// Five breaks of two seconds each.
BENCHMARK(BM_FrameWhileTwentyPropsBreak)->Iterations(5 * kCycle)->Repetitions(3)->Unit(benchmark::kMicrosecond);

static void BM_FrameTheTwentyBreakIn(benchmark::State& state) {
    bench::Game game;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<destruction*> props = twenty_ready(game.engine);
        state.ResumeTiming();
        for (destruction* d : props) d->Crushing();
        game.engine.step(1.0 / 60);
    }
}
BENCHMARK(BM_FrameTheTwentyBreakIn)->Iterations(10)->Repetitions(3)->Unit(benchmark::kMicrosecond);
