// Puts the game together on an engine: its services and the builders of its scenes.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/audio/audio_backend.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "scenes/content/game_content.h"

namespace bt {

struct GameSetup {
    std::filesystem::path data_dir;
    std::optional<int> device_memory_mb;
    bool headless = true;
    Device::PageOpener page_opener;  // how the platform opens outside pages (not headless)
};

// Installs the game's services, in the order they run their frame hooks, and no scene.
void install_game_services(Engine& engine, const GameSetup& setup, std::unique_ptr<AudioBackend> audio = nullptr);

// Installs the services and registers the scenes, which are built from `content`. The audio
// service makes its sound through `audio` (the window's mixer), or records it when null.
void install_game(Engine& engine, const GameSetup& setup, const GameContent& content,
                  std::unique_ptr<AudioBackend> audio = nullptr);

// The demo scenario that ships with the game.
std::filesystem::path demo_script_path();

}  // namespace bt
