#include "destruction_test_game.h"

#include <sstream>
#include <stdexcept>

#include "app/game_setup.h"
#include "app/scenario_parser.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/core/GameConstants.h"
#include "game/core/GameSounds.h"
#include "game/menu/MyStoreHandler.h"
#include "scenes/content/content_loader.h"
#include "scenes/destruction_scene.h"
#include "scenes/prefabs/sound_manager_prefab.h"

namespace bt::test {

DestructionTestGame::DestructionTestGame() {
    auto loaded = load_content(shipped_content_dir());
    if (auto* msg = std::get_if<std::string>(&loaded)) throw std::runtime_error("content refused: " + *msg);
    content_ = std::get<GameContent>(loaded);

    Log::set_echo(false);
    Log::clear_capture();
    engine_ = std::make_unique<Engine>();
    Engine& e = *engine_;
    install_game_services(e, GameSetup{});
    // The menu's persistent services; the real menu scene makes the same two.
    e.register_scene(0, "Menu stand-in", [](Scene& scene) {
        build_sound_manager(scene, GameSounds::make());
        scene.create_object("MyStoreHandler").add_component<MyStoreHandler>();
    });
    register_destruction_scene(e, content_);
    e.register_scene(kEmptyScene, "Empty", [](Scene&) {});
    GameConstants::Mode2 = false;
}

DestructionTestGame::~DestructionTestGame() {
    // Unload the scene through the engine first: destroying the engine with physics contacts
    // still live (the dog standing on the ground) crashes in the contact tracker's leave reports.
    engine_->load_scene_now(kEmptyScene);
    engine_.reset();
    GameConstants::Mode2 = false;
}

void DestructionTestGame::start_level(int level, bool with_menu) {
    if (with_menu) {
        engine_->load_scene_now(0);
        engine_->step(1.0 / 60);
    }
    engine_->store().set_int("Selected_level_mode2", level);
    GameConstants::Mode2 = true;
    engine_->load_scene_now(kDestructionSceneIndex);
    engine_->step(1.0 / 60);
}

scenario::RunResult DestructionTestGame::run_scenario(const std::filesystem::path& file, std::string& report) {
    auto script = scenario::parse_file(file);
    if (auto* e = std::get_if<scenario::ParseError>(&script)) {
        report = e->message;
        scenario::RunResult r;
        r.script_error = true;
        return r;
    }
    std::ostringstream out;
    scenario::ScenarioRunner runner(*engine_, out);
    scenario::RunResult result = runner.run(std::get<scenario::Script>(script));
    report = out.str();
    return result;
}

}  // namespace bt::test
