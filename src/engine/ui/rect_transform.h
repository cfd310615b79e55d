// RectTransform: where a UI object sits inside its parent's rect. It lives on the same game
// object as the image, text or button it places; that object's parent is another UI object
// or a canvas.
//
// Layout space is in the canvas's reference units with y up, like a designer's sheet: anchor
// (0, 0) is the parent's bottom-left corner, (1, 1) its top-right, and a positive anchored y
// moves up. The anchors mark a box in the parent; the pivot (0..1 of this rect) is placed at
// the point of that box given by the pivot, offset by anchored_position; the size is the
// anchor box's size plus size_delta. So with equal anchors size_delta is the size, and with
// stretched anchors it is how much larger than the anchor box the rect is.
//
// The Transform's local scale (x, y) scales the rect and everything below it about its
// pivot, so scale animations are drawn and hit where they appear; rotation is not used.
//
// screen_rect() maps the rect through the parent chain to the canvas and then to screen
// pixels (origin top-left, y down; see UiService).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/ui_rect.h"

namespace bt {

class Canvas;
class GameObject;

class RectTransform : public Component {
    BT_COMPONENT(RectTransform, Component)
public:
    glm::vec2 anchor_min{0.5f};
    glm::vec2 anchor_max{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec3 anchored_position3{0.0f};  // z is kept for the renderer's depth; layout uses x, y
    glm::vec2 size_delta{100.0f};

    glm::vec2 anchored_position() const { return {anchored_position3.x, anchored_position3.y}; }
    void set_anchored_position(glm::vec2 p) { anchored_position3 = glm::vec3(p, anchored_position3.z); }

    // In the parent rect's layout space: origin at the parent rect's bottom-left corner.
    // On a canvas's own object this is the canvas rect.
    UiRect rect() const;
    // This rect laid out in a parent of the given size (what rect() uses).
    UiRect rect_in(glm::vec2 parent_size) const;
    UiRect screen_rect() const;

    // The canvas this object is laid out on (null when there is none above it).
    Canvas* canvas() const;

private:
    struct Chain;
    Chain chain() const;

    mutable bool warned_ = false;  // a broken parent chain is reported once
};

}  // namespace bt
