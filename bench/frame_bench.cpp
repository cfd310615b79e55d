// Frames in the window at the top quality level (needs a display; under Xvfb the GL is Mesa's
// llvmpipe): the menu, the busiest destruction level with the dog walking, and the quest scene.
// `--size=WxH` sets the window (default 1280x720; the Xvfb screen must be as large);
// `--no-shadow-cache` draws the shadow map whole each frame.
// Each frame is step + 3D + UI + swap, waited for with glFinish. After each game frame the same
// window draws two yardsticks of the same counts, so all three share the machine's load: the
// bare frame (BareFrame: the counts with a trivial shader) and the fuller one (YardstickFrame:
// every caster into a shadow map of the preset's size sampled with hardware comparison, a sky,
// a blended layer over the UI's share of the window). Only frames of the world in play count:
// a level that ends is entered again, and a full-screen advert that comes up is closed.
// The counters: the median and 99th percentile frame in ms and their ratio; the yardsticks'
// medians and the game's median over each (ratio, yardstick_ratio); this thread's CPU per frame
// outside the wait for the GL (cpu_ms: the whole frame, step_cpu_ms: the game's step,
// draw_cpu_ms: drawing and swap, shadow_cpu_ms: the shadow pass; bare_cpu_ms the bare frame's);
// the CPU time of all the process's threads per frame, the GL driver's own included (work_ms,
// bare_work_ms, yardstick_work_ms: steadier than wall time on a busy machine); the draw calls
// and triangles of the 3D view (the shadow map's pass included) and the share of frames that
// drew the shadow map; the UI's draw calls and covered share; the frames left out (adverts,
// ends of levels); the process's peak memory and that of a bare GL window of the same size
// drawing the same counts in a process of its own, and their ratio; the 3D world's render
// scale, its size in pixels and the quality steps it took off. Each scene also prints one line
// `frame: scene=... size=WxH ratio=... yardstick_ratio=... rss_ratio=...`.
// The level and quest runs come twice: /governor:0 with the render scale fixed at 1,
// /governor:1 with it following the frame times (those runs draw no yardsticks, which the
// governor would count as the game's, and warm up longer so the scale settles).
// BM_WindowedShadowCache draws the busiest level with the shadow cache on and off on
// alternate frames and prints `shadow_cpu_ratio=` (on over off). BM_WindowStart starts the
// game's window process and a bare GL window's in turn, each to its first frame, and prints
// `start_ratio=`.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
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
#include "sdk/ads/ads_service.h"

#include "bare_frame.h"
#include "bench_game.h"
#include "window_start.h"
#include "yardstick_frame.h"

namespace {
using bench::busiest_level;
using bench::content;

glm::ivec2 g_size{1280, 720};  // --size=WxH
bool g_shadow_cache = true;    // --no-shadow-cache: the shadow map drawn whole each frame
constexpr const char* kBareWindowFlag = "--bare-window";
constexpr const char* kBareStartFlag = "--bare-start";
constexpr int kBareWindowFrames = 120;
constexpr int kStartRuns = 5;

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
    return {s.scene_draw_calls,    s.triangles,
            s.shadow_draw_calls,   s.shadow_triangles,
            s.shadow_map_size,     s.shadow_caster_calls,
            s.shadow_caster_triangles, s.ui_covered};
}

// This process's peak resident memory in MB (VmHWM: unlike getrusage's, it starts anew at exec).
double peak_rss_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

