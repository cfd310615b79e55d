// The smallest a canvas unit is drawn on a touch page, in CSS pixels. The game's panels and
// controls are at least 78 units on their short side and its text at least 20 units, so on a
// phone held sideways (844x390 CSS px) a button keeps 48 CSS px (about 9 mm, a fingertip) and
// text 12 CSS px; larger, the menus of a 390 px high page would no longer fit.
#pragma once

namespace bt::frontend {

inline constexpr float kMinUnitCssPixels = 0.62f;

}  // namespace bt::frontend
