/*
 * Loads a font file into memory and answers glyph and metric queries through stb_truetype. Loading
 * has to succeed first: until then the queries return zero or an empty bitmap. Vertical metrics
 * are kept in font units and scaled to the requested pixel size on each call, so one loaded face
 * serves every size.
 */
#include "frontend/ui/font_face.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace bt::frontend {

struct FontFace::Info {
    stbtt_fontinfo font{};
};

FontFace::FontFace() : info_(std::make_unique<Info>()) {}
// Defined here because the unique_ptr can only destroy Info where its type is complete.
FontFace::~FontFace() = default;

bool FontFace::load(const std::string& path, std::string& error) {
    loaded_ = false;
    path_ = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "font file " + path + " cannot be opened";
        return false;
    }
    // stb_truetype keeps a pointer into these bytes instead of copying them, so they must stay
    // unchanged while the face is loaded.
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file has no bytes to inspect, so it takes the failure path through -1.
    const int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info_->font, data_.data(), offset)) {
        error = "font file " + path + " is not a TrueType font (" + std::to_string(data_.size()) + " bytes)";
        data_.clear();
        return false;
    }
    stbtt_GetFontVMetrics(&info_->font, &ascent_, &descent_, &line_gap_);
    loaded_ = true;
    return true;
}

float FontFace::scale(float px) const { return loaded_ ? stbtt_ScaleForMappingEmToPixels(&info_->font, px) : 0.0f; }

int FontFace::glyph_index(char32_t codepoint) const {
    return loaded_ ? stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint)) : 0;
}

float FontFace::ascent(float px) const { return static_cast<float>(ascent_) * scale(px); }
// stb_truetype gives the descent as a negative number below the baseline, hence the sign change
// here and the subtraction in line_height: 800, -200 and a gap of 100 make 1100 units.
float FontFace::descent(float px) const { return static_cast<float>(-descent_) * scale(px); }
float FontFace::line_height(float px) const { return static_cast<float>(ascent_ - descent_ + line_gap_) * scale(px); }

float FontFace::advance(int glyph, float px) const {
    if (!loaded_) return 0.0f;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->font, glyph, &advance, &bearing);
    return static_cast<float>(advance) * scale(px);
}

float FontFace::kerning(int left, int right, float px) const {
    // Glyph 0 stands for a missing character, so it takes no part in kerning.
    if (!loaded_ || left == 0 || right == 0) return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&info_->font, left, right)) * scale(px);
}

GlyphBitmap FontFace::rasterize(int glyph, float px) const {
    GlyphBitmap b;
    if (!loaded_ || stbtt_IsGlyphEmpty(&info_->font, glyph)) return b;
    const float s = scale(px);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info_->font, glyph, s, s, &x0, &y0, &x1, &y1);
    b.width = x1 - x0;
    b.height = y1 - y0;
    // The box is relative to the pen with y down: from (1, -12) to (9, 0) it gives an 8 by 12
    // bitmap whose top is 12 pixels above the baseline.
    b.x_offset = x0;
    b.y_offset = y0;
    // A fresh bitmap is returned so that no offsets or sizes remain set.
    if (b.width <= 0 || b.height <= 0) return GlyphBitmap{};
    b.coverage.assign(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height), 0);
    stbtt_MakeGlyphBitmap(&info_->font, b.coverage.data(), b.width, b.height, b.width, s, s, glyph);
    return b;
}

}  // namespace bt::frontend
