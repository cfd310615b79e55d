// Engine core costs: a frame over many updating objects, resuming many routines, Ref look-ups.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/reflect.h"

namespace {

struct Spinner : bt::Component {
    BT_COMPONENT(Spinner, bt::Component)
    float angle = 0;
    void update() override { angle += 90.0f * bt::game_time().delta_time(); }
    // Never finishes: each resume goes straight back to waiting, so the benchmark times little
    // beyond the resume itself.
    bt::Routine tick() {
        for (;;) co_await bt::next_frame();
    }
};

}  // namespace

BT_REFLECT(Spinner) { t.field("angle", &Spinner::angle); }

static void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    bt::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine.create_object("o").add_component<Spinner>();
    engine.step(1.0 / 60);  // starts
    for (auto _ : state) engine.step(1.0 / 60);
    // Counts one item per object per frame, so the reported rate is objects updated per second.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_ResumeWaitingRoutines(benchmark::State& state) {
    bt::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& s = engine.create_object("o").add_component<Spinner>();
        s.set_enabled(false);  // only the routines run
        s.start_routine(s.tick());
    }
    // Resumes the waiting routines, then begins the next frame so that they can be due again.
    // Engine::step is left out, which keeps updates and the rest of a frame out of the timing.
    for (auto _ : state) engine.routines().resume_ready(), engine.time().begin_frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_RefDereference(benchmark::State& state) {
    bt::Engine engine;
    std::vector<bt::Ref<Spinner>> refs;
    for (int i = 0; i < 1024; ++i) refs.emplace_back(&engine.create_object("o").add_component<Spinner>());
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index, so look-up 1024 reads refs[0] again. It works because 1024 is
        // a power of two; change the two numbers together.
        Spinner* s = refs[i++ & 1023].get();
        // Keeps the compiler from dropping a look-up whose result is unused.
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_RefDereference);

static void BM_RefDereferenceStale(benchmark::State& state) {
    bt::Engine engine;
    bt::Ref<bt::GameObject> ref(&engine.create_object("gone"));
    bt::destroy(*ref);
    // The object is destroyed and a frame of zero length run before timing starts, so the loop
    // measures only look-ups through a stale Ref.
    engine.step(0);
    for (auto _ : state) benchmark::DoNotOptimize(ref.get());
}
BENCHMARK(BM_RefDereferenceStale);
