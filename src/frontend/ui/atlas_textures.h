// AtlasTextures: the GL textures of a glyph atlas's pages, one per page, made when a page
// appears and brought up to date where the atlas drew since the last upload.
#pragma once

#include <GLES3/gl3.h>

#include <vector>

#include "frontend/ui/glyph_atlas.h"

namespace bt::frontend {

class AtlasTextures {
public:
    AtlasTextures() = default;
    ~AtlasTextures();
    AtlasTextures(const AtlasTextures&) = delete;
    AtlasTextures& operator=(const AtlasTextures&) = delete;

    // Needs a current GL context.
    void upload(GlyphAtlas& atlas);
    // Binds page `page` (a negative page means page 0) on the active unit, if it exists.
    void bind(int page) const;

private:
    std::vector<GLuint> pages_;
};

}  // namespace bt::frontend
