// The quest scene headless: loading it (the farm's terrain and the navigation bake included)
// and a frame of the busiest quest, every enemy patrolling while one armed human has the dog
// in reach and shoots at it.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/physics/rigidbody.h"
#include "engine/store/settings_store.h"
#include "game/actors/Patrol.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/quest/QuestManager.h"
#include "scenes/quest_scene.h"
#include "sdk/animal/animal_stats.h"

#include "bench_game.h"

namespace {
// The template with the most actors, and the stored chain position that runs it.
int busiest_template() {
    const auto& quests = bench::content().quests;
    return static_cast<int>(std::max_element(quests.begin(), quests.end(), [](const auto& a, const auto& b) {
                                return a.actors.size() < b.actors.size();
                            }) - quests.begin());
}
int stored_for(int template_index) {
    const int n = static_cast<int>(bench::content().quests.size());
    return (template_index - 1 + n) % n;
}
}  // namespace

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
    game.engine.load_scene_now(0);
    Menus_Script_Handler::ismode3 = false;
    game.engine.store().set_int("QuestCompleted", stored_for(busiest_template()));
    game.engine.load_scene_now(bt::kQuestSceneIndex);
    game.engine.run_frames(2);

    // The dog stands 6 m in front of the first armed human, tough enough to last the run.
    QuestManager& qm = *QuestManager::instance;
    bt::GameObject& dog = *qm.player;
    if (auto* stats = dog.get_component<bt::AnimalStats>()) stats->stats[bt::AnimalStats::kHealth] = {"Health", 1e6f, 1e6f};
    Patrol* shooter = nullptr;
    for (Patrol* p : qm.currentQuest->game_object().get_components_in_children<Patrol>())
        if (p->enemytype == Patrol::EnemyType::Range) { shooter = p; break; }
    if (shooter) dog.get_component<bt::Rigidbody>()->move_to(shooter->transform().position() + glm::vec3(0, 0.2f, 6));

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
