// Sprite icons: the pictures the UI draws over its boxes (a padlock, a star, a tick, the jump
// arrow, a paw, a pause sign; the quest HUD's creature and pickup badges, its camera and jump
// pad buttons and the horn sets), painted procedurally from distance fields as square
// (luminance, alpha) bitmaps for the atlas.
#pragma once

#include <vector>

#include "frontend/ui/sprite_style.h"

namespace bt::frontend {

// size x size pixel pairs, row by row, top row first; empty for SpriteIcon::None or a size
// below 1. Each icon and size is painted once and kept for the rest of the process.
std::vector<unsigned char> paint_icon(SpriteIcon icon, int size);

}  // namespace bt::frontend
