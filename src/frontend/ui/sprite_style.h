// SpriteStyle: how an image sprite, which is only a name, is drawn: a box (plain, rounded or
// round) with a rim and a soft top-to-bottom shade, and optionally an icon from the atlas over
// it. Everything is tinted by the image's colour. Names are matched without regard to case;
// an unknown "icon_<x>" is a generic creature badge, any other unknown name a plain box.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace bt::frontend {

enum class SpriteIcon {
    None,
    Lock,
    Star,
    Tick,
    ArrowUp,
    Paw,
    Pause,
    // The quest targets' badges: a dark disc with a light rim and a light picture, so they read
    // over pale sky and dark grass alike with a white tint.
    Wolf,
    Fox,
    Rabbit,
    Deer,
    Moose,
    Bear,
    Boar,
    Cougar,
    Tiger,
    Racoon,
    Human,
    Football,
    Food,
    Ticket,
    Creature,  // a paw: a target kind without a picture of its own
    // HUD pictures.
    GoldStar,  // a star with a darker outline, to read on a dark caption in any tint
    Camera,    // Camera and JumpPad sit in the upper third of their square: their buttons
    JumpPad,   // carry a centred label
    HornsBull,
    HornsRam,
    HornRhino,
    // The three balances, each with its own picture wherever it is shown, and the tongue.
    Coin,     // the coin wallet: a rimmed disc stamped with a paw
    GoldBar,  // gold: a stack of three bars
    Score,    // a level's running total: a ribbon medal with a star
    Tongue,   // the tongue button: a dog's open mouth with its tongue out (the last one)
};

inline constexpr std::size_t kSpriteIconCount = static_cast<std::size_t>(SpriteIcon::Tongue) + 1;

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

    // A square box without an icon, as unknown names draw.
    bool plain() const { return box && radius == 0.0f && icon == SpriteIcon::None; }
};

// The style of a sprite name the UI knows, or nothing.
std::optional<SpriteStyle> find_sprite_style(std::string_view sprite);
// The style to draw a sprite with: the known one, else the fallbacks above.
SpriteStyle sprite_style(std::string_view sprite);

}  // namespace bt::frontend
