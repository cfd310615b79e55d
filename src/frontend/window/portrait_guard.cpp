#include "frontend/window/portrait_guard.h"

#include "engine/core/log.h"
#include "frontend/input/button_shortcuts.h"

namespace bt::frontend {

bool PortraitGuard::update(glm::ivec2 size) {
    const bool now = is_portrait(size);
    if (now && !portrait_) {
        // Only when play is on: a pause panel, a dialog or the menu already wait by themselves.
        const bool paused = ButtonShortcuts::pause(engine_);
        log("Window: ", size.x, "x", size.y, " is taller than wide; the game waits to be turned",
            paused ? " (paused)" : "");
    }
    if (!now && portrait_) log("Window: ", size.x, "x", size.y, " is sideways again");
    portrait_ = now;
    return !portrait_;
}

}  // namespace bt::frontend
