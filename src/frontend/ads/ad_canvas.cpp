/*
 * Turns advert shapes and texts into one growing vertex list, cut into draw calls by atlas page.
 * Every shape ends in triangle(), flat ones with page -1 and glyphs with their atlas page, and the
 * last vertex field tells the two apart (0 flat, 1 glyph). Vertices stay in the order of the
 * drawing calls, so backgrounds must be added before what lies on them. clear() starts a new list
 * but leaves fonts and atlas alone; text() draws nothing until a face is loaded.
 */
#include "frontend/ads/ad_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "frontend/ads/ad_text_fit.h"
#include "frontend/ui/text_layout.h"

namespace bt::frontend {
namespace {
constexpr int kRegularFace = 100;  // face ids of this atlas (its own, apart from the UI's)
constexpr int kBoldFace = 101;
// Larger requests are fitted as if they had asked for this size, so a text asked for at 300 is set
// at 160 or less.
constexpr int kMaxRasterPx = 160;
}  // namespace

AdCanvas::AdCanvas() = default;

bool AdCanvas::load_fonts(const std::string& dir) {
    std::string why;
    if (!regular_.load(dir + "/DejaVuSans.ttf", why)) log("Ads: ", why, "; plain advert texts are not drawn");
    if (!bold_.load(dir + "/DejaVuSans-Bold.ttf", why)) log("Ads: ", why, "; bold advert texts use the plain font");
    return has_font();
}

void AdCanvas::clear() {
    vertices_.clear();
    calls_.clear();
}

void AdCanvas::triangle(int page, const AdVertex& a, const AdVertex& b, const AdVertex& c) {
    // A new call starts only when two real pages differ. A flat rect, a glyph of page 0, another
    // flat rect and a glyph of page 1 (6 vertices each) give two calls: page 0 with 18 vertices,
    // then page 1 starting at 18.
    if (calls_.empty() || (page >= 0 && calls_.back().page >= 0 && calls_.back().page != page)) {
        calls_.push_back({page, vertices_.size(), 0});
    } else if (page >= 0 && calls_.back().page < 0) {
        calls_.back().page = page;  // the flat triangles so far do not mind which page is bound
    }
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    calls_.back().count += 3;
}

void AdCanvas::rect(const UiRect& r, glm::vec4 color) {
    if (r.size.x <= 0 || r.size.y <= 0 || color.a <= 0) return;
    const AdVertex a{r.min, {}, color, 0}, b{{r.max().x, r.min.y}, {}, color, 0}, c{r.max(), {}, color, 0},
        d{{r.min.x, r.max().y}, {}, color, 0};
    triangle(-1, a, b, c);
    triangle(-1, a, c, d);
}

void AdCanvas::fan(glm::vec2 centre, glm::vec2 radius, float from, float to, int steps, glm::vec4 color) {
    for (int i = 0; i < steps; ++i) {
        const float a0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        // Computed by the same formula as the next step's a0, so neighbouring slices share their
        // edge point and leave no gap.
        const float a1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(steps);
        triangle(-1, {centre, {}, color, 0}, {centre + radius * glm::vec2(std::cos(a0), std::sin(a0)), {}, color, 0},
                 {centre + radius * glm::vec2(std::cos(a1), std::sin(a1)), {}, color, 0});
    }
}

void AdCanvas::round_rect(const UiRect& r, float radius, glm::vec4 color) {
    // At most half the shorter side: a radius of 30 on a 100x40 rect becomes 20. The two side bars
    // then have no height and rect() drops them.
    radius = std::clamp(radius, 0.0f, std::min(r.size.x, r.size.y) * 0.5f);
    if (radius < 1.0f) return rect(r, color);
    const float pi = std::numbers::pi_v<float>;
    const glm::vec2 lo = r.min + radius, hi = r.max() - radius;
    // The middle bar, side bars and corner fans meet without overlapping, so a translucent colour
    // is not blended twice.
    rect({{lo.x, r.min.y}, {hi.x - lo.x, r.size.y}}, color);
    rect({{r.min.x, lo.y}, {radius, hi.y - lo.y}}, color);
    rect({{hi.x, lo.y}, {radius, hi.y - lo.y}}, color);
    const glm::vec2 rr(radius);
    // Angle 0 points along +x and a quarter turn along +y, so pi to 1.5 pi fills the corner at
    // r.min; the others follow round.
    fan({lo.x, lo.y}, rr, pi, 1.5f * pi, 6, color);
    fan({hi.x, lo.y}, rr, 1.5f * pi, 2 * pi, 6, color);
    fan({hi.x, hi.y}, rr, 0, 0.5f * pi, 6, color);
    fan({lo.x, hi.y}, rr, 0.5f * pi, pi, 6, color);
}

void AdCanvas::circle(glm::vec2 centre, float radius, glm::vec4 color) {
    if (radius <= 0) return;
    // About one slice per pixel of radius, from 12 to 48.
    fan(centre, glm::vec2(radius), 0, 2 * std::numbers::pi_v<float>, std::clamp(static_cast<int>(radius), 12, 48), color);
}

void AdCanvas::line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color) {
    const glm::vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // The normal below divides by the length, so coinciding ends must leave here.
    if (len <= 0) return;
    // Half the width to each side: from (0, 0) to (10, 0) at width 4, n is (0, 2) and the quad
    // spans y -2 to 2. The ends are cut square at a and b.
    const glm::vec2 n = glm::vec2(-d.y, d.x) / len * (width * 0.5f);
    const AdVertex p{a + n, {}, color, 0}, q{b + n, {}, color, 0}, r{b - n, {}, color, 0}, s{a - n, {}, color, 0};
    triangle(-1, p, q, r);
    triangle(-1, p, r, s);
}

