// Text layout: a UTF-8 string set into a screen rect (pixels, y down) with one font size,
// wrapped at spaces to the rect's width (a word wider than the rect breaks between letters),
// broken at '\n', and aligned as the Text's alignment says. A block taller than the rect
// overflows it (from its top, bottom or middle as aligned) rather than losing words: a
// two-word label wrapped in a low button still reads whole. Code points the font lacks are
// skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace bt::frontend {

class FontFace;

// Code points of a UTF-8 string; a malformed sequence is skipped byte by byte.
std::u32string decode_utf8(std::string_view text);

struct PlacedGlyph {
    int glyph = 0;              // the font's glyph index
    char32_t codepoint = 0;
    glm::vec2 pen{0.0f};        // on the baseline, screen pixels
    int line = 0;
};

struct TextLine {
    float left = 0.0f;      // x of the line's first pen position
    float width = 0.0f;     // advance width without trailing spaces
    float baseline = 0.0f;  // y
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // spaces included (they draw nothing)
    std::vector<TextLine> lines;
    float line_height = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
};

// `snap` rounds pens and baselines to whole pixels (crisp text at its raster size).
TextLayout layout_text(const FontFace& face, float px, std::string_view utf8, const UiRect& rect,
                       TextAlignment alignment, bool snap = true);

}  // namespace bt::frontend