// The child's side of bare_window_peak_mb(): a window of g_size drawing `c`, nothing else;
// its peak memory goes to stdout.
int run_bare_window(const bench::FrameCounts& c) {
    bt::frontend::GameWindow window;
    bt::frontend::WindowOptions o;
    o.size = g_size;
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
                                     "--size=" + std::to_string(g_size.x) + "x" + std::to_string(g_size.y),
                                     kBareWindowFlag,
                                     std::to_string(c.draw_calls),
                                     std::to_string(c.triangles),
                                     std::to_string(c.shadow_draw_calls),
                                     std::to_string(c.shadow_triangles),
                                     std::to_string(c.shadow_map_size)};
    pid_t pid = 0;
    const int out = bench::spawn_piped(args, false, pid);
    if (out < 0) return 0.0;
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(out);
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
    int level = 0;       // the destruction level played (entered again when it ends); 0: none
    int skipped = 0;     // frames left out: adverts, ends of levels
    int reentered = 0;
    explicit WindowedRun(bool governed = false) {
        bt::Log::set_echo(false);
        bt::install_game(engine, bt::GameSetup{}, content());
        engine.service<bt::Device>()->set_quality_level(bt::Device::kQualityLevels - 1);
        controls = std::make_unique<bt::AnimalPlayerControls>(engine);
        game = std::make_unique<bt::frontend::WindowedGame>(engine, controls.get());
        bt::frontend::WindowOptions o;
        o.size = g_size;
        o.vsync = false;
        if (!game->open(o, error)) {
            game.reset();
            return;
        }
        game->set_paced(false);
        game->set_shadow_cache(g_shadow_cache);
        if (!governed) game->set_render_scale(1.0f);
    }

    bt::ads::SimulatedAdSdk* ad_sdk() {
        auto* service = engine.service<bt::ads::AdsService>();
        return service ? &service->simulator() : nullptr;
    }
    // Whether the last frame showed the world in play: no full-screen advert over it, and
    // the level not at its end.
    bool in_play() {
        if (bt::ads::SimulatedAdSdk* sdk = ad_sdk(); sdk && sdk->screen().full_screen) return false;
        if (level > 0) {
            Gameplay_Script_Handler* gsh = Gameplay_Script_Handler::gsh.get();
            if (!gsh || gsh->level_complete_or_fail_event) return false;
        }
        return true;
    }
    // Back into play as a player would: the advert closed, the finished level entered again.
    void resume_play() {
        if (bt::ads::SimulatedAdSdk* sdk = ad_sdk(); sdk && sdk->screen().full_screen) {
            sdk->close_shown();
            return;
        }
        if (level > 0) {
            bench::play_level(engine, level);
            engine.run_frames(128);
            ++reentered;
        }
    }
    // One frame of play: frames that showed anything else are left out and play resumed.
    void play_frame() {
        for (;;) {
            game->frame(1.0 / 60);
            if (in_play()) return;
            ++skipped;
            resume_play();
        }
    }
};

std::string size_text() { return std::to_string(g_size.x) + "x" + std::to_string(g_size.y); }

