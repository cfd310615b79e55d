// Tween manager costs: one frame's update over many running tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"

// 10,000 objects each sliding on a looping local-position tween (the common case: UI pulses
// and props bobbing), so every update writes 10,000 transforms.
static void BM_UpdateLocalPositionTweens(benchmark::State& state) {
    bt::Engine engine;
    auto& tweens = engine.add_service<bt::TweenManager>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& o = engine.create_object("o");
        tweens.move_local_to(o.transform(), {1, 2, 3}, 1.0f + 0.001f * static_cast<float>(i))
            .set_ease(static_cast<bt::Ease>(1 + i % 31))
            .set_loops(-1, bt::LoopType::Yoyo);
    }
    engine.step(1.0 / 60);  // sets the frame time the updates below advance by
    for (auto _ : state) tweens.update();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateLocalPositionTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same count split over rotations (the Fast mode's quaternion work) and uniform scales.
static void BM_UpdateRotationAndScaleTweens(benchmark::State& state) {
    bt::Engine engine;
    auto& tweens = engine.add_service<bt::TweenManager>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& t = engine.create_object("o").transform();
        if (i % 2 == 0)
            tweens.rotate_local_to(t, {0, 170, 30}, 2.0f).set_loops(-1, bt::LoopType::Restart);
        else
            tweens.scale_local_to(t, 2.0f, 0.5f).set_loops(-1, bt::LoopType::Yoyo).set_unscaled();
    }
    engine.step(1.0 / 60);
    for (auto _ : state) tweens.update();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateRotationAndScaleTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 tweens held in 2,500 looping sequences of four (move, joined scale, interval, call).
static void BM_UpdateSequences(benchmark::State& state) {
    bt::Engine engine;
    auto& tweens = engine.add_service<bt::TweenManager>();
    const int n = static_cast<int>(state.range(0));
    int calls = 0;
    for (int i = 0; i < n / 4; ++i) {
        auto& t = engine.create_object("o").transform();
        auto seq = tweens.sequence();
        seq.append(tweens.move_local_to(t, {0, 1, 0}, 0.3f))
            .join(tweens.scale_local_to(t, 1.5f, 0.2f))
            .append(tweens.move_local_to(t, {0, 0, 0}, 0.3f))
            .append_interval(0.1f)
            .append_callback([&calls] { ++calls; });
        seq.set_loops(-1);
    }
    engine.step(1.0 / 60);
    for (auto _ : state) tweens.update();
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Making and finishing tweens: 10,000 zero-length tweens made and completed per frame.
static void BM_MakeAndCompleteTweens(benchmark::State& state) {
    bt::Engine engine;
    auto& tweens = engine.add_service<bt::TweenManager>();
    auto& t = engine.create_object("o").transform();
    const int n = static_cast<int>(state.range(0));
    engine.step(1.0 / 60);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) tweens.move_local_to(t, {1, 0, 0}, 0.0f);
        tweens.update();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MakeAndCompleteTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);
