// UiVertex: one corner of the UI's triangles. Every UI triangle goes through one shader: either
// it samples the atlas (glyphs, icons: luminance and alpha) or it shades a rounded box from its
// distance field, so images and texts share a draw call.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace bt::frontend {

struct UiVertex {
    glm::vec2 pos{0.0f};    // screen pixels, origin top-left, y down
    glm::vec2 uv{0.0f};     // atlas coordinates; for boxes uv.x is the top-to-bottom shading
    glm::vec2 local{0.0f};  // pixels from the centre of the box (boxes only)
    glm::vec2 half{0.0f};   // half the box's size in pixels (boxes only)
    // Boxes: corner radius px, rim width px, rim luminance, interior alpha. A negative radius
    // marks an atlas-sampled triangle.
    glm::vec4 style{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec4 color{1.0f};  // straight (not premultiplied) alpha

    static constexpr float kTextured = -1.0f;
    bool textured() const { return style.x < 0.0f; }
};

}  // namespace bt::frontend
