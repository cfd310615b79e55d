/*
 * Builds one frame of UI triangles in a QuadBatch. build walks the objects in draw order,
 * add_object works out each one's pixel rect, scale and tint, and add_image and add_text append
 * the boxes, icons and glyphs in the order they are to be painted. Icons go into the atlas at
 * construction, but glyphs are requested while texts are added, so the atlas has to be uploaded
 * after build. Fonts come from load_fonts; until one is loaded, texts are skipped. Odd input is
 * logged once and remembered, since this runs every frame.
 */
#include "frontend/ui/ui_batcher.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "frontend/ui/fill_geometry.h"
#include "frontend/ui/sprite_icons.h"
#include "frontend/ui/text_layout.h"

namespace bt::frontend {

namespace {

constexpr int kHeadingSize = 40;  // default-font texts this large (reference units) are bold
// Larger texts are stretched from this size: 300 px is drawn from a 200 px raster at ratio 1.5.
constexpr int kMaxRasterPx = 200;

// A full fill in the rect's unit space, made once and shared by unfilled images and the focus
// ring. It is static because add_image keeps a pointer to it.
const std::vector<glm::vec2>& whole_rect() {
    static const std::vector<glm::vec2> tris = fill_triangles(FillMethod::Horizontal, 0, true, 1.0f);
    return tris;
}

std::string lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes beyond ASCII can be where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

UiBatcher::UiBatcher() {
    // Starts at 1 because 0 is SpriteIcon::None, which has no picture. An icon the atlas does not
    // take keeps its default region.
    for (int i = 1; i < static_cast<int>(icons_.size()); ++i) {
        const std::vector<unsigned char> pixels = paint_icon(static_cast<SpriteIcon>(i), kIconSize);
        if (auto r = atlas_.add(kIconSize, kIconSize, pixels.data())) icons_[static_cast<std::size_t>(i)] = *r;
    }
}

bool UiBatcher::load_fonts(const std::string& dir) {
    std::string error;
    if (!regular_.load(dir + "/DejaVuSans.ttf", error)) log("UI: ", error, "; texts in the regular font are not drawn");
    // The regular font has to be tried first, as this message depends on whether it loaded. A
    // failure of one font does not stop the other from being tried.
    if (!bold_.load(dir + "/DejaVuSans-Bold.ttf", error))
        log("UI: ", error, regular_.loaded() ? "; bold texts use the regular font" : "; bold texts are not drawn");
    return has_font();
}

// Each weight stands in for the other. With neither loaded the result is an unloaded face, so
// callers must check loaded() as face_for does.
const FontFace& UiBatcher::font(bool bold) const {
    if (bold) return bold_.loaded() ? bold_ : regular_;
    return regular_.loaded() ? regular_ : bold_;
}

// Chooses the weight from the font's name, or from the size when no name is given. face_id is
// written only when a face is returned.
const FontFace* UiBatcher::face_for(const Text& text, int& face_id) {
    bool bold = false;
    if (text.font.empty()) {
        bold = text.font_size >= kHeadingSize;
    } else {
        const std::string name = lower(text.font);
        bold = name.find("bold") != std::string::npos;
        // The insert stands last so that only odd names are recorded, and its result is true just
        // the first time, which keeps the log to one line per name. A name with "bold" in it is
        // accepted without a warning.
        if (!bold && name.find("sans") == std::string::npos && name.find("regular") == std::string::npos &&
            warned_.insert("font " + text.font).second)
            log("UI: font \"", text.font, "\" (text on ", text.game_object().name(), ") is not one of ours; drawn in DejaVu Sans");
    }
    const FontFace& face = font(bold);
    if (!face.loaded()) {
        if (!warned_no_font_) {
            warned_no_font_ = true;
            log("UI: no font is loaded; texts are not drawn");
        }
        return nullptr;
    }
    // Compares the face really used, not the weight asked for: a bold text that fell back to the
    // regular face gets id 0 and shares the regular glyphs.
    face_id = &face == &bold_ ? 1 : 0;
    return &face;
}

void UiBatcher::build(Engine& engine, glm::ivec2 viewport, QuadBatch& out) {
    // Cleared before the early return, so a missing service leaves an empty batch and not the last
    // frame's triangles.
    out.clear();
    const UiService* ui = engine.service<UiService>();
    if (!ui) {
        if (!warned_no_service_) {
            warned_no_service_ = true;
            log("UI: the engine has no UI service; no UI is drawn");
        }
        return;
    }
    const glm::vec2 screen = ui->screen_size();
    const glm::vec2 k = glm::vec2(viewport) / screen;  // 1 when the window keeps the UI's screen size
    for (GameObject* object : ui->objects_in_draw_order()) add_object(*object, k, out);
    if (ui->focus().shown())
        if (const Button* focused = ui->focus().focused()) add_focus_ring(*focused, k, out);
}

void UiBatcher::add_focus_ring(const Button& button, glm::vec2 k, QuadBatch& out) {
    constexpr float kGap = 6.0f;  // reference units between the button and the ring
    const RectTransform* rt = button.game_object().get_component<RectTransform>();
    if (!rt) return;
    const Canvas* canvas = rt->canvas();
    // Canvas scale times the mean of the two window ratios: scale 2 with k of 1.5 on both axes
    // gives 3 pixels per unit and a gap of 18. The transform's own scale is left out, so the gap
    // and rim keep their width when the button is scaled.
    const float units = (canvas ? canvas->scale_factor() : 1.0f) * 0.5f * (k.x + k.y);
    UiRect rect = rt->screen_rect();
    // The corner moves out by one gap and the size grows by two, which leaves the same margin on
    // all sides: at 1 pixel per unit, 100x40 becomes 112x52.
    rect.min = rect.min * k - glm::vec2(kGap * units);
    rect.size = rect.size * k + glm::vec2(2 * kGap * units);
    SpriteStyle ring;
    ring.radius = 14.0f;
    ring.rim = 5.0f;
    ring.fill_alpha = 0.12f;  // a faint glow over the button, the rim solid
    add_box(whole_rect(), rect, ring, units, {1.0f, 0.82f, 0.12f, 1.0f}, out);
}

void UiBatcher::add_object(GameObject& object, glm::vec2 k, QuadBatch& out) {
    const RectTransform* rt = object.get_component<RectTransform>();
    if (!rt) return;
    const float group_alpha = CanvasGroup::effective_alpha(object);
    // A fully faded object stops here, before any of its components are looked up.
    if (group_alpha <= 0.0f) return;
    UiRect rect = rt->screen_rect();
    rect.min *= k;
    rect.size *= k;

    // Pixels per reference unit, with the transform scales above and on the object.
    const Canvas* canvas = rt->canvas();
    const float factor = (canvas ? canvas->scale_factor() : 1.0f) * 0.5f * (k.x + k.y);
    // Dividing the size on screen by the size without transform scales recovers that scale: 100
    // units at factor 2 should be 200 pixels, so 300 on screen means 1.5, and units becomes 3. An
    // axis of almost no length keeps 1 to avoid dividing by zero.
    const glm::vec2 unscaled = rt->rect().size * factor;
    glm::vec2 s(1.0f);
    for (int a = 0; a < 2; ++a)
        if (std::abs(unscaled[a]) > 1e-4f) s[a] = rect.size[a] / unscaled[a];
    // Corner radii and font sizes need a single number, so an uneven scale is averaged.
    const float object_scale = 0.5f * (s.x + s.y);
    const float units = factor * object_scale;

    // The group's alpha travels in the tint for images. Texts are given group_alpha alone, so the
    // disabled tint does not reach them.
    glm::vec4 tint(1.0f, 1.0f, 1.0f, group_alpha);
    for (const Button* b : object.get_components<Button>())
        if (b->enabled() && !b->clickable()) tint *= kDisabledTint;
    for (const Image* image : object.get_components<Image>())
        if (image->enabled()) add_image(*image, rect, units, tint, out);
    // The tolerance keeps rounding noise in the division from switching steady text to the
    // stretched, unsnapped path.
    const bool scaled = std::abs(object_scale - 1.0f) > 1e-3f;
    for (const Text* text : object.get_components<Text>())
        if (text->enabled()) add_text(*text, rect, static_cast<float>(text->font_size) * units, scaled, group_alpha, out);
}

void UiBatcher::add_image(const Image& image, const UiRect& rect, float units, glm::vec4 tint, QuadBatch& out) {
    const glm::vec4 color = image.color * tint;
    // Also turns away empty and negative rects, which add_icon relies on when it divides by the
    // size.
    if (color.a <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
    const SpriteStyle style = sprite_style(image.sprite);
    // Declared at this level because tris may point to it until both the box and the icon are
    // added.
    std::vector<glm::vec2> filled;
    const std::vector<glm::vec2>* tris = &whole_rect();
    if (image.image_type == ImageType::Filled) {
        // The "origin " prefix keeps these keys apart from the font names in the same set; objects
        // that share a name share one warning.
        const int origins = fill_origin_count(image.fill_method);
        if ((image.fill_origin < 0 || image.fill_origin >= origins) &&
            warned_.insert("origin " + image.game_object().name()).second)
            log("UI: image ", image.game_object().name(), " has fill origin ", image.fill_origin, " (0..", origins - 1,
                " for its fill method); filled from origin 0");
        filled = fill_triangles(image.fill_method, image.fill_origin, image.fill_clockwise, image.fill_amount());
        tris = &filled;
    }
    if (tris->empty()) return;
    // The box goes in before the icon, so the picture lies over it.
    if (style.box) add_box(*tris, rect, style, units, color, out);
    if (style.icon != SpriteIcon::None) add_icon(*tris, rect, style, color, image.rotation, out);
}

void UiBatcher::add_box(const std::vector<glm::vec2>& tris, const UiRect& rect, const SpriteStyle& style, float units,
                        glm::vec4 color, QuadBatch& out) {
    // Each vertex carries the whole box's half size, radius and rim together with its own offset
    // from the centre, and the fragment shader finds the outline from these at each pixel. A
    // partial fill therefore cuts the box straight and does not round the cut.
    const glm::vec2 half = rect.size * 0.5f;
    const glm::vec2 centre = rect.center();
    const float shortest = std::min(half.x, half.y);
    // No corner can exceed half the shorter side: 16 units at 2 pixels each want 32, but a box 40
    // high allows 20, which makes round ends.
    const float radius = style.radius < 0.0f ? shortest : std::min(style.radius * units, shortest);
    const float rim = std::min(style.rim * units, shortest);
    UiVertex v[3];
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        for (int c = 0; c < 3; ++c) {
            UiVertex& x = v[c];
            x.pos = unit_to_screen(rect, tris[i + static_cast<std::size_t>(c)]);
            // Boxes sample no texture, so uv.x is free to carry the shade: 0.1 makes the top edge
            // 1.1 times as bright and the bottom 0.9.
            x.uv = {style.shade, 0.0f};
            x.local = x.pos - centre;
            x.half = half;
            x.style = {radius, rim, style.rim_lum, style.fill_alpha};
            x.color = color;
        }
        out.add_triangle(QuadBatch::kNoPage, v[0], v[1], v[2]);
    }
}

void UiBatcher::add_icon(const std::vector<glm::vec2>& tris, const UiRect& rect, const SpriteStyle& style,
                         glm::vec4 color, float rotation, QuadBatch& out) {
    const AtlasRegion& region = icons_[static_cast<std::size_t>(style.icon)];
    if (region.page < 0) return;
    // The icon's square, centred, in the rect's unit space.
    const float side = style.icon_size * std::min(rect.size.x, rect.size.y);
    // For a 200x100 rect and icon_size 0.6 the side is 60, the extent (0.3, 0.6), and the square
    // runs from (0.35, 0.2) to (0.65, 0.8).
    const glm::vec2 extent = glm::vec2(side) / rect.size;
    const glm::vec2 lo = glm::vec2(0.5f) - extent * 0.5f, hi = glm::vec2(0.5f) + extent * 0.5f;
    // Cutting the fill's triangles to the square makes a partly filled image show just that part
    // of its icon.
    const std::vector<glm::vec2> clipped = clip_triangles(tris, lo, hi);
    const glm::vec4 tinted(glm::vec3(color) * style.icon_lum, color.a);
    // A turned icon samples its square turned back; the icons keep clear of their corners, so
    // what turns in from outside is held to the square's transparent edge.
    const float turn = std::isfinite(rotation) ? glm::radians(rotation) : 0.0f;
    // An angle that is not finite has become 0 by now, since a NaN would spread into the texture
    // coordinates.
    const float cs = std::cos(turn), sn = std::sin(turn);
    UiVertex v[3];
    for (std::size_t i = 0; i + 2 < clipped.size(); i += 3) {
        for (int c = 0; c < 3; ++c) {
            const glm::vec2 u = clipped[i + static_cast<std::size_t>(c)];
            glm::vec2 t = (u - lo) / extent - glm::vec2(0.5f);  // about the icon's centre, y up
            // Turning the sample point counter-clockwise turns the picture clockwise: at 90
            // degrees the top (0, 0.5) reads from (-0.5, 0), the picture's left edge.
            t = glm::clamp(glm::vec2(t.x * cs - t.y * sn, t.x * sn + t.y * cs) + glm::vec2(0.5f), 0.0f, 1.0f);
            UiVertex& x = v[c];
            x.pos = unit_to_screen(rect, u);
            // t runs upwards and atlas rows run down, hence 1 - t.y: the icon's top edge takes
            // uv0.y.
            x.uv = {region.uv0.x + t.x * (region.uv1.x - region.uv0.x), region.uv0.y + (1.0f - t.y) * (region.uv1.y - region.uv0.y)};
            x.style = {UiVertex::kTextured, 0.0f, 1.0f, 1.0f};
            x.color = tinted;
        }
        out.add_triangle(region.page, v[0], v[1], v[2]);
    }
}

void UiBatcher::add_text(const Text& text, const UiRect& rect, float px, bool scaled, float alpha, QuadBatch& out) {
    // Written as a negated comparison so that a NaN size is turned away as well.
    if (text.text.empty() || !(px >= 1.0f)) return;
    glm::vec4 color = text.color;
    color.a *= alpha;
    if (color.a <= 0.0f) return;
    int face_id = 0;
    const FontFace* face = face_for(text, face_id);
    // Scaled text goes to the nearest multiple of 4, at least 4: 37 px uses raster 36 at ratio
    // 37/36. Steady text of 37.4 px is rastered at 37.
    if (!face) return;
    // Scaled texts (pop-ins, pulses) reuse a few coarse raster sizes instead of one per frame.
    int raster = scaled ? std::max(4, static_cast<int>(std::lround(px / 4.0f)) * 4) : static_cast<int>(std::lround(px));
    raster = std::clamp(raster, 1, kMaxRasterPx);
    // Steady text is drawn at the whole raster size, so its ratio is 1 and it can snap to pixels;
    // scaled or capped text keeps its exact size and is stretched.
    const float draw_px = scaled || raster == kMaxRasterPx ? px : static_cast<float>(raster);
    const float ratio = draw_px / static_cast<float>(raster);
    const bool snap = !scaled && ratio == 1.0f;
    const TextLayout layout = layout_text(*face, draw_px, text.text, rect, text.alignment, snap);
    for (const PlacedGlyph& g : layout.glyphs) {
        const AtlasGlyph& ag = atlas_.glyph(*face, face_id, g.glyph, raster);
        // Skipping a glyph without a picture moves no other, because the layout has already fixed
        // each pen.
        if (ag.region.page < 0) continue;
        // Offsets and region sizes are in raster pixels and need the ratio; the pen is already at
        // the drawn size.
        const glm::vec2 p0 = g.pen + glm::vec2(static_cast<float>(ag.x_offset), static_cast<float>(ag.y_offset)) * ratio;
        const glm::vec2 p1 = p0 + glm::vec2(static_cast<float>(ag.region.width), static_cast<float>(ag.region.height)) * ratio;
        UiVertex a, b, c, d;
        for (UiVertex* x : {&a, &b, &c, &d}) {
            x->style = {UiVertex::kTextured, 0.0f, 1.0f, 1.0f};
            x->color = color;
        }
        // Corners go round from top left to top right, bottom right and bottom left, with y down
        // as in the layout.
        a.pos = p0;
        a.uv = ag.region.uv0;
        b.pos = {p1.x, p0.y};
        b.uv = {ag.region.uv1.x, ag.region.uv0.y};
        c.pos = p1;
        c.uv = ag.region.uv1;
        d.pos = {p0.x, p1.y};
        d.uv = {ag.region.uv0.x, ag.region.uv1.y};
        out.add_quad(ag.region.page, a, b, c, d);
    }
}

}  // namespace bt::frontend
