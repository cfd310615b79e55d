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

}  // namespace bt::build
