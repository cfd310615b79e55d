// The quest panels' dimmed window, beside the medium rectangle advert the pause panel shows.
#include <glm/vec4.hpp>

#include "scenes/quest/quest_parts.h"

namespace bt::build::quest {

Ui window(const Ui& parent, std::string name, glm::vec2 size, Ui* panel_out, bool beside_ad) {
    Ui panel = parent.child(std::move(name));
    panel.fill().image("dim", {0.0f, 0.0f, 0.0f, 0.6f});
    Ui w = panel.child("Window");
    if (beside_ad) beside_advert(w, size);
    else w.at({0.5f, 0.5f}, {0, 0}, size);
    w.image("window", glm::vec4(1.0f));
    if (panel_out) *panel_out = panel;
    return w;
}

}  // namespace bt::build::quest
