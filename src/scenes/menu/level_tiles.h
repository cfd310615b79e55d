// Pieces of the menu's level tiles: the lock over a locked tile, which says why it is locked
// when pressed, the tick of a level that is done, and the notice the locks speak through.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "game/menu/LockNotice.h"
#include "scenes/builder/ui_builder.h"

namespace bt::build::menu {

// A "Lock" child over the whole of `tile` with the lock picture (`icon` in size) in its
// middle. The tile itself cannot be pressed while locked; a press on the lock shows `reason`.
Ui tile_lock(Ui tile, glm::vec2 icon, LockNotice& notice, std::string reason);

// A hidden "Done" tick on `tile`, centred at `anchor` of it (a LevelDoneMarks shows it).
Ui done_mark(Ui tile, glm::vec2 anchor);

// The fading "Lock Notice" near the bottom of `canvas`, hidden until a lock is pressed. It
// takes no clicks, so the screen under it stays usable while it fades.
LockNotice& build_lock_notice(Ui canvas);

}  // namespace bt::build::menu
