// FontFace: one TrueType font file, read whole and measured with stb_truetype. Sizes are in
// pixels per em (a Text's font_size times the canvas scale factor).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace bt::frontend {

struct GlyphBitmap {
    int width = 0, height = 0;
    int x_offset = 0, y_offset = 0;  // top-left of the bitmap from the pen on the baseline (y down)
    std::vector<unsigned char> coverage;
};

class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // False with `error` naming the file and what was wrong; the face stays unloaded.
    bool load(const std::string& path, std::string& error);
    bool loaded() const { return loaded_; }
    const std::string& path() const { return path_; }

    // 0 when the font has no glyph for the code point.
    int glyph_index(char32_t codepoint) const;
    float ascent(float px) const;    // above the baseline, positive
    float descent(float px) const;   // below the baseline, positive
    float line_height(float px) const;
    float advance(int glyph, float px) const;
    float kerning(int left, int right, float px) const;
    // The glyph's coverage at `px` (empty for blanks such as the space).
    GlyphBitmap rasterize(int glyph, float px) const;

private:
    float scale(float px) const;

    struct Info;
    std::unique_ptr<Info> info_;
    std::vector<unsigned char> data_;
    std::string path_;
    bool loaded_ = false;
    int ascent_ = 0, descent_ = 0, line_gap_ = 0;  // font units
};

}  // namespace bt::frontend