void measure(benchmark::State& state, WindowedRun& run, const std::string& scene, bool governed = false) {
    bench::BareFrame bare;
    bench::YardstickFrame yardstick;
    std::string error;
    if (!bare.init(error) || !yardstick.init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> ms, cpu, step_cpu, draw_cpu, shadow_cpu, bare_ms, bare_cpu, work, bare_work;
    std::vector<double> yard_ms, yard_work, ui_covered;
    int shadow_frames = 0;
    float lowest_scale = 1.0f;
    int highest_drop = 0;
    bench::FrameCounts busiest;
    auto timed = [](auto&& draw, std::vector<double>& wall, std::vector<double>& all_threads) {
        const double w0 = process_cpu_ms();
        const auto t0 = std::chrono::steady_clock::now();
        draw();
        glFinish();
        all_threads.push_back(process_cpu_ms() - w0);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    };
    for (auto _ : state) {
        const double w0 = process_cpu_ms(), c0 = thread_cpu_ms();
        auto t0 = std::chrono::steady_clock::now();
        run.play_frame();
        const double c1 = thread_cpu_ms();
        glFinish();
        work.push_back(process_cpu_ms() - w0);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu.push_back(c1 - c0);
        const bt::frontend::FrameStats& s = run.game->stats();
        step_cpu.push_back(s.step_cpu_ms);
        draw_cpu.push_back(s.draw_cpu_ms);
        shadow_cpu.push_back(s.shadow_cpu_ms);
        ui_covered.push_back(s.ui_covered);
        if (s.shadow_map_size > 0) ++shadow_frames;
        const bench::FrameCounts counts = counts_of(s);
        if (counts.triangles > busiest.triangles) busiest = counts;
        lowest_scale = std::min(lowest_scale, s.render_scale);
        highest_drop = std::max(highest_drop, s.quality_drop);
        if (governed) continue;

        const glm::ivec2 size = run.game->window().drawable_size();
        const double b0 = thread_cpu_ms();
        timed([&] {
            bare.draw(counts, size);
            run.game->window().swap();
        }, bare_ms, bare_work);
        bare_cpu.push_back(thread_cpu_ms() - b0);
        timed([&] {
            yardstick.draw(counts, size);
            run.game->window().swap();
        }, yard_ms, yard_work);
    }
    const double frame_median = median(ms), bare_median = median(bare_ms), yard_median = median(yard_ms);
    const double ratio = bare_median > 0 ? frame_median / bare_median : 0.0;
    const double yardstick_ratio = yard_median > 0 ? frame_median / yard_median : 0.0;
    state.counters["median_ms"] = frame_median;
    state.counters["p99_ms"] = p99(ms);
    state.counters["p99_over_median"] = frame_median > 0 ? p99(ms) / frame_median : 0.0;
    state.counters["bare_median_ms"] = bare_median;
    state.counters["ratio"] = ratio;
    state.counters["yardstick_median_ms"] = yard_median;
    state.counters["yardstick_ratio"] = yardstick_ratio;
    state.counters["cpu_ms"] = median(cpu);
    state.counters["step_cpu_ms"] = median(step_cpu);
    state.counters["draw_cpu_ms"] = median(draw_cpu);
    state.counters["shadow_cpu_ms"] = median(shadow_cpu);
    state.counters["bare_cpu_ms"] = median(bare_cpu);
    state.counters["work_ms"] = median(work);
    state.counters["bare_work_ms"] = median(bare_work);
    state.counters["yardstick_work_ms"] = median(yard_work);
    state.counters["draw_calls"] = run.game->stats().scene_draw_calls;
    state.counters["shadow_draw_calls"] = run.game->stats().shadow_draw_calls;
    state.counters["shadow_triangles"] = static_cast<double>(run.game->stats().shadow_triangles);
    state.counters["shadow_caster_triangles"] = static_cast<double>(run.game->stats().shadow_caster_triangles);
    state.counters["triangles"] = static_cast<double>(run.game->stats().triangles);
    state.counters["shadow_frames"] = ms.empty() ? 0.0 : static_cast<double>(shadow_frames) / static_cast<double>(ms.size());
    state.counters["ui_draw_calls"] = run.game->stats().ui_draw_calls;
    state.counters["ui_covered"] = median(ui_covered);
    state.counters["skipped_frames"] = run.skipped;
    state.counters["levels_reentered"] = run.reentered;
    state.counters["render_scale"] = run.game->stats().render_scale;
    state.counters["lowest_render_scale"] = lowest_scale;
    state.counters["render_w"] = run.game->stats().render_size.x;
    state.counters["render_h"] = run.game->stats().render_size.y;
    state.counters["quality_drop"] = highest_drop;
    const double peak = peak_rss_mb();
    state.counters["peak_rss_mb"] = peak;
    if (governed) return;
    const double bare_peak = bare_window_peak_mb(busiest);
    state.counters["bare_window_rss_mb"] = bare_peak;
    state.counters["rss_ratio"] = bare_peak > 0 ? peak / bare_peak : 0.0;
    std::printf("frame: scene=%s size=%s ratio=%.3f yardstick_ratio=%.3f rss_ratio=%.3f shadow_cpu_ms=%.3f "
                "skipped_frames=%d\n",
                scene.c_str(), size_text().c_str(), ratio, yardstick_ratio, bare_peak > 0 ? peak / bare_peak : 0.0,
                median(shadow_cpu), run.skipped);
    std::fflush(stdout);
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
    measure(state, run, "menu");
}
BENCHMARK(BM_WindowedMenuFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

static void BM_WindowedBusiestLevelFrame(benchmark::State& state) {
    const bool governed = state.range(0) != 0;
    WindowedRun run(governed);
    if (!run.game) {
        state.SkipWithError(("no window: " + run.error).c_str());
        return;
    }
    run.level = busiest_level();
    bench::play_level(run.engine, run.level);
    run.engine.run_frames(128);  // the controls come up
    for (int i = 0; i < (governed ? kGovernedWarmFrames : 30); ++i) run.play_frame();
    measure(state, run, "level" + std::to_string(run.level), governed);
    state.SetLabel("level " + std::to_string(run.level));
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
    for (int i = 0; i < (governed ? kGovernedWarmFrames : 30); ++i) run.play_frame();
    measure(state, run, "quest1", governed);
}
BENCHMARK(BM_WindowedQuestFrame)->ArgName("governor")->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond);

// The busiest level's shadow pass with the cache of still casters on and off on alternate
// frames (the cache is kept across the frames without it): the CPU time of each.
static void BM_WindowedShadowCache(benchmark::State& state) {
    WindowedRun run;
    if (!run.game) {
        state.SkipWithError(("no window: " + run.error).c_str());
        return;
    }
    run.level = busiest_level();
    bench::play_level(run.engine, run.level);
    run.engine.run_frames(128);
    for (int i = 0; i < 30; ++i) run.play_frame();
    std::vector<double> on, off, on_drawn, off_drawn;
    bool cached = true;
    for (auto _ : state) {
        run.game->set_shadow_cache(cached);
        run.play_frame();
        glFinish();
        const bt::frontend::FrameStats& s = run.game->stats();
        (cached ? on : off).push_back(s.shadow_cpu_ms);
        (cached ? on_drawn : off_drawn).push_back(static_cast<double>(s.shadow_triangles));
        cached = !cached;
    }
    run.game->set_shadow_cache(true);
    const double ratio = median(off) > 0 ? median(on) / median(off) : 0.0;
    state.counters["shadow_cpu_cached_ms"] = median(on);
    state.counters["shadow_cpu_whole_ms"] = median(off);
    state.counters["shadow_cpu_ratio"] = ratio;
    state.counters["shadow_triangles_cached"] = median(on_drawn);
    state.counters["shadow_triangles_whole"] = median(off_drawn);
    std::printf("shadow: scene=level%d size=%s shadow_cpu_ratio=%.3f cached_ms=%.3f whole_ms=%.3f\n", run.level,
                size_text().c_str(), ratio, median(on), median(off));
    std::fflush(stdout);
}
BENCHMARK(BM_WindowedShadowCache)->Iterations(600)->Unit(benchmark::kMillisecond);

// The game's whole window process (build/default/src/barktown, a fresh data folder, the menu)
// and a bare GL window's, each from spawning to its first frame shown, in turn.
static void BM_WindowStart(benchmark::State& state) {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::filesystem::path game = self.parent_path().parent_path() / "src" / "barktown";
    if (!std::filesystem::exists(game)) {
        state.SkipWithError(("no game at " + game.string()).c_str());
        return;
    }
    std::vector<double> game_ms, bare_ms;
    for (auto _ : state) {
        for (int i = 0; i < kStartRuns; ++i) {
            char dir[] = "/tmp/frame_bench_start_XXXXXX";
            if (!mkdtemp(dir)) break;
            game_ms.push_back(bench::start_to_line({game.string(), "--verbose", "--window", size_text(), "--data-dir", dir},
                                            "Window: first frame shown"));
            std::filesystem::remove_all(dir);
            bare_ms.push_back(bench::start_to_line({self.string(), "--size=" + size_text(), kBareStartFlag}, "first frame shown"));
        }
    }
    const double ratio = median(bare_ms) > 0 ? median(game_ms) / median(bare_ms) : 0.0;
    state.counters["game_start_ms"] = median(game_ms);
    state.counters["bare_start_ms"] = median(bare_ms);
    state.counters["start_ratio"] = ratio;
    std::printf("start: size=%s start_ratio=%.3f game_ms=%.1f bare_ms=%.1f\n", size_text().c_str(), ratio,
                median(game_ms), median(bare_ms));
    std::fflush(stdout);
}
BENCHMARK(BM_WindowStart)->Iterations(1)->Unit(benchmark::kMillisecond);

// `--size=WxH` and `--no-shadow-cache` come first. `frame_bench --bare-window calls triangles
// shadow_calls shadow_triangles shadow_map_size` runs a bare window only (for its peak
// memory), `frame_bench --bare-start` one to its first frame; otherwise the benchmarks run.
int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    for (auto it = args.begin() + 1; it != args.end();) {
        int w = 0, h = 0;
        if (std::strncmp(*it, "--size=", 7) == 0) {
            if (std::sscanf(*it + 7, "%dx%d", &w, &h) != 2 || w < 64 || h < 64) {
                std::fprintf(stderr, "frame_bench: --size wants WxH of at least 64x64, not '%s'\n", *it + 7);
                return 1;
            }
            g_size = {w, h};
            it = args.erase(it);
        } else if (std::strcmp(*it, "--no-shadow-cache") == 0) {
            g_shadow_cache = false;
            it = args.erase(it);
        } else {
            ++it;
        }
    }
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    if (argc == 2 && std::strcmp(argv[1], kBareStartFlag) == 0) return bench::run_bare_start(g_size);
    if (argc == 7 && std::strcmp(argv[1], kBareWindowFlag) == 0) {
        bench::FrameCounts c;
        c.draw_calls = std::atoi(argv[2]);
        c.triangles = std::atol(argv[3]);
        c.shadow_draw_calls = std::atoi(argv[4]);
        c.shadow_triangles = std::atol(argv[5]);
        c.shadow_map_size = std::atoi(argv[6]);
        return run_bare_window(c);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
