// The sprite icons' painters, by family; each paints its icon on a fresh canvas and returns
// false for an icon that is not of its family.
#pragma once

#include "frontend/ui/sprite_icons_canvas.h"
#include "frontend/ui/sprite_style.h"

namespace bt::frontend::icons {

// Lock, Star, Tick, ArrowUp, Paw, Pause, GoldStar, Camera, JumpPad (sprite_icons.cpp).
bool paint_ui_icon(SpriteIcon icon, IconCanvas& c);
// The creature badges, Wolf .. Racoon, Human and Creature (sprite_icons_animals.cpp).
bool paint_animal_icon(SpriteIcon icon, IconCanvas& c);
// The pickups' badges and the horn sets (sprite_icons_things.cpp).
bool paint_thing_icon(SpriteIcon icon, IconCanvas& c);
// The balances' pictures (coin, gold, score) and the tongue (sprite_icons_money.cpp).
bool paint_money_icon(SpriteIcon icon, IconCanvas& c);

// The paw of the attack button and the Creature badge, `scale` of the icon about its centre.
float paw(vec2 p, float scale = 1.0f);

}  // namespace bt::frontend::icons
