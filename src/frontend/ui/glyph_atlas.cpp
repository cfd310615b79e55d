/*
 * Packs bitmaps into fixed-size CPU pages and remembers where each glyph landed. A glyph request
 * looks in the map first; on a miss it rasterizes, widens coverage to luminance and alpha, and
 * hands the pixels to `add`. That tries the existing pages in order through `place`, opens a new
 * one while the limit allows, then copies the rows and widens the page's dirty range, which stays
 * until `mark_uploaded` empties it.
 */
#include "frontend/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "frontend/ui/font_face.h"

namespace bt::frontend {

std::optional<AtlasRegion> GlyphAtlas::place(Page& p, int index, int w, int h) {
    constexpr int pad = 1;
    // With 1024-pixel pages a fresh shelf starts at x = 1, so a width of 1022 just fits: 1 + 1022
    // + 1 = 1024.
    if (p.cursor_x + w + pad > kPageSize) {  // next shelf
        p.shelf_y += p.shelf_height + pad;
        p.shelf_height = 0;
        p.cursor_x = pad;
    }
    if (p.shelf_y + h + pad > kPageSize || w + 2 * pad > kPageSize) return std::nullopt;
    AtlasRegion r;
    r.page = index;
    r.x = p.cursor_x;
    r.y = p.shelf_y;
    r.width = w;
    r.height = h;
    const float inv = 1.0f / static_cast<float>(kPageSize);
    r.uv0 = glm::vec2(static_cast<float>(r.x), static_cast<float>(r.y)) * inv;
    r.uv1 = glm::vec2(static_cast<float>(r.x + w), static_cast<float>(r.y + h)) * inv;
    p.cursor_x += w + pad;
    p.shelf_height = std::max(p.shelf_height, h);
    return r;
}

std::optional<AtlasRegion> GlyphAtlas::add(int w, int h, const unsigned char* lum_alpha) {
    if (w <= 0 || h <= 0) return std::nullopt;
    std::optional<AtlasRegion> r;
    for (std::size_t i = 0; i < pages_.size() && !r; ++i) r = place(pages_[i], static_cast<int>(i), w, h);
    if (!r && static_cast<int>(pages_.size()) < kMaxPages) {
        Page p;
        p.pixels.assign(static_cast<std::size_t>(kPageSize) * kPageSize * 2, 0);
        // The whole page starts dirty so that its zeroed gaps get uploaded along with the first
        // bitmap.
        p.dirty_top = 0;
        p.dirty_bottom = kPageSize;
        pages_.push_back(std::move(p));
        r = place(pages_.back(), static_cast<int>(pages_.size()) - 1, w, h);
    }
    if (!r) return std::nullopt;
    Page& p = pages_[static_cast<std::size_t>(r->page)];
    for (int row = 0; row < h; ++row)
        std::memcpy(&p.pixels[(static_cast<std::size_t>(r->y + row) * kPageSize + static_cast<std::size_t>(r->x)) * 2],
                    lum_alpha + static_cast<std::size_t>(row) * static_cast<std::size_t>(w) * 2,
                    static_cast<std::size_t>(w) * 2);
    // An empty range is replaced, not merged: after an upload both ends are 0, and merging rows
    // 100 to 120 would give 0 to 120.
    if (p.dirty_top >= p.dirty_bottom) {
        p.dirty_top = r->y;
        p.dirty_bottom = r->y + h;
    } else {
        p.dirty_top = std::min(p.dirty_top, r->y);
        p.dirty_bottom = std::max(p.dirty_bottom, r->y + h);
    }
    return r;
}

const AtlasGlyph& GlyphAtlas::glyph(const FontFace& face, int face_id, int glyph, int px) {
    // Face, size and glyph take bits 48 up, 32 to 47 and 0 to 31, so `px` must stay below 65536.
    const std::uint64_t key = (static_cast<std::uint64_t>(face_id) << 48) | (static_cast<std::uint64_t>(px) << 32) |
                              static_cast<std::uint32_t>(glyph);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    AtlasGlyph g;
    const GlyphBitmap b = face.rasterize(glyph, static_cast<float>(px));
    if (b.width > 0) {
        std::vector<unsigned char> la(b.coverage.size() * 2);
        for (std::size_t i = 0; i < b.coverage.size(); ++i) {
            // White everywhere, with the shape in alpha alone.
            la[i * 2] = 255;
            la[i * 2 + 1] = b.coverage[i];
        }
        if (auto r = add(b.width, b.height, la.data())) {
            g.region = *r;
            g.x_offset = b.x_offset;
            g.y_offset = b.y_offset;
        } else if (!warned_full_) {
            warned_full_ = true;
            log("UI: the glyph atlas is full (", kMaxPages, " pages of ", kPageSize, "x", kPageSize,
                "); glyph ", glyph, " of ", face.path(), " at ", px, " px and later new glyphs are not drawn");
        }
    }
    // Blanks and glyphs that found no room are stored too, so they are not rasterized again.
    return glyphs_.emplace(key, g).first->second;
}

void GlyphAtlas::mark_uploaded(int i) {
    Page& p = pages_[static_cast<std::size_t>(i)];
    p.dirty_top = p.dirty_bottom = 0;
}

}  // namespace bt::frontend
