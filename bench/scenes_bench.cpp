// Scene costs headless: loading the menu and the destruction scene, and a frame of the busiest
// destruction level with the dog walking through it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "app/game_setup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/core/GameConstants.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/destruction/Level_Model_Destruction.h"
#include "game/destruction/TaskAutopilot.h"
#include "scenes/content/content_loader.h"

#include "bench_game.h"

using bench::busiest_level;
using bench::Game;

static void BM_LoadMenuScene(benchmark::State& state) {
    Game game;
    for (auto _ : state) game.engine.load_scene_now(0);
}
BENCHMARK(BM_LoadMenuScene)->Unit(benchmark::kMillisecond);

static void BM_LoadDestructionScene(benchmark::State& state) {
    Game game;
    game.engine.load_scene_now(0);
    GameConstants::Mode2 = true;
    game.engine.store().set_int("Selected_level_mode2", busiest_level());
    for (auto _ : state) game.engine.load_scene_now(2);  // includes the navigation bake
    state.SetLabel("level " + std::to_string(busiest_level()));
}
BENCHMARK(BM_LoadDestructionScene)->Unit(benchmark::kMillisecond);

static void BM_FrameOfBusiestLevel(benchmark::State& state) {
    Game game;
    bench::play_level(game.engine, busiest_level());
    for (auto _ : state) game.engine.step(1.0 / 60);
    state.SetLabel("level " + std::to_string(busiest_level()));
}
// 600 frames: ten seconds of play, while the dog is still on its way (a finished level drops
// the time scale to 0.001, which would measure a paused world).
BENCHMARK(BM_FrameOfBusiestLevel)->Iterations(600)->Repetitions(5)->Unit(benchmark::kMicrosecond);
