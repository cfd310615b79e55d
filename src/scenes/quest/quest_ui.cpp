// The quest panels' dimmed window.
#include <glm/vec4.hpp>

#include "scenes/quest/quest_parts.h"

namespace bt::build::quest {

Ui window(const Ui& parent, std::string name, glm::vec2 size, Ui* panel_out) {
    Ui panel = parent.child(std::move(name));
    panel.fill().image("dim", {0.0f, 0.0f, 0.0f, 0.6f});
    Ui w = panel.child("Window");
    w.at({0.5f, 0.5f}, {0, 0}, size).image("window", glm::vec4(1.0f));
    // Callers hide the panel, not the returned window: the window is its child, so both vanish
    // together. A null `panel_out` is simply skipped.
    if (panel_out) *panel_out = panel;
    return w;
}

}  // namespace bt::build::quest
