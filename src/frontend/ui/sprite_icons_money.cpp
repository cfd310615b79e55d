// The balances' pictures, one per balance so that a number is known by its picture on every
// screen: the wallet's coin, the gold bars and the level's score medal; and the tongue button's
// mouth. Each is drawn in light and mid tones, so the image's tint gives it its colour.
#include "frontend/ui/sprite_icons_painters.h"

#include <array>

namespace bt::frontend::icons {

namespace {

constexpr vec2 kMid{0.5f, 0.5f};

void coin(IconCanvas& c) {
    // A rimmed disc with a paw pressed into it.
    c.paint([](vec2 p) { return circle(p, kMid, 0.46f); }, 0.62f);
    c.paint([](vec2 p) { return circle(p, kMid, 0.38f); }, 0.95f);
    c.paint([](vec2 p) { return paw(p, 0.5f); }, 0.6f);
}

// One bar seen from the front: a trapezoid, wider at its foot, its top face lighter.
void bar(IconCanvas& c, vec2 foot_centre) {
    const vec2 x = foot_centre;
    const std::array<vec2, 4> body{vec2(x.x - 0.23f, x.y), vec2(x.x + 0.23f, x.y), vec2(x.x + 0.17f, x.y - 0.27f),
                                   vec2(x.x - 0.17f, x.y - 0.27f)};
    const std::array<vec2, 4> face{vec2(x.x - 0.15f, x.y - 0.06f), vec2(x.x + 0.15f, x.y - 0.06f),
                                   vec2(x.x + 0.11f, x.y - 0.21f), vec2(x.x - 0.11f, x.y - 0.21f)};
    c.paint([&](vec2 p) { return polygon(p, body) - 0.015f; }, 0.62f);
    c.paint([&](vec2 p) { return polygon(p, face); }, 0.97f);
}

void gold_bars(IconCanvas& c) {
    // Two side by side and one on top.
    bar(c, {0.26f, 0.9f});
    bar(c, {0.74f, 0.9f});
    bar(c, {0.5f, 0.6f});
}

void score(IconCanvas& c) {
    // A medal on two ribbon tails, a star on its face.
    static const vec2 left[] = {{0.3f, 0.04f}, {0.46f, 0.04f}, {0.56f, 0.4f}, {0.42f, 0.44f}};
    static const vec2 right[] = {{0.54f, 0.04f}, {0.7f, 0.04f}, {0.58f, 0.44f}, {0.44f, 0.4f}};
    c.paint([](vec2 p) { return std::min(polygon(p, left), polygon(p, right)); }, 0.75f);
    c.paint([](vec2 p) { return circle(p, {0.5f, 0.63f}, 0.33f); }, 0.8f);
    c.paint([](vec2 p) { return circle(p, {0.5f, 0.63f}, 0.27f); }, 0.97f);
    const auto star = star_points(5, {0.5f, 0.645f}, 0.2f, 0.085f);
    c.paint([&](vec2 p) { return polygon(p, star); }, 0.6f);
}

void tongue(IconCanvas& c) {
    // A dog's snout seen from the front: the nose, the mouth's two curves under it and the
    // tongue hanging out between them, with its middle groove.
    static const vec2 cheek[] = {{0.5f, 0.4f}, {0.64f, 0.48f}, {0.82f, 0.46f}, {0.95f, 0.34f}};
    c.paint([](vec2 p) {
        const float nose = ellipse(p, {0.5f, 0.15f}, {0.2f, 0.12f});
        const float line = segment(p, {0.5f, 0.22f}, {0.5f, 0.4f}, 0.045f);
        return std::min({nose, line, stroke(mirrored(p), cheek, 0.045f, 0.045f)});
    }, 1.0f);
    const auto lick = [](vec2 p) { return std::max(segment(p, {0.5f, 0.5f}, {0.5f, 0.72f}, 0.2f), 0.46f - p.y); };
    c.cut([&](vec2 p) { return lick(p) - 0.045f; });  // a gap between the tongue and the mouth
    c.paint(lick, 1.0f);
    c.cut([](vec2 p) { return segment(p, {0.5f, 0.55f}, {0.5f, 0.78f}, 0.028f); });
}

}  // namespace

bool paint_money_icon(SpriteIcon icon, IconCanvas& c) {
    switch (icon) {
    case SpriteIcon::Coin:
        coin(c);
        return true;
    case SpriteIcon::GoldBar:
        gold_bars(c);
        return true;
    case SpriteIcon::Score:
        score(c);
        return true;
    case SpriteIcon::Tongue:
        tongue(c);
        return true;
    default:
        return false;
    }
}

}  // namespace bt::frontend::icons
