// A test-only game for the destruction scene: an engine with the services the scene uses, a
// stand-in for the menu scene (the audio service and the wallet, as the menu makes them) and
// scene 2 built from the shipped content.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/scenario_runner.h"
#include "engine/core/engine.h"
#include "scenes/content/game_content.h"

namespace bt::test {

class DestructionTestGame {
public:
    static constexpr int kEmptyScene = 99;

    DestructionTestGame();
    ~DestructionTestGame();

    Engine& engine() { return *engine_; }
    const GameContent& content() const { return content_; }

    // Store the level, set the mode flag, load scene 2 (after the menu stand-in when
    // `with_menu`) and run one frame.
    void start_level(int level, bool with_menu = true);

    // Runs a scenario file; the runner's report goes to `report`.
    scenario::RunResult run_scenario(const std::filesystem::path& file, std::string& report);

private:
    GameContent content_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace bt::test
