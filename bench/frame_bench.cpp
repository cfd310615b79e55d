// Frames in the window at 1280x720 at the top quality level (needs a display; under Xvfb the
// GL is Mesa's llvmpipe): the menu, the busiest destruction level with the dog walking, and
// the quest scene.
// Each frame is step + 3D + UI + swap, waited for with glFinish. After each game frame the
// same window draws a bare frame of the same counts (BareFrame), so the two share the machine's
// load. The counters: the median and 99th percentile frame in ms and their ratio; the bare
// frame's median and the game's median over it; this thread's CPU per frame outside the wait
// for the GL (cpu_ms: the whole frame, step_cpu_ms: the game's step, draw_cpu_ms: drawing and
// swap; bare_cpu_ms the bare frame's); the CPU time of all the process's threads per frame,
// the GL driver's own included (work_ms, bare_work_ms: steadier than wall time on a busy
// machine); the draw calls and triangles of the 3D view (the shadow
// map's pass included) and the share of frames that drew the shadow map; the UI's draw calls;
// the process's peak memory and that of a bare GL window of the same size drawing the same
// counts in a process of its own; the 3D world's render scale, its size in pixels and the quality
// steps it took off. The level and quest runs come twice: /governor:0 with the render scale
// fixed at 1, /governor:1 with it following the frame times (those runs draw no bare frames,
// which the governor would count as the game's, and warm up longer so the scale settles).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/animal_player_controls.h"
#include "app/game_setup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/store/settings_store.h"
#include "frontend/window/game_window.h"
#include "frontend/windowed_game.h"
#include "game/core/GameConstants.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/destruction/Level_Model_Destruction.h"
#include "game/destruction/TaskAutopilot.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/quest/QuestAutopilot.h"
#include "scenes/quest_scene.h"
#include "scenes/content/content_loader.h"

#include "bare_frame.h"
#include "bench_game.h"

extern char** environ;

