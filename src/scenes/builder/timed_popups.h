// Timed popups the game scenes share: a popup that shows one of its pictures at random and
// hides itself, and a row of stars that pop in one after another on a results panel.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "scenes/builder/ui_builder.h"

namespace bt::build {

struct Picture {
    std::string sprite;
    glm::vec2 size;  // the picture's own size in reference units
};

// Puts an Auto_hide on `popup` (which carries an Image) choosing among `pictures`, and tells
// the UI service the pictures' sizes so the popup takes each one's own size.
void self_hiding_popup(GameObject& popup, const std::vector<Picture>& pictures);

// `count` stars centred at `position` below `parent`'s top edge, hidden until the parent is
// shown; then they pop in one by one, `first` seconds of real time after it opens and `step`
// apart, behind a pause too; each opening plays them in again.
void popping_stars(const Ui& parent, glm::vec2 position, int count, float first, float step);

}  // namespace bt::build
