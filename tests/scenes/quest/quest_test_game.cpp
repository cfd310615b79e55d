#include "quest_test_game.h"

#include <stdexcept>

#include "app/game_setup.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/core/GameSounds.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/menu/MyStoreHandler.h"
#include "scenes/content/content_loader.h"
#include "scenes/prefabs/sound_manager_prefab.h"
#include "scenes/quest_scene.h"

namespace bt::test {

QuestTestGame::QuestTestGame() {
    auto loaded = load_content(shipped_content_dir());
    if (auto* msg = std::get_if<std::string>(&loaded)) throw std::runtime_error("content refused: " + *msg);
    content_ = std::get<GameContent>(loaded);

    Log::set_echo(false);
    Log::clear_capture();
    engine_ = std::make_unique<Engine>();
    Engine& e = *engine_;
    install_game_services(e, GameSetup{});
    e.register_scene(0, "Menu stand-in", [](Scene& scene) {
        build_sound_manager(scene, GameSounds::make());
        scene.create_object("MyStoreHandler").add_component<MyStoreHandler>();
    });
    register_quest_scene(e, content_);
    e.register_scene(kEmptyScene, "Empty", [](Scene&) {});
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
    engine_->store().set_int("QuestCompleted", quest_completed);
    Menus_Script_Handler::ismode3 = mode3;
    engine_->load_scene_now(kQuestSceneIndex);
    engine_->step(1.0 / 60);
}

}  // namespace bt::test
