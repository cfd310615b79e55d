// Puts the game together on an engine: its services and the builders of its scenes.
#pragma once

#include <filesystem>
#include <optional>

#include "engine/core/engine.h"
#include "scenes/content/game_content.h"

namespace bt {

struct GameSetup {
    std::filesystem::path data_dir;
    std::optional<int> device_memory_mb;
    bool headless = true;
};

// Installs the services and registers the scenes, which are built from `content`.
void install_game(Engine& engine, const GameSetup& setup, const GameContent& content);

// The demo scenario that ships with the game.
std::filesystem::path demo_script_path();

}  // namespace bt
