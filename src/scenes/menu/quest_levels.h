// The menu's quest-level panel (mode 3): one button per quest level, each behind a lock that
// the panel's levelselection lifts as the player wins quest levels, and a way back to the modes.
#pragma once

#include "game/menu/LockNotice.h"
#include "game/menu/Menus_Script_Handler.h"
#include "scenes/builder/ui_builder.h"

namespace bt::build::menu {

// The panel "Quest Levels" under `canvas`, hidden; it becomes `menu.mode3LevelPanel`. Its
// locks say through `notice` how many wins open them; won levels carry a tick.
Ui build_quest_levels(Ui canvas, Menus_Script_Handler& menu, LockNotice& notice);

}  // namespace bt::build::menu
