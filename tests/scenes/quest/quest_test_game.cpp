/*
 * Sets up, starts and tears down the engine for the quest tests. Each start passes through scene 0
 * before the quest scene, and the static mode flag is put back to false at both ends so that it
 * does not leak between tests.
 */
#include "quest_test_game.h"

#include "engine/store/settings_store.h"
#include "game/menu/Menus_Script_Handler.h"
#include "scenes/game_test_engine.h"
#include "scenes/quest_scene.h"

namespace bt::test {

QuestTestGame::QuestTestGame() {
    content_ = load_shipped_content();
    engine_ = make_game_test_engine(kEmptyScene);
    register_quest_scene(*engine_, content_);
    Menus_Script_Handler::ismode3 = false;
}

QuestTestGame::~QuestTestGame() {
    // Unload through the engine first, while physics can still send its leave reports.
    engine_->load_scene_now(kEmptyScene);
    engine_.reset();
    Menus_Script_Handler::ismode3 = false;
}

void QuestTestGame::start(int quest_completed, bool mode3) {
    engine_->load_scene_now(0);
    engine_->step(1.0 / 60);
    // Level and flag are set before the load, so the quest scene starts with them.
    engine_->store().set_int("QuestCompleted", quest_completed);
    Menus_Script_Handler::ismode3 = mode3;
    engine_->load_scene_now(kQuestSceneIndex);
    engine_->step(1.0 / 60);
}

}  // namespace bt::test
