#include "frontend/ui/sprite_style.h"

#include <array>
#include <utility>

namespace bt::frontend {

namespace {

SpriteStyle rounded(float radius, float rim, float rim_lum, float shade = 0.0f) {
    SpriteStyle s;
    s.radius = radius;
    s.rim = rim;
    s.rim_lum = rim_lum;
    s.shade = shade;
    return s;
}

SpriteStyle with_icon(SpriteStyle s, SpriteIcon icon, float size, float lum) {
    s.icon = icon;
    s.icon_size = size;
    s.icon_lum = lum;
    return s;
}

SpriteStyle icon_only(SpriteIcon icon, float lum) {
    SpriteStyle s;
    s.box = false;
    s.icon = icon;
    s.icon_size = 1.0f;
    s.icon_lum = lum;
    return s;
}

SpriteStyle ring(float rim, float fill_alpha) {
    SpriteStyle s = rounded(-1.0f, rim, 1.0f);
    s.fill_alpha = fill_alpha;
    return s;
}

}  // namespace

SpriteStyle sprite_style(std::string_view name) {
    static const std::array<std::pair<std::string_view, SpriteStyle>, 24> table = {{
        {"button", rounded(16, 3, 0.72f, 0.10f)},
        {"panel", rounded(18, 2, 0.85f)},
        {"window", rounded(22, 4, 0.78f, 0.04f)},
        {"dialog", rounded(22, 4, 0.78f, 0.04f)},
        {"card", rounded(18, 3, 0.8f, 0.05f)},
        {"notice", rounded(18, 3, 0.8f, 0.05f)},
        {"caption", rounded(14, 0, 1.0f)},
        {"coin_counter", rounded(-1, 0, 1.0f)},
        {"gold", rounded(-1, 3, 0.75f, 0.08f)},
        {"task_row", rounded(14, 2, 0.8f)},
        {"slogan_woof", rounded(-1, 4, 0.8f, 0.08f)},
        {"slogan_ouch", rounded(-1, 4, 0.8f, 0.08f)},
        {"bar_back", rounded(-1, 0, 1.0f)},
        {"bar_fill", rounded(-1, 0, 1.0f, 0.15f)},
        {"circle", rounded(-1, 0, 1.0f)},
        {"coin", with_icon(rounded(-1, 4, 0.72f, 0.1f), SpriteIcon::Star, 0.55f, 0.78f)},
        {"joystick_area", ring(5, 0.4f)},
        {"joystick_knob", rounded(-1, 4, 0.75f, 0.12f)},
        {"button_jump", with_icon(rounded(-1, 5, 0.72f, 0.1f), SpriteIcon::ArrowUp, 0.55f, 0.3f)},
        {"button_attack", with_icon(rounded(-1, 5, 0.72f, 0.1f), SpriteIcon::Paw, 0.6f, 0.3f)},
        {"pause", icon_only(SpriteIcon::Pause, 1.0f)},
        {"lock", icon_only(SpriteIcon::Lock, 0.3f)},
        {"star", icon_only(SpriteIcon::Star, 1.0f)},
        {"tick", icon_only(SpriteIcon::Tick, 1.0f)},
    }};
    for (const auto& [key, style] : table)
        if (key == name) return style;
    return SpriteStyle{};  // a plain box
}

}  // namespace bt::frontend
