// Layout helpers the game scenes' HUDs and panels share, over Ui.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "scenes/builder/ui_builder.h"

namespace bt::build {

// A text element placed like Ui::at.
Ui label(const Ui& parent, std::string name, std::string text, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
         int font_size = 28);

// A button placed like Ui::at with a centred "Label" child, calling `operation` on `target` when clicked.
Ui labelled_button(const Ui& parent, std::string name, std::string text, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, Component& target, std::string_view operation);

// A game panel's window, placed in the space left of the medium rectangle advert that the
// panels show at the screen's bottom right (300x250 on a screen 480 units tall), centred in
// that space from 4:3 to 21:9. Windows up to kBesideAdvertWidth wide keep a margin on both
// sides at 4:3, where the space is narrowest; up to 540 tall they fit at 21:9 under a top banner.
// `raise` lifts the window's middle above the screen's (a window of height h keeps to the
// screen while raise <= (480 - h) / 2).
constexpr float kBesideAdvertWidth = 540;
Ui& beside_advert(Ui& window, glm::vec2 size, float raise = 0);

}  // namespace bt::build
