// AdCanvas: the triangles of one frame of adverts, in draw order, without touching GL: flat
// rectangles, rounded rectangles, circles, thick lines and text (DejaVu, glyphs packed in its
// own atlas). Cut into draw calls only where the atlas page changes; flat triangles ride
// along in any call.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "frontend/ui/font_face.h"
#include "frontend/ui/glyph_atlas.h"

namespace bt::frontend {

struct AdVertex {
    glm::vec2 pos{0.0f};    // screen pixels, origin top-left, y down
    glm::vec2 uv{0.0f};     // atlas coordinates (textured only)
    glm::vec4 color{1.0f};  // straight alpha
    float textured = 0;     // 1: the atlas gives luminance and alpha
};

struct AdDrawCall {
    int page = -1;  // atlas page to bind (-1: the call samples nothing)
    std::size_t first = 0;
    std::size_t count = 0;
};

class AdCanvas {
public:
    AdCanvas();

    // DejaVuSans.ttf and DejaVuSans-Bold.ttf from `dir`; false (texts are skipped) when neither loads.
    bool load_fonts(const std::string& dir);
    bool has_font() const { return regular_.loaded() || bold_.loaded(); }

    void clear();
    void rect(const UiRect& r, glm::vec4 color);
    void round_rect(const UiRect& r, float radius, glm::vec4 color);
    void circle(glm::vec2 centre, float radius, glm::vec4 color);
    void line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color);
    // One text set into `r` at `px` pixels per em, wrapped between words to its width, and
    // shrunk where it would not fit (see AdTextFit); left out where even the smallest size overflows.
    void text(std::string_view utf8, const UiRect& r, float px, bool bold, glm::vec4 color,
              TextAlignment alignment = TextAlignment::MiddleLeft);

    const std::vector<AdVertex>& vertices() const { return vertices_; }
    const std::vector<AdDrawCall>& draw_calls() const { return calls_; }
    GlyphAtlas& atlas() { return atlas_; }

private:
    void triangle(int page, const AdVertex& a, const AdVertex& b, const AdVertex& c);
    void fan(glm::vec2 centre, glm::vec2 radius, float from, float to, int steps, glm::vec4 color);

    FontFace regular_, bold_;
    GlyphAtlas atlas_;
    std::vector<AdVertex> vertices_;
    std::vector<AdDrawCall> calls_;
};

}  // namespace bt::frontend
