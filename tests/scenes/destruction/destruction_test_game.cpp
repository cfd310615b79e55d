/*
 * Builds an engine that can play the destruction scene in a test and cleans up after it. The
 * constructor registers the scene from the shipped content but loads nothing; start_level or a
 * scenario does that. The static Mode2 flag is shared by all tests in the process, so it is
 * cleared at both ends.
 */
#include "destruction_test_game.h"

#include <sstream>

#include "app/scenario_parser.h"
#include "engine/store/settings_store.h"
#include "game/core/GameConstants.h"
#include "scenes/destruction_scene.h"
#include "scenes/game_test_engine.h"

namespace bt::test {

DestructionTestGame::DestructionTestGame() {
    content_ = load_shipped_content();
    engine_ = make_game_test_engine(kEmptyScene);
    register_destruction_scene(*engine_, content_);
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
    // Level and mode are stored before the load, because the scene comes up with the chosen level
    // already in place.
    engine_->store().set_int("Selected_level_mode2", level);
    GameConstants::Mode2 = true;
    engine_->load_scene_now(kDestructionSceneIndex);
    engine_->step(1.0 / 60);
}

scenario::RunResult DestructionTestGame::run_scenario(const std::filesystem::path& file, std::string& report) {
    auto script = scenario::parse_file(file);
    // A file that does not parse never reaches the engine: the parser's message becomes the
    // report.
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
