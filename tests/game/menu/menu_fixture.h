// A test bed holding the menu scene as the game builds it: an engine with the services the app
// installs, the shipped content and sounds, scene 0 registered.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/nav/nav_mesh_service.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_settings.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_service.h"
#include "game/core/GameConstants.h"
#include "game/shipped_sounds.h"
#include "game/core/SoundManager_Script.h"
#include "game/menu/Dog_Selection.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/menu/MyStoreHandler.h"
#include "scenes/content/content_loader.h"
#include "scenes/menu_scene.h"

namespace menu_test {

inline bt::GameContent shipped_content() {
    auto loaded = bt::load_content(bt::shipped_content_dir());
    if (auto* msg = std::get_if<std::string>(&loaded)) ADD_FAILURE() << "content refused: " << *msg;
    auto* content = std::get_if<bt::GameContent>(&loaded);
    return content ? *content : bt::GameContent{};
}

// The services the game runs with, on a fresh engine.
inline void install_services(bt::Engine& engine) {
    engine.add_service<bt::Device>(true);
    engine.add_service<bt::UiService>();
    engine.add_service<bt::PhysicsWorld>();
    engine.add_service<bt::NavMeshService>();
    engine.add_service<bt::AudioService>();
    engine.add_service<bt::TweenManager>();
    engine.add_service<bt::RenderSettings>();
}

// The process-wide flags start as in a new process.
inline void reset_statics() {
    GameConstants::Mode2 = false;
    Menus_Script_Handler::ismode3 = false;
}

inline bool logged(std::string_view part) {
    const auto& lines = bt::Log::captured();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

struct MenuScene : ::testing::Test {
    bt::GameContent content = shipped_content();
    GameSounds sounds = shipped_sounds();
    bt::Engine engine;

    MenuScene() {
        bt::Log::set_echo(false);
        bt::Log::clear_capture();
        reset_statics();
        install_services(engine);
        register_menu_scene(engine, content, sounds);
    }
    ~MenuScene() override { bt::Log::set_echo(true); }

    void load_menu() {
        engine.load_scene_now(0);
        engine.step(1.0 / 60);
    }
    Menus_Script_Handler& menu() { return *engine.find_object_of_type<Menus_Script_Handler>(); }
    // Opens the dog panel the way mode 2 level 1 does.
    Dog_Selection& open_dogs() {
        menu().Select_Mode2();
        menu().PlayLevel(1);
        return *Dog_Selection::Dsg;
    }
    int stored(const std::string& key, int def = -1) { return engine.store().get_int(key, def); }
};

}  // namespace menu_test
