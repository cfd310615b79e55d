/*
 * Registers the colour channels for reflection and converts one to a byte: 0.5 gives 127.5, which
 * rounds to 128.
 */
#include "engine/render/color.h"

#include <cmath>

namespace bt {

BT_REFLECT(Color) { t.field("r", &Color::r).field("g", &Color::g).field("b", &Color::b).field("a", &Color::a); }

std::uint8_t Color::to_byte(float channel) {
    if (!(channel > 0.0f)) return 0;  // also NaN
    if (channel >= 1.0f) return 255;
    return static_cast<std::uint8_t>(std::lround(channel * 255.0f));
}

}  // namespace bt
