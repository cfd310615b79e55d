// What the game benchmarks share: the shipped content, its busiest level, and the walk into
// that level (menu, then scene 2 with the level chosen, the objective confirmed, the dog out
// and walking to its task props).
#pragma once

#include <algorithm>
#include <variant>

#include "app/game_setup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/core/GameConstants.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/destruction/Level_Model_Destruction.h"
#include "game/destruction/TaskAutopilot.h"
#include "scenes/content/content_loader.h"

namespace bench {

inline const bt::GameContent& content() {
    static const bt::GameContent c = std::get<bt::GameContent>(bt::load_content(bt::shipped_content_dir()));
    return c;
}

// The level with the most props.
inline int busiest_level() {
    const auto& levels = content().levels;
    return std::max_element(levels.begin(), levels.end(), [](const auto& a, const auto& b) {
               return a.props.size() < b.props.size();
           })->number;
}

// The game as the app puts it together, headless and quiet.
// `c` must outlive the game: its scenes are built from it.
struct Game {
    bt::Engine engine;
    explicit Game(const bt::GameContent& c = content()) {
        bt::Log::set_echo(false);
        bt::install_game(engine, bt::GameSetup{}, c);
    }
};

// From the menu, already loaded, into `level`, with the dog walking to the props its tasks need.
inline void enter_level(bt::Engine& engine, int level) {
    GameConstants::Mode2 = true;
    engine.store().set_int("Selected_level_mode2", level);
    engine.load_scene_now(2);
    engine.run_frames(130);  // the loading overlay
    if (auto* gsh = Gameplay_Script_Handler::gsh.get()) gsh->Ok_dailoug_pressed();
    if (Level_Model_Destruction::instance) Level_Model_Destruction::instance->Skip();
    engine.run_frames(2);
    if (auto* pilot = engine.find_object_of_type<TaskAutopilot>()) pilot->walk_to_tasks();
}

// The menu, then `level` as enter_level plays it.
inline void play_level(bt::Engine& engine, int level) {
    engine.load_scene_now(0);
    enter_level(engine, level);
}

}  // namespace bench
