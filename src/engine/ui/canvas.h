// Canvas: the root of a piece of UI. It lays its children out in reference units: the
// reference resolution (1280x720 by default) is scaled to the screen by a single factor,
//   factor = 2 ^ lerp(log2(screen.x / ref.x), log2(screen.y / ref.y), match_width_or_height)
// so match 0 keeps the width, 1 the height, and the default 0.5 weighs both evenly (a
// 1920x1080 screen gives 1.5; a 1080x1920 portrait phone also gives 1.5), and never below the
// UI service's min_unit_pixels (a phone's small, dense screen). The canvas's rect is
// always the whole screen divided by that factor, whatever lies above it in the hierarchy.
// sort_order places canvases: higher is drawn later, on top, and is hit first.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/ui_rect.h"

namespace bt {

class Canvas : public Component {
    BT_COMPONENT(Canvas, Component)
public:
    glm::vec2 reference_resolution{1280.0f, 720.0f};  // both sides positive, else the default is used (logged)
    float match_width_or_height = 0.5f;                // 0..1, clamped when used
    int sort_order = 0;

    glm::vec2 screen_size() const;   // the UI service's screen below its top inset (1280x720 without one, logged once)
    float scale_factor() const;
    glm::vec2 size() const;          // the canvas rect in reference units: screen / factor
    UiRect rect() const { return {glm::vec2(0.0f), size()}; }

private:
    mutable bool warned_service_ = false;
    mutable bool warned_reference_ = false;
};

}  // namespace bt
