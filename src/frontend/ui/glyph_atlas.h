// GlyphAtlas: the UI's one texture source, kept on the CPU and uploaded by the renderer: pages
// of luminance+alpha pixels holding the procedural icons and every glyph drawn so far, one set
// of glyphs per font and pixel size, rasterized the first time it is drawn. Regions are packed
// on shelves with a blank pixel around each so filtering never bleeds into a neighbour.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace bt::frontend {

class FontFace;

struct AtlasRegion {
    int page = -1;
    int x = 0, y = 0, width = 0, height = 0;  // pixels within the page
    glm::vec2 uv0{0.0f}, uv1{0.0f};           // top-left and bottom-right
};

struct AtlasGlyph {
    AtlasRegion region;              // page -1: nothing to draw (a blank, or no room)
    int x_offset = 0, y_offset = 0;  // bitmap top-left from the pen, pixels at the raster size
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 8;

    struct Page {
        std::vector<unsigned char> pixels;  // kPageSize^2 * 2: luminance, alpha
        int dirty_top = 0, dirty_bottom = 0;  // rows [top, bottom) changed since the upload
        int shelf_y = 1, shelf_height = 0, cursor_x = 1;
    };

    // Packs a bitmap of (luminance, alpha) pixel pairs, row by row; nothing when it cannot fit.
    std::optional<AtlasRegion> add(int width, int height, const unsigned char* lum_alpha);

    // The glyph of `face` (identified by `face_id`) at `px` pixels per em, packed on first use.
    const AtlasGlyph& glyph(const FontFace& face, int face_id, int glyph, int px);

    int page_count() const { return static_cast<int>(pages_.size()); }
    const Page& page(int i) const { return pages_[static_cast<std::size_t>(i)]; }
    void mark_uploaded(int i);

private:
    std::optional<AtlasRegion> place(Page& page, int index, int width, int height);

    std::vector<Page> pages_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    bool warned_full_ = false;
};

}  // namespace bt::frontend
