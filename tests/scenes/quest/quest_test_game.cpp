#include "quest_test_game.h"

#include <stdexcept>

#include "engine/audio/audio_service.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/nav/nav_mesh_service.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_settings.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_service.h"
#include "game/core/GameSounds.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/menu/MyStoreHandler.h"
#include "scenes/content/content_loader.h"
#include "scenes/prefabs/sound_manager_prefab.h"
#include "scenes/quest_scene.h"
#include "sdk/analytics/analytics_service.h"

namespace bt::test {

QuestTestGame::QuestTestGame() {
    auto loaded = load_content(shipped_content_dir());
    if (auto* msg = std::get_if<std::string>(&loaded)) throw std::runtime_error("content refused: " + *msg);
    content_ = std::get<GameContent>(loaded);

    Log::set_echo(false);
    Log::clear_capture();
    engine_ = std::make_unique<Engine>();
    Engine& e = *engine_;
    // The game's services in the game's order (src/app/game_setup.cpp).
    e.add_service<Device>(true);
    e.add_service<UiService>();
    e.add_service<PhysicsWorld>();
    e.add_service<NavMeshService>();
    e.add_service<AudioService>();
    e.add_service<TweenManager>();
    e.add_service<RenderSettings>();
    e.add_service<AnalyticsService>();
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
