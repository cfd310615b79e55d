// UiRect: an axis-aligned rectangle of the UI model, a corner and a size. In layout space the
// corner is the bottom-left one (y up); in screen space it is the top-left one (y down).
#pragma once

#include <glm/vec2.hpp>

namespace bt {

struct UiRect {
    glm::vec2 min{0.0f};   // the corner nearest the origin of its space
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    // Edges at min are inside, edges at max outside, so two rects that share an edge never
    // both hold a point on it.
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace bt