namespace {
using bench::busiest_level;
using bench::content;

constexpr glm::ivec2 kSize{1280, 720};
constexpr const char* kBareWindowFlag = "--bare-window";
constexpr int kBareWindowFrames = 120;

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// CPU time of all this process's threads (the GL driver's included), in ms.
double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
double p99(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

bench::FrameCounts counts_of(const bt::frontend::FrameStats& s) {
    return {s.scene_draw_calls, s.triangles, s.shadow_draw_calls, s.shadow_triangles, s.shadow_map_size};
}

// This process's peak resident memory in MB (VmHWM: unlike getrusage's, it starts anew at exec).
double peak_rss_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

// The child's side of bare_window_peak_mb(): a window of kSize drawing `c`, nothing else;
// its peak memory goes to stdout.
int run_bare_window(const bench::FrameCounts& c) {
    bt::frontend::GameWindow window;
    bt::frontend::WindowOptions o;
    o.size = kSize;
    o.vsync = false;
    std::string error;
    if (!window.open(o, error)) return 2;
    bench::BareFrame bare;
    if (!bare.init(error)) return 3;
    for (int i = 0; i < kBareWindowFrames; ++i) {
        bare.draw(c, window.drawable_size());
        window.swap();
        glFinish();
    }
    std::printf("%f\n", peak_rss_mb());
    return 0;
}

// The peak memory in MB of this program run as a bare window drawing `c`; 0 when it failed.
double bare_window_peak_mb(const bench::FrameCounts& c) {
    std::vector<std::string> args = {"/proc/self/exe",
                                     kBareWindowFlag,
                                     std::to_string(c.draw_calls),
                                     std::to_string(c.triangles),
                                     std::to_string(c.shadow_draw_calls),
                                     std::to_string(c.shadow_triangles),
                                     std::to_string(c.shadow_map_size)};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return 0.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    if (spawned != 0) return 0.0;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0.0;
    return std::strtod(text.c_str(), nullptr);
}

constexpr int kGovernedWarmFrames = 300;  // 15 of the governor's windows

struct WindowedRun {
    bt::Engine engine;
    std::unique_ptr<bt::AnimalPlayerControls> controls;
    std::unique_ptr<bt::frontend::WindowedGame> game;
    std::string error;
    explicit WindowedRun(bool governed = false) {
        bt::Log::set_echo(false);
        bt::install_game(engine, bt::GameSetup{}, content());
        engine.service<bt::Device>()->set_quality_level(bt::Device::kQualityLevels - 1);
        controls = std::make_unique<bt::AnimalPlayerControls>(engine);
        game = std::make_unique<bt::frontend::WindowedGame>(engine, controls.get());
        bt::frontend::WindowOptions o;
        o.size = kSize;
        o.vsync = false;
        if (!game->open(o, error)) {
            game.reset();
            return;
        }
        game->set_paced(false);
        if (!governed) game->set_render_scale(1.0f);
    }
};

void measure(benchmark::State& state, WindowedRun& run, bool governed = false) {
    bench::BareFrame bare;
    std::string error;
    if (!bare.init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> ms, cpu, step_cpu, draw_cpu, bare_ms, bare_cpu, work, bare_work;
    int shadow_frames = 0;
    float lowest_scale = 1.0f;
    int highest_drop = 0;
    bench::FrameCounts busiest;
    for (auto _ : state) {
        const double w0 = process_cpu_ms(), c0 = thread_cpu_ms();
        auto t0 = std::chrono::steady_clock::now();
        run.game->frame(1.0 / 60);
        const double c1 = thread_cpu_ms();
        glFinish();
        work.push_back(process_cpu_ms() - w0);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu.push_back(c1 - c0);
        const bt::frontend::FrameStats& s = run.game->stats();
        step_cpu.push_back(s.step_cpu_ms);
        draw_cpu.push_back(s.draw_cpu_ms);
        if (s.shadow_map_size > 0) ++shadow_frames;
        const bench::FrameCounts counts = counts_of(s);
        if (counts.triangles > busiest.triangles) busiest = counts;
        lowest_scale = std::min(lowest_scale, s.render_scale);
        highest_drop = std::max(highest_drop, s.quality_drop);
        if (governed) continue;

        const double bw0 = process_cpu_ms(), b0 = thread_cpu_ms();
        auto t1 = std::chrono::steady_clock::now();
        bare.draw(counts, run.game->window().drawable_size());
        run.game->window().swap();
        const double b1 = thread_cpu_ms();
        glFinish();
        bare_work.push_back(process_cpu_ms() - bw0);
        bare_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count());
        bare_cpu.push_back(b1 - b0);
    }
    const double frame_median = median(ms), bare_median = median(bare_ms);
    state.counters["median_ms"] = frame_median;
    state.counters["p99_ms"] = p99(ms);
    state.counters["p99_over_median"] = frame_median > 0 ? p99(ms) / frame_median : 0.0;
    state.counters["bare_median_ms"] = bare_median;
    state.counters["ratio"] = bare_median > 0 ? frame_median / bare_median : 0.0;
    state.counters["cpu_ms"] = median(cpu);
    state.counters["step_cpu_ms"] = median(step_cpu);
    state.counters["draw_cpu_ms"] = median(draw_cpu);
    state.counters["bare_cpu_ms"] = median(bare_cpu);
    state.counters["work_ms"] = median(work);
    state.counters["bare_work_ms"] = median(bare_work);
    state.counters["draw_calls"] = run.game->stats().scene_draw_calls;
    state.counters["shadow_draw_calls"] = run.game->stats().shadow_draw_calls;
    state.counters["shadow_triangles"] = static_cast<double>(run.game->stats().shadow_triangles);
    state.counters["triangles"] = static_cast<double>(run.game->stats().triangles);
    state.counters["shadow_frames"] = ms.empty() ? 0.0 : static_cast<double>(shadow_frames) / static_cast<double>(ms.size());
    state.counters["ui_draw_calls"] = run.game->stats().ui_draw_calls;
    state.counters["render_scale"] = run.game->stats().render_scale;
    state.counters["lowest_render_scale"] = lowest_scale;
    state.counters["render_w"] = run.game->stats().render_size.x;
    state.counters["render_h"] = run.game->stats().render_size.y;
    state.counters["quality_drop"] = highest_drop;
    state.counters["peak_rss_mb"] = peak_rss_mb();
    state.counters["bare_window_rss_mb"] = bare_window_peak_mb(busiest);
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
    const bool governed = state.range(0) != 0;
    WindowedRun run(governed);
    if (!run.game) {
        state.SkipWithError(("no window: " + run.error).c_str());
        return;
    }
    bench::play_level(run.engine, busiest_level());
    run.engine.run_frames(128);  // the controls come up
    for (int i = 0; i < (governed ? kGovernedWarmFrames : 30); ++i) run.game->frame(1.0 / 60);
    measure(state, run, governed);
    state.SetLabel("level " + std::to_string(busiest_level()));
}
BENCHMARK(BM_WindowedBusiestLevelFrame)->ArgName("governor")->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond);

// The quest scene at the start of quest 1 with the quest pilot walking the dog to its first
// target, so the actors patrol and the farm's terrain is in view.
static void BM_WindowedQuestFrame(benchmark::State& state) {
    const bool governed = state.range(0) != 0;
    WindowedRun run(governed);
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
    for (int i = 0; i < (governed ? kGovernedWarmFrames : 30); ++i) run.game->frame(1.0 / 60);
    measure(state, run, governed);
}
BENCHMARK(BM_WindowedQuestFrame)->ArgName("governor")->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond);

// `frame_bench --bare-window calls triangles shadow_calls shadow_triangles shadow_map_size`
// runs a bare window only (for its peak memory); otherwise the benchmarks run.
int main(int argc, char** argv) {
    if (argc == 7 && std::strcmp(argv[1], kBareWindowFlag) == 0) {
        const bench::FrameCounts c{std::atoi(argv[2]), std::atol(argv[3]), std::atoi(argv[4]), std::atol(argv[5]),
                                   std::atoi(argv[6])};
        return run_bare_window(c);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
