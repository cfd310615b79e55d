// The asset cache in the window at 1280x720 (needs a display; under Xvfb the GL is Mesa's
// llvmpipe, so GPU copies live in the process too): the menu, the busiest destruction level
// and the quest scene are each played for a while, which leaves the first two scenes' assets
// cached but unused; then the system's low-memory event arrives. Timed: that one frame.
// Counters: the process's resident memory just before and just after the warning, the CPU
// bytes the cache freed and still holds, the GPU bytes the renderer freed, and the peak.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/animal_player_controls.h"
#include "engine/assets/asset_cache.h"
#include "engine/device/device.h"
#include "frontend/windowed_game.h"
#include "game/menu/Menus_Script_Handler.h"
#include "scenes/quest_scene.h"

#include "bench_game.h"

namespace {

double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peak_mb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

// The KB in the renderer's "SceneRenderer: freed ... (N KB)" line of this warning, if any.
double gpu_freed_kb() {
    for (const std::string& line : bt::Log::captured()) {
        auto at = line.find("SceneRenderer: freed ");
        if (at == std::string::npos) continue;
        auto open = line.find(" (", at);
        long kb = 0;
        if (open != std::string::npos && std::sscanf(line.c_str() + open, " (%ld KB)", &kb) == 1)
            return static_cast<double>(kb);
    }
    return 0;
}

struct Window {
    bench::Game game;
    std::unique_ptr<bt::AnimalPlayerControls> controls;
    std::unique_ptr<bt::frontend::WindowedGame> window;
    std::string error;

    Window() {
        controls = std::make_unique<bt::AnimalPlayerControls>(game.engine);
        window = std::make_unique<bt::frontend::WindowedGame>(game.engine, controls.get());
        bt::frontend::WindowOptions o;
        o.size = {1280, 720};
        o.vsync = false;
        if (!window->open(o, error)) window.reset();
        else window->set_paced(false);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) window->frame(1.0 / 60);
    }
};

}  // namespace

static void BM_WindowedLowMemoryWarning(benchmark::State& state) {
    Window w;
    if (!w.window) {
        state.SkipWithError(("no window: " + w.error).c_str());
        return;
    }
    bt::Engine& engine = w.game.engine;
    bt::AssetCache& assets = *engine.service<bt::AssetCache>();
    double before = 0, after = 0, freed_kb = 0, gpu_kb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.load_scene_now(0);
        w.frames(250);  // past the loading overlay: every menu asset drawn
        bench::play_level(engine, bench::busiest_level());
        w.frames(120);
        Menus_Script_Handler::ismode3 = false;
        engine.store().set_int("QuestCompleted", 0);
        engine.load_scene_now(bt::kQuestSceneIndex);
        w.frames(120);
        bt::Log::clear_capture();
        before = resident_mb();
        const std::size_t unused = assets.unused().total().bytes;
        SDL_Event e{};
        e.type = SDL_APP_LOWMEMORY;
        SDL_PushEvent(&e);
        state.ResumeTiming();

        w.frames(1);

        state.PauseTiming();
        after = resident_mb();
        freed_kb = static_cast<double>(unused - assets.unused().total().bytes) / 1024.0;
        gpu_kb = gpu_freed_kb();
        state.ResumeTiming();
    }
    state.counters["rss_before_mb"] = before;
    state.counters["rss_after_mb"] = after;
    state.counters["cpu_freed_kb"] = freed_kb;
    state.counters["cpu_held_kb"] = static_cast<double>(assets.held().total().bytes) / 1024.0;
    state.counters["gpu_freed_kb"] = gpu_kb;
    // The kernel raises its high-water mark lazily; the reading just before counts too.
    state.counters["peak_rss_mb"] = std::max(peak_mb(), before);
}
BENCHMARK(BM_WindowedLowMemoryWarning)->Iterations(3)->Unit(benchmark::kMillisecond);
