// What the scene test games share: the shipped content, and an engine with the game's services,
// a stand-in for the menu scene (the audio service and the wallet, the two persistent objects
// the real menu makes) as scene 0, and an empty scene to unload into.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

#include "app/game_setup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/shipped_sounds.h"
#include "game/menu/MyStoreHandler.h"
#include "scenes/content/content_loader.h"
#include "scenes/prefabs/sound_manager_prefab.h"

namespace bt::test {

inline GameContent load_shipped_content() {
    auto loaded = load_content(shipped_content_dir());
    if (auto* msg = std::get_if<std::string>(&loaded)) throw std::runtime_error("content refused: " + *msg);
    return std::get<GameContent>(loaded);
}

inline std::unique_ptr<Engine> make_game_test_engine(int empty_scene) {
    Log::set_echo(false);
    Log::clear_capture();
    auto engine = std::make_unique<Engine>();
    install_game_services(*engine, GameSetup{});
    engine->register_scene(0, "Menu stand-in", [](Scene& scene) {
        build_sound_manager(scene, shipped_sounds());
        scene.create_object("MyStoreHandler").add_component<MyStoreHandler>();
    });
    engine->register_scene(empty_scene, "Empty", [](Scene&) {});
    return engine;
}

}  // namespace bt::test
