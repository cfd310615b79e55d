/*
 * Mirrors the pages of a glyph atlas in two-channel GL textures, where a page and its texture
 * share an index. An upload creates textures for new pages, sends only the changed rows of known
 * ones and then tells the atlas that the page is up to date.
 */
#include "frontend/ui/atlas_textures.h"

#include <cstddef>

namespace bt::frontend {

AtlasTextures::~AtlasTextures() {
    // Needs the GL context still current if anything was uploaded; without pages no GL call is
    // made.
    if (!pages_.empty()) glDeleteTextures(static_cast<GLsizei>(pages_.size()), pages_.data());
}

void AtlasTextures::upload(GlyphAtlas& atlas) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < atlas.page_count(); ++i) {
        const GlyphAtlas::Page& page = atlas.page(i);
        if (i >= static_cast<int>(pages_.size())) {
            GLuint t = 0;
            glGenTextures(1, &t);
            glBindTexture(GL_TEXTURE_2D, t);
            // The default minifying filter expects mipmaps; with only level 0 supplied, the
            // texture would be incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, GlyphAtlas::kPageSize, GlyphAtlas::kPageSize, 0, GL_RG,
                         GL_UNSIGNED_BYTE, page.pixels.data());
            pages_.push_back(t);
        } else if (page.dirty_bottom > page.dirty_top) {
            glBindTexture(GL_TEXTURE_2D, pages_[static_cast<std::size_t>(i)]);
            // Two bytes per texel. Whole rows are sent, so the source stays contiguous: dirty rows
            // 10 to 14 (end excluded) send 4 rows, starting 10 * kPageSize * 2 bytes in.
            const std::size_t offset = static_cast<std::size_t>(page.dirty_top) * GlyphAtlas::kPageSize * 2;
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, page.dirty_top, GlyphAtlas::kPageSize, page.dirty_bottom - page.dirty_top,
                            GL_RG, GL_UNSIGNED_BYTE, page.pixels.data() + offset);
        }
        atlas.mark_uploaded(i);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void AtlasTextures::bind(int page) const {
    const int p = page < 0 ? 0 : page;
    // A page without a texture yet leaves the previous binding in place.
    if (p < static_cast<int>(pages_.size())) glBindTexture(GL_TEXTURE_2D, pages_[static_cast<std::size_t>(p)]);
}

}  // namespace bt::frontend
