// Small layout helpers shared by the quest scene's HUD and panels.
#include <glm/vec4.hpp>

#include "scenes/quest/quest_parts.h"

namespace bt::build::quest {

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
    b.child("Label").fill().text(std::move(text), 28);
    return b;
}

Ui window(const Ui& parent, std::string name, glm::vec2 size, Ui* panel_out) {
    Ui panel = parent.child(std::move(name));
    panel.fill().image("dim", {0.0f, 0.0f, 0.0f, 0.6f});
    Ui w = panel.child("Window");
    w.at({0.5f, 0.5f}, {0, 0}, size).image("window", glm::vec4(1.0f));
    if (panel_out) *panel_out = panel;
    return w;
}

}  // namespace bt::build::quest
