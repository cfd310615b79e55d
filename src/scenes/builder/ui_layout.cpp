/*
 * Combines the Ui calls into ready-made labels and buttons. Each function returns the outer
 * element, so calls chained on a labelled button change the button and not its text.
 */
#include "scenes/builder/ui_layout.h"

#include <utility>

namespace bt::build {

Ui label(const Ui& parent, std::string name, std::string text, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
         int font_size) {
    Ui t = parent.child(std::move(name));
    t.at(anchor, position, size).text(std::move(text), font_size);
    return t;
}

Ui labelled_button(const Ui& parent, std::string name, std::string text, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, Component& target, std::string_view operation) {
    Ui b = parent.child(std::move(name));
    b.at(anchor, position, size).button(target, operation);
    // Only the label's handle is dropped here; its object stays under the button.
    b.child("Label").fill().text(std::move(text), 28);
    return b;
}

}  // namespace bt::build
