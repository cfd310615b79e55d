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

Ui& beside_advert(Ui& window, glm::vec2 size, float raise) {
    // On a canvas scaled from 1280x720 (width and height weighed evenly) the free space's
    // middle moves from 294 units at 4:3 to 537 at 21:9 as the canvas widens from 1108 to
    // 1466: a point on a line through the canvas width.
    return window.at({0.6775f, 0.5f}, {-456.6f, raise}, size);
}

}  // namespace bt::build
