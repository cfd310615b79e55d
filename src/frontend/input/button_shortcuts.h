// ButtonShortcuts: keys and pad buttons that press the game's on-screen buttons, found by
// their object names, so a desktop player or a pad never has to reach for the mouse:
//
//   P / pad Start        pause, or resume when the pause panel is up
//   Q / pad Y            the tongue button (pick up, drop)
//   J / pad D-pad up     the jump pad's button
//   C / pad D-pad right  the next camera follow point (left, right, back)
//   Enter / D-pad down   the panel's Next or OK button
//
// A shortcut presses the first button of its list that can be clicked now (active in the
// hierarchy and interactable), as a click on it would; nothing clickable, nothing happens.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace bt {
class Engine;
}

namespace bt::frontend {

enum class Shortcut { Pause, Tongue, JumpPad, Camera, Confirm };

class ButtonShortcuts {
public:
    // The shortcut of a key (an SDL scancode: where the key sits, like the movement keys) or
    // of an SDL game-controller button, if any.
    static std::optional<Shortcut> for_key(int sdl_scancode);
    static std::optional<Shortcut> for_pad_button(int sdl_controller_button);

    // The button object names a shortcut tries, in order.
    static std::span<const std::string_view> button_names(Shortcut shortcut);

    // Clicks the first clickable button named for `shortcut`; true when one was clicked.
    static bool press(Engine& engine, Shortcut shortcut);
    // The pause button alone, never the pause panel's resume, and nothing while the panel is
    // up: for when the player has gone away or turned the phone upright and the game must wait
    // for them. True when it paused.
    static bool pause(Engine& engine);
};

}  // namespace bt::frontend
