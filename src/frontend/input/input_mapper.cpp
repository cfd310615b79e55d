#include "frontend/input/input_mapper.h"

#include <SDL2/SDL.h>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/input/taps.h"
#include "engine/ui/ui_service.h"
#include "frontend/input/button_shortcuts.h"

namespace bt::frontend {

InputMapper::InputMapper(Engine& engine, PlayerControls* controls) : engine_(engine), controls_(controls) {}

void InputMapper::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_KEYDOWN:
        key(e, true);
        refresh_focus();
        break;
    case SDL_KEYUP: key(e, false); break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            pointer_down(TouchJoystick::kMouse, to_pixels_ ? to_pixels_({float(e.button.x), float(e.button.y)})
                                                           : glm::vec2(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
            pointer_move(TouchJoystick::kMouse, to_pixels_ ? to_pixels_({float(e.motion.x), float(e.motion.y)})
                                                           : glm::vec2(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            pointer_up(TouchJoystick::kMouse, to_pixels_ ? to_pixels_({float(e.button.x), float(e.button.y)})
                                                         : glm::vec2(e.button.x, e.button.y));
        break;
    case SDL_FINGERDOWN: pointer_down(e.tfinger.fingerId, touch_point(e.tfinger.x, e.tfinger.y)); break;
    case SDL_FINGERMOTION: pointer_move(e.tfinger.fingerId, touch_point(e.tfinger.x, e.tfinger.y)); break;
    case SDL_FINGERUP: pointer_up(e.tfinger.fingerId, touch_point(e.tfinger.x, e.tfinger.y)); break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) release_all();
        break;
    default:
        pad(e);
        refresh_focus();
        break;
    }
}

void InputMapper::refresh_focus() {
    // No focus ring in play: there the keys and the pad steer the dog.
    if (UiService* ui = engine_.service<UiService>()) ui->focus().set_in_use(navigating());
}

bool InputMapper::navigating() const {
    const UiService* ui = engine_.service<UiService>();
    if (!ui) return false;
    return !controls_ || !controls_->steering() || ui->focus().panel_up();
}

bool InputMapper::step_focus(FocusMove way) {
    if (!navigating()) return false;
    UiFocus& focus = engine_.service<UiService>()->focus();
    focus.set_in_use(true);
    focus.move(way);
    return true;
}

void InputMapper::confirm() {
    UiFocus& focus = engine_.service<UiService>()->focus();
    focus.set_in_use(true);
    if (focus.shown() || !ButtonShortcuts::press(engine_, Shortcut::Confirm)) focus.press();
    else focus.show();  // the pad or the keys are in use: the next panel shows where they are
}

void InputMapper::pad(const SDL_Event& e) {
    using P = GameControllers::Press;
    const P press = pads_.handle(e);
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    switch (press) {
    case P::Up:
    case P::Down:
    case P::Left:
    case P::Right: {
        static constexpr FocusMove kWay[] = {FocusMove::Up, FocusMove::Down, FocusMove::Left, FocusMove::Right};
        if (step_focus(kWay[static_cast<int>(press) - static_cast<int>(P::Up)])) return;
        break;  // in play the D-pad presses its buttons; a flick of the stick is only the walk
    }
    case P::Jump:
        if (navigating()) confirm();
        else if (controls_) controls_->jump();
        return;
    case P::Attack:
        if (controls_ && !navigating()) controls_->attack();
        return;
    case P::Back: back(); return;
    case P::Unplugged:
        // The player cannot go on without it: the game waits behind its pause panel.
        if (!navigating()) ButtonShortcuts::press(engine_, Shortcut::Pause);
        return;
    case P::None: break;
    }
    if (down)
        if (auto shortcut = ButtonShortcuts::for_pad_button(e.cbutton.button)) ButtonShortcuts::press(engine_, *shortcut);
}

void InputMapper::key(const SDL_Event& e, bool down) {
    bool repeat = e.key.repeat != 0;
    if (down) {
        // Arrow keys and Tab go round a panel's buttons (held, they repeat); Enter presses one.
        std::optional<FocusMove> way;
        switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_UP: way = FocusMove::Up; break;
        case SDL_SCANCODE_DOWN: way = FocusMove::Down; break;
        case SDL_SCANCODE_LEFT: way = FocusMove::Left; break;
        case SDL_SCANCODE_RIGHT: way = FocusMove::Right; break;
        case SDL_SCANCODE_TAB: way = shift_ > 0 ? FocusMove::Previous : FocusMove::Next; break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            if (!repeat && navigating()) {
                confirm();
                return;
            }
            break;
        default: break;
        }
        if (way && step_focus(*way)) return;
    }
    switch (e.key.keysym.scancode) {
    case SDL_SCANCODE_W:
    case SDL_SCANCODE_UP: forward_ = down; break;
    case SDL_SCANCODE_S:
    case SDL_SCANCODE_DOWN: backward_ = down; break;
    case SDL_SCANCODE_A:
    case SDL_SCANCODE_LEFT:
        left_ = down;
        key_turn_.set(left_, right_);
        break;
    case SDL_SCANCODE_D:
    case SDL_SCANCODE_RIGHT:
        right_ = down;
        key_turn_.set(left_, right_);
        break;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        if (!repeat) shift_ = glm::max(0, shift_ + (down ? 1 : -1));
        break;
    case SDL_SCANCODE_SPACE:
        if (down && !repeat && controls_) controls_->jump();
        break;
    case SDL_SCANCODE_E:
        if (down && !repeat && controls_) controls_->attack();
        break;
    case SDL_SCANCODE_ESCAPE:
        // In play Escape is the pause button (or the pause panel's resume); elsewhere, as on
        // the menu, it is the back key.
        if (down && !repeat && !ButtonShortcuts::press(engine_, Shortcut::Pause)) back();
        break;
    case SDL_SCANCODE_AC_BACK:
        if (down && !repeat) back();
        break;
    case SDL_SCANCODE_F11:
        if (down && !repeat && toggle_fullscreen_) toggle_fullscreen_();
        break;
    default:
        if (down && !repeat)
            if (auto shortcut = ButtonShortcuts::for_key(e.key.keysym.scancode)) ButtonShortcuts::press(engine_, *shortcut);
        break;
    }
}

void InputMapper::back() {
    if (Device* device = engine_.service<Device>()) device->press_back();
}

glm::vec2 InputMapper::touch_point(float x, float y) const {
    // Fingers come in 0..1 of the window; the UI is laid out in screen pixels.
    glm::vec2 screen = UiService::current_screen_size();
    return {x * screen.x, y * screen.y};
}

void InputMapper::pointer_down(int64_t pointer, glm::vec2 p) {
    UiService* ui = engine_.service<UiService>();
    if (ui) ui->focus().hide();  // the pointer is in use: no focus to show
    if (joystick_.press(engine_, pointer, p)) return;
    Button* b = ui ? ui->hit_test(p) : nullptr;
    // Off the buttons and the stick the screen is free: the first drag there turns the camera.
    if (!b && !look_pointer_) {
        look_pointer_ = pointer;
        look_at_ = p;
        look_travel_ = 0;
    }
    if (ui) pressed_[pointer] = b ? Ref<Button>(b) : Ref<Button>();
}

void InputMapper::pointer_move(int64_t pointer, glm::vec2 p) {
    if (joystick_.move(pointer, p)) return;
    // With no drag under way the optional is empty, which compares unequal to every id, so this
    // returns then too.
    if (look_pointer_ != pointer) return;
    look_drag_ += p - look_at_;
    // Travel adds up the path, not the distance from the start: 10 pixels out and 10 back leave
    // look_drag_ at zero but make 20 here, too much for a tap.
    look_travel_ += glm::length(p - look_at_);
    look_at_ = p;
}

void InputMapper::pointer_up(int64_t pointer, glm::vec2 p) {
    if (joystick_.release(pointer)) return;
    if (look_pointer_ == pointer) {
        // Adds the last stretch up to the release point, so a jump there without a motion event
        // still counts against the tap and turns the camera.
        pointer_move(pointer, p);
        look_pointer_.reset();
        // Down and up in one place on the free screen: a tap on whatever is drawn there.
        if (look_travel_ <= kTapSlop) tap_screen(p, UiService::current_screen_size());
    }
    auto it = pressed_.find(pointer);
    if (it == pressed_.end()) return;
    // Copied before the erase, which destroys the map's own Ref. The entry is gone before
    // click_at() runs.
    Ref<Button> down_on = it->second;
    pressed_.erase(it);
    UiService* ui = engine_.service<UiService>();
    if (ui && down_on && ui->hit_test(p) == down_on.get()) ui->click_at(p);
}

PlayerInput InputMapper::held() const {
    PlayerInput in;
    glm::vec2 keys{key_turn_.value(), (forward_ ? 1.0f : 0.0f) - (backward_ ? 1.0f : 0.0f)};
    if (keys != glm::vec2(0.0f)) in.move = glm::length(keys) > 1 ? glm::normalize(keys) : keys;
    else if (joystick_.held()) in.move = joystick_.value();
    else if (!navigating()) in.move = pads_.stick();  // while it moves the focus the stick does not walk
    in.run = shift_ > 0 || pads_.run();
    return in;
}

glm::vec2 InputMapper::look_turn() const {
    glm::vec2 turn = pads_.look_stick() * kStickTurn;
    float width = UiService::current_screen_size().x;
    // Screen y runs down; dragging up looks up.
    if (width > 0) turn += glm::vec2(look_drag_.x, -look_drag_.y) / width;
    return turn;
}

void InputMapper::end_frame() {
    const double now = engine_.time().real_time();
    key_turn_.advance(static_cast<float>(now - last_end_frame_));
    last_end_frame_ = now;
    refresh_focus();  // a panel may have come or gone
    if (controls_) {
        controls_->hold(held());
        controls_->look(look_turn());
    }
    look_drag_ = {0, 0};
}

void InputMapper::release_all() {
    forward_ = backward_ = left_ = right_ = false;
    key_turn_.release();
    shift_ = 0;
    joystick_.cancel();
    pads_.release_all();
    pressed_.clear();
    look_pointer_.reset();
    look_drag_ = {0, 0};
}

}  // namespace bt::frontend
