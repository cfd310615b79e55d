// PlayerControls: where the window's input for the player's animal goes. The front end stands
// on the engine only, so the app supplies the object that drives the animal controller.
//
// PlayerInput is the held part, sent every frame (the receiver passes on changes only, so a
// script or an autopilot that set the input is not overridden while no key is held); jump
// and attack are presses, sent once each. The look turn is sent every frame: the camera turn
// the player asked for since the last frame, (0, 0) when there was none.
#pragma once

#include <glm/vec2.hpp>

namespace bt::frontend {

struct PlayerInput {
    glm::vec2 move{0.0f};  // x turns (right positive), y walks (forward positive); length <= 1
    bool run = false;
    bool operator==(const PlayerInput&) const = default;
};

class PlayerControls {
public:
    virtual ~PlayerControls() = default;
    virtual void hold(const PlayerInput& input) = 0;
    virtual void jump() = 0;
    virtual void attack() = 0;
    // In half turns: x = 1 turns the view 180 degrees to the right, y = 1 tilts it 180 degrees
    // up. A drag across the whole width of the screen is 1.
    virtual void look(glm::vec2 turn) = 0;
    // Whether a player's animal is there to steer now (in play, not in a menu or a cutscene).
    virtual bool steering() const = 0;
};

}  // namespace bt::frontend
