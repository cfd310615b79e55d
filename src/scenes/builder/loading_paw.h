// The loading overlays' sign of life: a paw that keeps pulsing (on real time, so it moves
// whatever the time scale), so a wait of a few seconds never looks like a hang.
#pragma once

#include <glm/vec2.hpp>

#include "scenes/builder/ui_builder.h"

namespace bt::build {

Ui loading_paw(const Ui& overlay, glm::vec2 anchor, glm::vec2 position);

}  // namespace bt::build
