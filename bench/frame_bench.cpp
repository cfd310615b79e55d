// Frames in the window at 1280x720 at the top quality level (needs a display; under Xvfb the
// GL is Mesa's llvmpipe): the menu, the busiest destruction level with the dog walking, and
// the quest scene.
// Each frame is step + 3D + UI + swap, waited for with glFinish; the counters give the median
// and 99th percentile frame in ms, the draw calls and triangles of the 3D view, the UI's draw
// calls, and the process's peak memory.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/animal_player_controls.h"
#include "app/game_setup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/store/settings_store.h"
#include "frontend/windowed_game.h"
#include "game/core/GameConstants.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/destruction/Level_Model_Destruction.h"
#include "game/destruction/TaskAutopilot.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/quest/QuestAutopilot.h"
#include "scenes/quest_scene.h"
#include "scenes/content/content_loader.h"

#include "bench_game.h"

namespace {
using bench::busiest_level;
using bench::content;



struct WindowedRun {
    bt::Engine engine;
    std::unique_ptr<bt::AnimalPlayerControls> controls;
    std::unique_ptr<bt::frontend::WindowedGame> game;
    std::string error;
    WindowedRun() {
        bt::Log::set_echo(false);
        bt::install_game(engine, bt::GameSetup{}, content());
        engine.service<bt::Device>()->set_quality_level(bt::Device::kQualityLevels - 1);
        controls = std::make_unique<bt::AnimalPlayerControls>(engine);
        game = std::make_unique<bt::frontend::WindowedGame>(engine, controls.get());
        bt::frontend::WindowOptions o;
        o.size = {1280, 720};
        o.vsync = false;
        if (!game->open(o, error)) game.reset();
        else game->set_paced(false);
    }
};

void measure(benchmark::State& state, WindowedRun& run) {
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        run.game->frame(1.0 / 60);
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["draw_calls"] = run.game->stats().scene_draw_calls;
    state.counters["triangles"] = static_cast<double>(run.game->stats().triangles);
    state.counters["ui_draw_calls"] = run.game->stats().ui_draw_calls;
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_rss_mb"] = ru.ru_maxrss / 1024.0;
}

}  // namespace

static void BM_WindowedMenuFrame(benchmark::State& state) {
    WindowedRun run;
    if (!run.game) {
        state.SkipWithError(("no window: " + run.error).c_str());
        return;
    }
    run.engine.load_scene_now(0);
    for (int i = 0; i < 250; ++i) run.game->frame(1.0 / 60);  // past the loading overlay, caches warm
    measure(state, run);
}
BENCHMARK(BM_WindowedMenuFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

static void BM_WindowedBusiestLevelFrame(benchmark::State& state) {
    WindowedRun run;
    if (!run.game) {
        state.SkipWithError(("no window: " + run.error).c_str());
        return;
    }
    bench::play_level(run.engine, busiest_level());
    run.engine.run_frames(128);  // the controls come up
    for (int i = 0; i < 30; ++i) run.game->frame(1.0 / 60);
    measure(state, run);
    state.SetLabel("level " + std::to_string(busiest_level()));
}
BENCHMARK(BM_WindowedBusiestLevelFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

// The quest scene at the start of quest 1 with the quest pilot walking the dog to its first
// target, so the actors patrol and the farm's terrain is in view.
static void BM_WindowedQuestFrame(benchmark::State& state) {
    WindowedRun run;
    if (!run.game) {
        state.SkipWithError(("no window: " + run.error).c_str());
        return;
    }
    run.engine.load_scene_now(0);
    Menus_Script_Handler::ismode3 = false;
    run.engine.store().set_int("QuestCompleted", 0);
    run.engine.load_scene_now(bt::kQuestSceneIndex);
    run.engine.run_frames(2);
    if (auto* pilot = run.engine.find_object_of_type<QuestAutopilot>()) pilot->play_quests();
    for (int i = 0; i < 30; ++i) run.game->frame(1.0 / 60);
    measure(state, run);
}
BENCHMARK(BM_WindowedQuestFrame)->Iterations(600)->Unit(benchmark::kMillisecond);
