// PortraitGuard: the game is played sideways. While the page or window is taller than wide,
// the world waits: a level or quest in play is paused as its pause button does, the game is
// not stepped, and the page shows its "turn your phone" screen. Turned back, the game steps
// again and the pause panel waits for the player.
#pragma once

#include <glm/vec2.hpp>

namespace bt {
class Engine;
}

namespace bt::frontend {

class PortraitGuard {
public:
    explicit PortraitGuard(Engine& engine) : engine_(engine) {}

    static bool is_portrait(glm::ivec2 size) { return size.y > size.x; }

    // Once a frame with the page's size; true when the game may step this frame.
    bool update(glm::ivec2 size);
    bool portrait() const { return portrait_; }

private:
    Engine& engine_;
    bool portrait_ = false;
};

}  // namespace bt::frontend
