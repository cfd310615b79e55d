// The busiest quest as the quest benchmarks play it: the template with the most actors, every
// enemy patrolling while the dog stands 6 m in front of the first armed human, which shoots.
#pragma once

#include <algorithm>

#include "engine/physics/rigidbody.h"
#include "engine/store/settings_store.h"
#include "game/actors/Patrol.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/quest/QuestManager.h"
#include "scenes/quest_scene.h"
#include "sdk/animal/animal_stats.h"

#include "bench_game.h"

namespace bench {

// The template with the most actors.
inline int busiest_template(const bt::GameContent& c = content()) {
    const auto& quests = c.quests;
    return static_cast<int>(std::max_element(quests.begin(), quests.end(), [](const auto& a, const auto& b) {
                                return a.actors.size() < b.actors.size();
                            }) - quests.begin());
}

// The stored chain position that runs `template_index` next.
inline int stored_for(int template_index, const bt::GameContent& c = content()) {
    const int n = static_cast<int>(c.quests.size());
    return (template_index - 1 + n) % n;
}

// From nothing loaded into the busiest quest of `c`, two frames in, the dog placed before the
// first armed human and tough enough to last. Returns that human, or null if there is none.
inline Patrol* enter_quest_fight(bt::Engine& engine, const bt::GameContent& c = content()) {
    engine.load_scene_now(0);
    Menus_Script_Handler::ismode3 = false;
    engine.store().set_int("QuestCompleted", stored_for(busiest_template(c), c));
    engine.load_scene_now(bt::kQuestSceneIndex);
    engine.run_frames(2);

    QuestManager& qm = *QuestManager::instance;
    bt::GameObject& dog = *qm.player;
    if (auto* stats = dog.get_component<bt::AnimalStats>()) stats->stats[bt::AnimalStats::kHealth] = {"Health", 1e6f, 1e6f};
    Patrol* shooter = nullptr;
    for (Patrol* p : qm.currentQuest->game_object().get_components_in_children<Patrol>())
        if (p->enemytype == Patrol::EnemyType::Range) {
            shooter = p;
            break;
        }
    if (shooter) dog.get_component<bt::Rigidbody>()->move_to(shooter->transform().position() + glm::vec3(0, 0.2f, 6));
    return shooter;
}

}  // namespace bench
