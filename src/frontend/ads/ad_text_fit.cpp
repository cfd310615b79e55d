/*
 * Finds a pixel size at which a text sets inside its box, by laying it out at trial sizes. fit()
 * tries the largest and the smallest size and then searches between them, with fits() as its test;
 * widest_word() adds a check on width that the block's height alone would not give.
 */
#include "frontend/ads/ad_text_fit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/ui/font_face.h"

namespace bt::frontend {
namespace {
constexpr float kSlack = 0.5f;  // the layout's own rounding slack, pixels
}

float AdTextFit::widest_word(const FontFace& face, int px, std::string_view utf8) {
    // Each word on a line of its own, in a box too wide to wrap them.
    std::string words(utf8);
    // Only spaces become breaks, so words joined by other characters are measured as one.
    std::replace(words.begin(), words.end(), ' ', '\n');
    const TextLayout l = layout_text(face, static_cast<float>(px), words, {{0, 0}, {1e7f, 1e7f}},
                                     TextAlignment::UpperLeft, true);
    float widest = 0;
    for (const TextLine& line : l.lines) widest = std::max(widest, line.width);
    return widest;
}

bool AdTextFit::fits(const FontFace& face, int px, std::string_view utf8, const UiRect& rect, TextAlignment alignment) {
    if (px <= 0) return false;
    if (widest_word(face, px, utf8) > rect.size.x + kSlack) return false;
    const TextLayout l = layout_text(face, static_cast<float>(px), utf8, rect, alignment, true);
    return l.line_height * static_cast<float>(l.lines.size()) <= rect.size.y + kSlack;
}

FittedText AdTextFit::fit(const FontFace& face, float px, std::string_view utf8, const UiRect& rect,
                          TextAlignment alignment) {
    FittedText out;
    // Written as a negation so that a NaN size is refused as well.
    if (!face.loaded() || utf8.empty() || !(px >= 1.0f)) return out;
    const int largest = std::max(1, static_cast<int>(std::lround(px)));
    const int smallest = std::min(largest, kMinPx);
    if (fits(face, largest, utf8, rect, alignment)) {
        out.px = largest;
        out.fits = true;
    } else if (!fits(face, smallest, utf8, rect, alignment)) {
        out.px = smallest;
    } else {
        // Fits at `lo`, not at `hi`: halve the gap.
        int lo = smallest, hi = largest;
        // From 4 and 20 it tries 12 first and ends when the two are neighbours. It relies on
        // smaller sizes fitting wherever a larger one does.
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            (fits(face, mid, utf8, rect, alignment) ? lo : hi) = mid;
        }
        out.px = lo;
        out.fits = true;
    }
    // fits() throws its layouts away, so the text is set once more at the chosen size.
    out.layout = layout_text(face, static_cast<float>(out.px), utf8, rect, alignment, true);
    return out;
}

}  // namespace bt::frontend
