// AdTextFit: the size an advert's text is set at. Adverts are drawn into boxes made for a
// phone held sideways; on other screens their texts must still read whole, so a text is
// shrunk from the size asked for until it sets inside its box with lines broken only
// between words: no word wider than the box, no line past its edges, the block no taller.
#pragma once

#include <string_view>

#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "frontend/ui/text_layout.h"

namespace bt::frontend {

class FontFace;

struct FittedText {
    int px = 0;          // the raster size chosen, pixels per em (0: nothing to set)
    bool fits = false;   // false when even the smallest size overflows (set at the smallest)
    TextLayout layout;   // the text set at `px`
};

class AdTextFit {
public:
    static constexpr int kMinPx = 4;  // below this a text is unreadable anyway

    // The largest whole size up to `px` (rounded) at which `utf8` fits `rect`.
    static FittedText fit(const FontFace& face, float px, std::string_view utf8, const UiRect& rect,
                          TextAlignment alignment);
    // Whether `utf8` set at `px` fits `rect` as above.
    static bool fits(const FontFace& face, int px, std::string_view utf8, const UiRect& rect, TextAlignment alignment);

private:
    static float widest_word(const FontFace& face, int px, std::string_view utf8);
};

}  // namespace bt::frontend
