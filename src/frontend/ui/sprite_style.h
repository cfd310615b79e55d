// SpriteStyle: how an image sprite, which is only a name, is drawn: a box (plain, rounded or
// round) with a rim and a soft top-to-bottom shade, and optionally an icon from the atlas over
// it. Everything is tinted by the image's colour. Unknown names are plain boxes.
#pragma once

#include <string_view>

namespace bt::frontend {

enum class SpriteIcon { None, Lock, Star, Tick, ArrowUp, Paw, Pause };

struct SpriteStyle {
    bool box = true;          // false: only the icon
    float radius = 0.0f;      // corner radius in reference units; negative: fully round
    float rim = 0.0f;         // rim width in reference units
    float rim_lum = 1.0f;     // the rim's luminance (the tint is multiplied in)
    float fill_alpha = 1.0f;  // the interior's alpha (the rim stays opaque)
    float shade = 0.0f;       // top brighter / bottom darker by this much
    SpriteIcon icon = SpriteIcon::None;
    float icon_size = 0.6f;   // side of the icon's square, a fraction of the rect's shorter side
    float icon_lum = 1.0f;
};

SpriteStyle sprite_style(std::string_view sprite);

}  // namespace bt::frontend
