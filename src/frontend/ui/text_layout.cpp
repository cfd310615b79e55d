/*
 * Turns a UTF-8 string into glyph positions inside a screen rect. layout_text decodes the bytes,
 * looks each code point up in the font, and hands one paragraph at a time to wrap_paragraph, which
 * appends finished lines to a shared list. Only when all lines are known can the block's height,
 * and so its vertical alignment, be worked out; then the glyphs are placed line by line. Wrapping
 * and placing both add kerning between neighbours, so the widths that choose the breaks agree with
 * the positions drawn.
 */
#include "frontend/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "frontend/ui/font_face.h"

namespace bt::frontend {

// The lead byte tells how many continuation bytes follow, and each of them adds six bits to the
// code point.
std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            cp = b0 & 0x07;
        } else {
            ++i;  // a stray continuation byte or an invalid lead
            continue;
        }
        // False when the sequence would run past the end of the string, so the loop below never
        // reads outside it.
        bool ok = i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (b & 0x3F);
        }
        // The smallest code point that needs each length. Overlong forms fall below it: C0 80
        // decodes to 0, under the 0x80 that two bytes require.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // Skips only the lead byte, so a good character right behind a broken one survives: E2
            // 41 loses the E2 and still yields "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

namespace {

// The advance is already in pixels at the layout's font size. Kerning is not part of it, as it
// depends on the neighbour the glyph ends up beside.
struct Item {
    int glyph = 0;
    char32_t cp = 0;
    float advance = 0.0f;
};

bool is_space(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0; }

// One line's items after wrapping.
using Line = std::vector<Item>;

// Measures the first `end` items. Kerning counts only between two measured items, so three glyphs
// have two kernings.
float width_of(const Line& line, std::size_t end, const FontFace& face, float px) {
    float w = 0.0f;
    for (std::size_t i = 0; i < end; ++i) {
        w += line[i].advance;
        if (i + 1 < end) w += face.kerning(line[i].glyph, line[i + 1].glyph, px);
    }
    return w;
}

// Width without trailing spaces.
float visible_width(const Line& line, const FontFace& face, float px) {
    std::size_t end = line.size();
    while (end > 0 && is_space(line[end - 1].cp)) --end;
    return width_of(line, end, face, px);
}

// Greedy wrapping: each word goes on the current line if it fits, else on the next. At least one
// line is always added, so an empty paragraph keeps its blank line.
void wrap_paragraph(const std::vector<Item>& items, float max_width, const FontFace& face, float px,
                    std::vector<Line>& lines) {
    Line current;
    float width = 0.0f;  // of `current`, kerning included
    std::size_t i = 0;
    auto push = [&] {
        lines.push_back(std::move(current));
        current.clear();
        width = 0.0f;
    };
    while (i < items.size()) {
        if (is_space(items[i].cp)) {
            const float k = current.empty() ? 0.0f : face.kerning(current.back().glyph, items[i].glyph, px);
            // Spaces are added without a width check. They may run past the limit, and it is the
            // next word that then wraps.
            if (!current.empty()) {  // spaces at the start of a wrapped line are dropped
                current.push_back(items[i]);
                width += k + items[i].advance;
            }
            ++i;
            continue;
        }
        // The next word and its width.
        std::size_t end = i;
        while (end < items.size() && !is_space(items[end].cp)) ++end;
        // Never empty, because the item at i is not a space; word.front() below relies on that.
        Line word(items.begin() + static_cast<std::ptrdiff_t>(i), items.begin() + static_cast<std::ptrdiff_t>(end));
        const float word_w = width_of(word, word.size(), face, px);
        const float join = current.empty() ? 0.0f : face.kerning(current.back().glyph, word.front().glyph, px);
        // With a limit of 100, a current width of 60 and a word of 50, the sum of 110 ends the
        // line. The word is not consumed, and the next turn finds an empty line, which takes any
        // word, so the loop always moves on.
        if (current.empty() || width + join + word_w <= max_width) {
            if (current.empty() && word_w > max_width) {
                // Too long for any line: break it between letters.
                for (const Item& it : word) {
                    float k = current.empty() ? 0.0f : face.kerning(current.back().glyph, it.glyph, px);
                    // A letter is placed on an empty line even if it is wider than the limit, so
                    // no line comes out empty here. The last piece stays current, and following
                    // words may join it.
                    if (!current.empty() && width + k + it.advance > max_width) {
                        push();
                        k = 0.0f;
                    }
                    current.push_back(it);
                    width += k + it.advance;
                }
            } else {
                current.insert(current.end(), word.begin(), word.end());
                width += join + word_w;
            }
            i = end;
        } else {
            // Trailing spaces stay on the line they end; the word starts the next one.
            push();
        }
    }
    lines.push_back(std::move(current));
}

}  // namespace

TextLayout layout_text(const FontFace& face, float px, std::string_view utf8, const UiRect& rect,
                       TextAlignment alignment, bool snap) {
    TextLayout out;
    // Written as a negation so that a NaN size is turned away too.
    if (!face.loaded() || !(px > 0.0f)) return out;
    out.line_height = face.line_height(px);
    out.ascent = face.ascent(px);
    out.descent = face.descent(px);

    // Paragraphs of measurable items; unknown code points and control characters are skipped.
    std::vector<Line> lines;
    std::vector<Item> paragraph;
    const float max_width = rect.size.x + 0.5f;  // half a pixel of slack for rounding
    const std::u32string text = decode_utf8(utf8);
    // Runs one step past the last character, so the final paragraph is wrapped without needing a
    // newline. A text ending in '\n' therefore gets an empty last line.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            wrap_paragraph(paragraph, max_width, face, px, lines);
            paragraph.clear();
            continue;
        }
        char32_t cp = text[i];
        // Must come before the control-character test, which would drop the tab and join the words
        // on either side.
        if (cp == U'\t') cp = U' ';
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;
        const int glyph = face.glyph_index(cp);
        if (glyph == 0) continue;
        paragraph.push_back({glyph, cp, face.advance(glyph, px)});
    }
    // The loop has made one empty line even for an empty text; returning here reports the font's
    // metrics but no lines.
    if (text.empty()) return out;

    const float block = out.line_height * static_cast<float>(lines.size());
    // Relies on the alignment values running row by row from the upper left: 5 gives column 2 and
    // row 1, the middle right.
    const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(alignment) / 3;     // 0 upper, 1 middle, 2 lower
    float top = rect.min.y;
    // Goes above the rect when the block is taller: 60 pixels of text in a 40 pixel rect start 10
    // above its top.
    if (row == 1) top = rect.min.y + (rect.size.y - block) * 0.5f;
    if (row == 2) top = rect.max().y - block;
    auto round_if = [snap](float v) { return snap ? std::round(v) : v; };

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        TextLine tl;
        tl.width = visible_width(line, face, px);
        tl.left = rect.min.x;
        if (column == 1) tl.left = rect.min.x + (rect.size.x - tl.width) * 0.5f;
        if (column == 2) tl.left = rect.max().x - tl.width;
        tl.left = round_if(tl.left);
        tl.baseline = round_if(top + out.ascent + out.line_height * static_cast<float>(l));
        float x = tl.left;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0) x += face.kerning(line[i - 1].glyph, line[i].glyph, px);
            // Only the stored pen is rounded; x keeps its fraction for the next glyph.
            out.glyphs.push_back({line[i].glyph, line[i].cp, {round_if(x), tl.baseline}, static_cast<int>(l)});
            x += line[i].advance;
        }
        out.lines.push_back(tl);
    }
    return out;
}

}  // namespace bt::frontend
