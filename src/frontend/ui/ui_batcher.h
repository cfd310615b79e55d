// UiBatcher: turns the engine's UI into one frame of triangles, without touching GL: every
// active canvas in the UI service's draw order, each object's images (as styled boxes, fills
// clipped to their rects, icons from the atlas) and then its texts, faded by the canvas groups.
// It owns the fonts and the atlas the renderer uploads. Buttons that cannot be clicked are
// drawn dimmed.
#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/ui_rect.h"
#include "frontend/ui/font_face.h"
#include "frontend/ui/glyph_atlas.h"
#include "frontend/ui/quad_batch.h"
#include "frontend/ui/sprite_style.h"

namespace bt {
class Button;
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace bt

namespace bt::frontend {

class UiBatcher {
public:
    static constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu";
    static constexpr glm::vec4 kDisabledTint{0.7f, 0.7f, 0.7f, 1.0f};  // greyed, still opaque
    static constexpr int kIconSize = 128;

    UiBatcher();

    // Loads DejaVuSans.ttf and DejaVuSans-Bold.ttf from `dir`; a missing font is logged and its
    // texts are not drawn (the bold one falls back to the regular one). True when a font loaded.
    bool load_fonts(const std::string& dir = kFontDir);
    bool has_font() const { return regular_.loaded() || bold_.loaded(); }
    const FontFace& font(bool bold) const;

    // Every canvas of the running engine's UI into `out`, for a viewport of `viewport` pixels.
    void build(Engine& engine, glm::ivec2 viewport, QuadBatch& out);

    // One image over a screen rect; `units` is pixels per reference unit, `tint` multiplies
    // the image's colour (alpha included: pass the canvas groups' alpha in it).
    void add_image(const Image& image, const UiRect& rect, float units, glm::vec4 tint, QuadBatch& out);
    // One text in a screen rect at `px` pixels per em; `scaled` when an animation scales it
    // (it is then rasterized at a coarser size and stretched, and not pixel-snapped).
    void add_text(const Text& text, const UiRect& rect, float px, bool scaled, float alpha, QuadBatch& out);

    GlyphAtlas& atlas() { return atlas_; }

private:
    void add_object(GameObject& object, glm::vec2 pixels_per_screen, QuadBatch& out);
    // The ring round the button with the keyboard's and controller's focus, over everything.
    void add_focus_ring(const Button& button, glm::vec2 pixels_per_screen, QuadBatch& out);
    void add_box(const std::vector<glm::vec2>& tris, const UiRect& rect, const SpriteStyle& style, float units,
                 glm::vec4 color, QuadBatch& out);
    // `rotation`: degrees clockwise on screen (Image::rotation).
    void add_icon(const std::vector<glm::vec2>& tris, const UiRect& rect, const SpriteStyle& style, glm::vec4 color,
                  float rotation, QuadBatch& out);
    const FontFace* face_for(const Text& text, int& face_id);

    FontFace regular_, bold_;
    GlyphAtlas atlas_;
    std::array<AtlasRegion, kSpriteIconCount> icons_{};  // by SpriteIcon
    bool warned_no_service_ = false;
    bool warned_no_font_ = false;
    std::set<std::string> warned_;        // one line per odd font name or fill origin
};

}  // namespace bt::frontend
