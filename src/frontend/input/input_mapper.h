// InputMapper: turns SDL events into the game's input.
//
//   keyboard   W/S or Up/Down walk, A/D or Left/Right turn, Shift runs, Space jumps, E bites,
//              Escape presses the pause (or resume) button where one is shown and is the
//              device's back key elsewhere (a phone's back key always is), F11 full screen;
//              P, Q, J, C and Enter press on-screen buttons (see ButtonShortcuts)
//   mouse      a left click presses the UI button under it (down and up on the same button);
//              a drag that starts on the on-screen stick moves the dog; a drag that starts
//              anywhere else but on a button turns the camera (across the screen: 180 degrees);
//              a click there without a drag taps the 3D object under it
//   touch      the same, one finger per drag or tap, so a thumb can steer while another turns
//   controller see GameControllers; Start, Y and the D-pad press on-screen buttons too
//
// Panels: while a panel is up, or there is no animal to steer (the menu, a cutscene), the UI's
// focus (UiFocus) takes the arrow keys, Tab (Shift+Tab back), the D-pad and flicks of a pad's
// left stick, and Enter or a pad's A press the focused button (while the focus is not shown
// yet they press the panel's Next or OK, or else show it); B and Escape stay the back key (or
// resume). In play these keep their play meaning. A pointer press hides the focus. Unplugging
// a pad in play presses the pause button.
//
// Events go in through handle(); once a frame's events are in, end_frame() sends the held
// input (keys first, then the on-screen stick, then a pad's stick) and the frame's look turn
// (the drag's way since the last frame, plus the pad's right stick) to the player controls.
// The turn keys ease in (KeyTurn) over the real time between frames; sticks are taken as they are.
// Points are in window coordinates and are turned into screen pixels by `to_pixels`.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_focus.h"
#include "frontend/input/game_controllers.h"
#include "frontend/input/key_turn.h"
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

    static constexpr float kTapSlop = 12;  // pixels a finger may wander and still tap
    static constexpr float kStickTurn = 1.0f / 90;  // half turns a frame at full right stick: 2 degrees

    PlayerInput held() const;     // what end_frame() sends
    // Whether the UI's focus takes the navigation input now (see above).
    bool navigating() const;
    glm::vec2 look_turn() const;  // likewise, in half turns (see PlayerControls::look)
    bool quit_requested() const { return quit_; }
    const TouchJoystick& joystick() const { return joystick_; }
    const GameControllers& pads() const { return pads_; }

private:
    void key(const SDL_Event& e, bool down);
    void pointer_down(int64_t pointer, glm::vec2 screen_point);
    void pointer_move(int64_t pointer, glm::vec2 screen_point);
    void pointer_up(int64_t pointer, glm::vec2 screen_point);
    glm::vec2 touch_point(float x, float y) const;
    void back();
    void pad(const SDL_Event& e);
    // A focus step or Enter/A while navigating; false when not navigating.
    bool step_focus(FocusMove way);
    void confirm();
    void refresh_focus();  // tells the UI's focus whether it is in use now

    Engine& engine_;
    PlayerControls* controls_;
    ToPixels to_pixels_;
    std::function<void()> toggle_fullscreen_;
    TouchJoystick joystick_;
    GameControllers pads_;
    bool forward_ = false, backward_ = false, left_ = false, right_ = false;
    KeyTurn key_turn_;
    double last_end_frame_ = 0;  // the engine's real time at the last end_frame
    int shift_ = 0;  // shift keys held
    std::map<int64_t, Ref<Button>> pressed_;  // the button each pointer went down on
    std::optional<int64_t> look_pointer_;     // the drag that turns the camera
    glm::vec2 look_at_{0.0f};                 // where it was last seen, screen pixels
    glm::vec2 look_drag_{0.0f};               // its way since the last end_frame, pixels
    float look_travel_ = 0;                   // how far it has gone since it came down, pixels
    bool quit_ = false;
};

}  // namespace bt::frontend