void AdCanvas::text(std::string_view utf8, const UiRect& r, float px, bool bold, glm::vec4 color, TextAlignment alignment) {
    // Bold text falls back to the regular face, and plain text to the bold one when only that is
    // loaded.
    const FontFace* face = bold && bold_.loaded() ? &bold_ : regular_.loaded() ? &regular_ : bold_.loaded() ? &bold_ : nullptr;
    // Written as a negation so that a NaN size is refused too.
    if (!face || utf8.empty() || !(px >= 1.0f) || color.a <= 0) return;
    const int face_id = face == &bold_ ? kBoldFace : kRegularFace;
    const FittedText fitted = AdTextFit::fit(*face, std::min(px, static_cast<float>(kMaxRasterPx)), utf8, r, alignment);
    const int raster = fitted.px;
    if (raster <= 0 || !fitted.fits) return;  // a text that cannot be set whole is left out
    const TextLayout& layout = fitted.layout;
    for (const PlacedGlyph& g : layout.glyphs) {
        // Rastered at the fitted size, not the requested one, so the bitmaps match the pen
        // positions of the layout.
        const AtlasGlyph& ag = atlas_.glyph(*face, face_id, g.glyph, raster);
        // A negative page means flat to triangle(), so a glyph without an atlas place is skipped;
        // the others keep their positions, which the layout has already set.
        if (ag.region.page < 0) continue;
        const glm::vec2 p0 = g.pen + glm::vec2(static_cast<float>(ag.x_offset), static_cast<float>(ag.y_offset));
        const glm::vec2 p1 = p0 + glm::vec2(static_cast<float>(ag.region.width), static_cast<float>(ag.region.height));
        const AdVertex a{p0, ag.region.uv0, color, 1}, b{{p1.x, p0.y}, {ag.region.uv1.x, ag.region.uv0.y}, color, 1},
            c{p1, ag.region.uv1, color, 1}, d{{p0.x, p1.y}, {ag.region.uv0.x, ag.region.uv1.y}, color, 1};
        triangle(ag.region.page, a, b, c);
        triangle(ag.region.page, a, c, d);
    }
}

}  // namespace bt::frontend
