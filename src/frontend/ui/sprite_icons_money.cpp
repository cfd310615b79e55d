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
    c.paint([](vec2 p) { return std::min(polygon(p, left), polygon(p, right)); }, 0.55f);
    c.paint([](vec2 p) { return circle(p, {0.5f, 0.63f}, 0.33f); }, 0.62f);
    c.paint([](vec2 p) { return circle(p, {0.5f, 0.63f}, 0.27f); }, 0.97f);
    const auto star = star_points(5, {0.5f, 0.645f}, 0.2f, 0.085f);
    c.paint([&](vec2 p) { return polygon(p, star); }, 0.6f);
}

void tongue(IconCanvas& c) {
    // The mouth's line, the tongue hanging from it with its middle groove.
    static const vec2 mouth[] = {{0.12f, 0.3f}, {0.3f, 0.42f}, {0.5f, 0.38f}, {0.7f, 0.42f}, {0.88f, 0.3f}};
    c.paint([](vec2 p) {
        const float lick = box(p, {0.5f, 0.52f}, {0.17f, 0.14f}, 0.0f);
        const float tip = circle(p, {0.5f, 0.64f}, 0.17f);
        return std::min(stroke(p, mouth, 0.035f, 0.035f), std::min(lick, tip));
    }, 1.0f);
    c.cut([](vec2 p) { return segment(p, {0.5f, 0.47f}, {0.5f, 0.68f}, 0.022f); });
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
