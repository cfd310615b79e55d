// Sprite icons: the few pictures the UI draws over its boxes (a padlock, a star, a tick, the
// jump arrow, a paw for the attack button, a pause sign), painted procedurally from distance
// fields as square (luminance, alpha) bitmaps for the atlas.
#pragma once

#include <vector>

#include "frontend/ui/sprite_style.h"

namespace bt::frontend {

// size x size pixel pairs, row by row, top row first; empty for SpriteIcon::None.
std::vector<unsigned char> paint_icon(SpriteIcon icon, int size);

}  // namespace bt::frontend
