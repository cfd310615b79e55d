/*
 * Turns keys and pad buttons into clicks on UI buttons that are looked up by object name at the
 * moment of the press. An input maps to a Shortcut, the Shortcut to an ordered list of names, and
 * the first clickable match is clicked. No state is kept between calls, so buttons may come and go
 * freely.
 */
#include "frontend/input/button_shortcuts.h"

#include <array>

#include <SDL2/SDL.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace bt::frontend {

namespace {
// The order matters: the resume button is tried first, and pause() splits this list after its
// first entry.
constexpr std::array<std::string_view, 2> kPause{"Resume_Button", "Pause_Button"};
constexpr std::array<std::string_view, 1> kTongue{"Tounge_Button"};
constexpr std::array<std::string_view, 1> kJumpPad{"Jump_Pad_Button"};
// One camera button shows at a time; pressing it moves on to the next follow point. The
// quest HUD and the town name their buttons differently.
constexpr std::array<std::string_view, 6> kCamera{"l_CamButton", "r_CamButton", "m_CamButton",
                                                  "L_CamButton", "R_CamButton", "M_CamButton"};
constexpr std::array<std::string_view, 2> kConfirm{"Next_Button", "Ok_Button"};
}  // namespace

std::optional<Shortcut> ButtonShortcuts::for_key(int sdl_scancode) {
    switch (sdl_scancode) {
        case SDL_SCANCODE_P: return Shortcut::Pause;
        case SDL_SCANCODE_Q: return Shortcut::Tongue;
        case SDL_SCANCODE_J: return Shortcut::JumpPad;
        case SDL_SCANCODE_C: return Shortcut::Camera;
        // Both Enter keys confirm.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Shortcut::Confirm;
        default: return std::nullopt;
    }
}

std::optional<Shortcut> ButtonShortcuts::for_pad_button(int sdl_controller_button) {
    switch (sdl_controller_button) {
        case SDL_CONTROLLER_BUTTON_START: return Shortcut::Pause;
        case SDL_CONTROLLER_BUTTON_Y: return Shortcut::Tongue;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Shortcut::JumpPad;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Shortcut::Camera;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Shortcut::Confirm;
        default: return std::nullopt;
    }
}

// The spans point at constants with static storage, so callers may keep them.
std::span<const std::string_view> ButtonShortcuts::button_names(Shortcut shortcut) {
    switch (shortcut) {
        case Shortcut::Pause: return kPause;
        case Shortcut::Tongue: return kTongue;
        case Shortcut::JumpPad: return kJumpPad;
        case Shortcut::Camera: return kCamera;
        case Shortcut::Confirm: return kConfirm;
    }
    // Reached only by a value outside the enum; the empty list then matches no button.
    return {};
}

namespace {
Button* first_clickable(Engine& engine, std::span<const std::string_view> names) {
    const std::vector<Component*> buttons = engine.find_components(Button::static_type(), false);
    // Names are the outer loop, so list order outranks the order of the components: with
    // Next_Button and Ok_Button both clickable, Next_Button wins.
    for (std::string_view name : names) {
        for (Component* c : buttons) {
            auto* button = static_cast<Button*>(c);
            if (button->game_object().name() == name && button->clickable()) return button;
        }
    }
    return nullptr;
}

bool press_first(Engine& engine, std::span<const std::string_view> names) {
    Button* button = first_clickable(engine, names);
    // False both when no button qualifies and when the click itself reports false.
    return button && button->click();
}
}  // namespace

bool ButtonShortcuts::press(Engine& engine, Shortcut shortcut) { return press_first(engine, button_names(shortcut)); }

bool ButtonShortcuts::pause(Engine& engine) {
    // With the pause panel up the pause button may still be clickable under it.
    if (first_clickable(engine, std::span(kPause).first(1))) return false;
    // Skips Resume_Button and leaves only Pause_Button, so this call can never resume the game.
    return press_first(engine, std::span(kPause).subspan(1));
}

}  // namespace bt::frontend
