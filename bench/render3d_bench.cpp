// The 3D renderer on the software rasteriser: frames of the main menu and of the busiest
// destruction level (the dog walking through it) drawn at 1280x720 at the top quality level.
// Each iteration is one frame: the game steps, then the scene is drawn and finished on the
// GL side. Counters: the median and 99th percentile of the draw (ms), draw calls, triangles.
// Needs a display: run under xvfb-run. BT_RENDER3D_SHOT=dir writes each scene's last frame
// there as a PNG; BT_RENDER3D_QUALITY=0..5 draws at another quality level.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC  // private to this program: the front end may carry its own copy
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "app/game_setup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "frontend/render3d/scene_renderer.h"
#include "game/core/GameConstants.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/destruction/Level_Model_Destruction.h"
#include "game/destruction/TaskAutopilot.h"
#include "scenes/content/content_loader.h"

#include "bench_game.h"

namespace {
using bench::busiest_level;
using bench::content;
using bench::Game;

constexpr int kWidth = 1280, kHeight = 720;



// One hidden 1280x720 window with a GL ES 3.0 context for the program.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Window() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("render3d bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
    }
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    static Window& get() {
        static Window w;
        return w;
    }
};

void write_shot(const std::string& name) {
    const char* dir = std::getenv("BT_RENDER3D_SHOT");
    if (!dir) return;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth * kHeight * 4));
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    stbi_write_png((std::string(dir) + "/" + name + ".png").c_str(), kWidth, kHeight, 4, pixels.data(), kWidth * 4);
}

// Steps the game and draws one frame per iteration; the draw is timed to glFinish.
void run_frames(benchmark::State& state, bt::Engine& engine, const std::string& name) {
    Window& w = Window::get();
    if (!w.context) {
        state.SkipWithError("no GL ES 3 context (run under xvfb-run)");
        return;
    }
    bt::frontend::SceneRenderer renderer;
    std::string error;
    if (!renderer.init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const char* quality = std::getenv("BT_RENDER3D_QUALITY");
    renderer.set_quality(quality ? std::atoi(quality) : 5);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (int i = 0; i < 5; ++i) renderer.draw(engine, {kWidth, kHeight});  // uploads and first-use compiles
    glFinish();
    std::vector<double> ms;
    for (auto _ : state) {
        engine.step(1.0 / 60);
        const auto start = std::chrono::steady_clock::now();
        renderer.draw(engine, {kWidth, kHeight});
        glFinish();
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ms.push_back(took);
        state.SetIterationTime(took / 1000.0);
    }
    write_shot(name);
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, static_cast<std::size_t>(static_cast<double>(ms.size()) * 0.99))];
    state.counters["draw_calls"] = renderer.stats().draw_calls;
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
}


}  // namespace

static void BM_DrawMenu(benchmark::State& state) {
    Game game;
    game.engine.load_scene_now(0);
    game.engine.run_frames(10);
    run_frames(state, game.engine, "menu");
}
BENCHMARK(BM_DrawMenu)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_DrawBusiestLevel(benchmark::State& state) {
    Game game;
    bench::play_level(game.engine, busiest_level());
    run_frames(state, game.engine, "level_" + std::to_string(busiest_level()));
    state.SetLabel("level " + std::to_string(busiest_level()));
}
// 600 frames: ten seconds of play while the dog is on its way to the tasks.
BENCHMARK(BM_DrawBusiestLevel)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);
