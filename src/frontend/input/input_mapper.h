// InputMapper: turns SDL events into the game's input.
//
//   keyboard   W/S or Up/Down walk, A/D or Left/Right turn, Shift runs, Space jumps, E bites,
//              Escape (and a phone's back key) is the device's back key, F11 full screen
//   mouse      a left click presses the UI button under it (down and up on the same button);
//              a drag that starts on the on-screen stick moves the dog
//   touch      the same, one finger per drag or tap, so a thumb can steer while another taps
//   controller see GameControllers
//
// Events go in through handle(); once a frame's events are in, end_frame() sends the held
// input (keys first, then the on-screen stick, then a pad's stick) to the player controls.
// Points are in window coordinates and are turned into screen pixels by `to_pixels`.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include <glm/vec2.hpp>

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "frontend/input/game_controllers.h"
#include "frontend/input/player_controls.h"
#include "frontend/input/touch_joystick.h"

union SDL_Event;

namespace bt {
class Engine;
}

namespace bt::frontend {

class InputMapper {
public:
    using ToPixels = std::function<glm::vec2(glm::vec2)>;

    InputMapper(Engine& engine, PlayerControls* controls);

    void set_to_pixels(ToPixels f) { to_pixels_ = std::move(f); }
    void on_toggle_fullscreen(std::function<void()> f) { toggle_fullscreen_ = std::move(f); }
    void set_controls(PlayerControls* controls) { controls_ = controls; }

    void handle(const SDL_Event& event);
    void end_frame();
    void release_all();  // the window lost focus: nothing stays held

    PlayerInput held() const;  // what end_frame() sends
    bool quit_requested() const { return quit_; }
    const TouchJoystick& joystick() const { return joystick_; }

private:
    void key(const SDL_Event& e, bool down);
    void pointer_down(int64_t pointer, glm::vec2 screen_point);
    void pointer_move(int64_t pointer, glm::vec2 screen_point);
    void pointer_up(int64_t pointer, glm::vec2 screen_point);
    glm::vec2 touch_point(float x, float y) const;
    void back();

    Engine& engine_;
    PlayerControls* controls_;
    ToPixels to_pixels_;
    std::function<void()> toggle_fullscreen_;
    TouchJoystick joystick_;
    GameControllers pads_;
    bool forward_ = false, backward_ = false, left_ = false, right_ = false;
    int shift_ = 0;  // shift keys held
    std::map<int64_t, Ref<Button>> pressed_;  // the button each pointer went down on
    bool quit_ = false;
};

}  // namespace bt::frontend
