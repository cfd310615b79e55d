// The quest scene headless: loading it (the farm's terrain and the navigation bake included)
// and a frame of the busiest quest, every enemy patrolling while one armed human has the dog
// in reach and shoots at it.
#include <benchmark/benchmark.h>

#include "quest_fight.h"

using bench::busiest_template;
using bench::stored_for;

static void BM_LoadQuestScene(benchmark::State& state) {
    bench::Game game;
    game.engine.load_scene_now(0);
    Menus_Script_Handler::ismode3 = false;
    game.engine.store().set_int("QuestCompleted", stored_for(busiest_template()));
    for (auto _ : state) game.engine.load_scene_now(bt::kQuestSceneIndex);
    state.SetLabel("template " + std::to_string(busiest_template()));
}
BENCHMARK(BM_LoadQuestScene)->Unit(benchmark::kMillisecond);

static void BM_FrameOfBusiestQuest(benchmark::State& state) {
    bench::Game game;
    Patrol* shooter = bench::enter_quest_fight(game.engine);

    int shooting = 0;
    for (auto _ : state) {
        game.engine.step(1.0 / 60);
        shooting += shooter && shooter->AIState == Patrol::State::Attack;
    }
    state.counters["frames_shooting"] = shooting;
    state.SetLabel("template " + std::to_string(busiest_template()));
}
// 600 frames: ten seconds of play.
BENCHMARK(BM_FrameOfBusiestQuest)->Iterations(600)->Repetitions(5)->Unit(benchmark::kMicrosecond);
