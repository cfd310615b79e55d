// The pickups' badges (football, food, ticket) and the horn panel's three horn sets, each on
// a dog's head.
#include "frontend/ui/sprite_icons_painters.h"

#include <array>

namespace bt::frontend::icons {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr vec2 kMid{0.5f, 0.5f};

vec2 towards(float degrees, float r) { return {r * std::cos(degrees * kPi / 180.0f), r * std::sin(degrees * kPi / 180.0f)}; }

// A regular pentagon with a corner towards `corner_degrees`.
std::array<vec2, 5> pentagon(vec2 centre, float r, float corner_degrees) {
    std::array<vec2, 5> v;
    for (std::size_t i = 0; i < 5; ++i) v[i] = centre + towards(corner_degrees + 72.0f * static_cast<float>(i), r);
    return v;
}

void football(IconCanvas& c) {
    // The middle patch, five more at the edge with a corner towards it, and the seams
    // around the white hexagons between them.
    constexpr float kBall = 0.34f;
    std::array<std::array<vec2, 5>, 6> patches;
    patches[0] = pentagon(kMid, 0.095f, -90.0f);
    for (std::size_t i = 0; i < 5; ++i) {
        const float a = -90.0f + 72.0f * static_cast<float>(i);
        patches[i + 1] = pentagon(kMid + towards(a, 0.3f), 0.095f, a + 180.0f);
    }
    std::vector<std::array<vec2, 2>> seams;
    for (std::size_t i = 0; i < 5; ++i) {
        seams.push_back({patches[0][i], patches[i + 1][0]});
        // To the next outer patch: between their nearest corners.
        const auto& a = patches[i + 1];
        const auto& b = patches[(i + 1) % 5 + 1];
        std::array<vec2, 2> best{a[0], b[0]};
        for (vec2 u : a)
            for (vec2 v : b)
                if (glm::length(u - v) < glm::length(best[0] - best[1])) best = {u, v};
        seams.push_back(best);
    }
    c.paint([](vec2 p) { return circle(p, kMid, kBall); }, kLight);
    c.paint([&](vec2 p) {
        float d = 1e9f;
        for (const auto& patch : patches) d = std::min(d, polygon(p, patch));
        for (const auto& s : seams) d = std::min(d, segment(p, s[0], s[1], 0.011f));
        return std::max(d, circle(p, kMid, kBall));
    }, kDark);
}

void food(IconCanvas& c) {
    // A bone, rising to the right.
    c.paint([](vec2 p) {
        const vec2 q = turned(p, {0.5f, 0.5f}, -35.0f);
        float d = segment(q, {0.3f, 0.5f}, {0.7f, 0.5f}, 0.062f);
        for (vec2 knob : {vec2(0.265f, 0.445f), vec2(0.265f, 0.555f), vec2(0.735f, 0.445f), vec2(0.735f, 0.555f)})
            d = smooth_union(d, circle(q, knob, 0.075f), 0.03f);
        return d;
    }, kLight);
}

void ticket(IconCanvas& c) {
    // A tilted ticket with notched ends, a star and a torn-off line.
    const auto star = star_points(5, {0.44f, 0.505f}, 0.115f, 0.048f);
    c.paint([](vec2 p) {
        const vec2 q = turned(p, kMid, -14.0f);
        const float notches = std::min(circle(q, {0.19f, 0.5f}, 0.06f), circle(q, {0.81f, 0.5f}, 0.06f));
        return std::max(box(q, kMid, {0.31f, 0.17f}, 0.025f), -notches);
    }, kLight);
    c.paint([&](vec2 p) {
        const vec2 q = turned(p, kMid, -14.0f);
        float d = polygon(q, star) - 0.006f;
        for (int i = 0; i < 6; ++i)
            d = std::min(d, box(q, {0.67f, 0.38f + 0.048f * static_cast<float>(i)}, {0.009f, 0.014f}, 0.005f));
        return d;
    }, kDark);
}

// The horns sit on a light grey dog's head, seen from the front, and are drawn dark.
constexpr float kHead = 0.78f, kEars = 0.62f, kHorn = 0.2f;

void dog_head(IconCanvas& c) {
    c.paint([](vec2 p) { return ellipse(turned(mirrored(p), {0.7f, 0.62f}, -14.0f), {0.7f, 0.62f}, {0.07f, 0.15f}); }, kEars);
    c.paint([](vec2 p) {
        return smooth_union(ellipse(p, {0.5f, 0.6f}, {0.2f, 0.19f}), ellipse(p, {0.5f, 0.73f}, {0.11f, 0.085f}), 0.04f);
    }, kHead);
    c.paint([](vec2 p) {
        return std::min({circle(mirrored(p), {0.575f, 0.57f}, 0.024f), ellipse(p, {0.5f, 0.69f}, {0.045f, 0.03f}),
                         segment(p, {0.5f, 0.71f}, {0.5f, 0.76f}, 0.01f)});
    }, kHorn);
}

void bull_horns(IconCanvas& c) {
    // Short, out from the top of the head and up.
    static const vec2 horn[] = {{0.61f, 0.47f}, {0.7f, 0.43f}, {0.78f, 0.35f}, {0.8f, 0.24f}};
    c.paint([](vec2 p) { return stroke(mirrored(p), horn, 0.062f, 0.012f); }, kHorn);
}

void ram_horns(IconCanvas& c) {
    // Long and curled: up over the ears, round and in beside the cheeks.
    std::vector<vec2> curl;
    constexpr vec2 kCentre{0.74f, 0.52f};
    for (int i = 0; i <= 24; ++i) {
        const float t = static_cast<float>(i) / 24.0f;
        curl.push_back(kCentre + towards(200.0f + 340.0f * t, 0.165f - 0.11f * t));
    }
    c.paint([&](vec2 p) { return stroke(mirrored(p), curl, 0.06f, 0.02f); }, kHorn);
}

void rhino_horn(IconCanvas& c) {
    // One horn up from the snout, curving back.
    static const vec2 horn[] = {{0.5f, 0.71f}, {0.5f, 0.57f}, {0.525f, 0.45f}, {0.58f, 0.35f}};
    c.paint([](vec2 p) { return stroke(p, horn, 0.075f, 0.012f); }, kHorn);
}

}  // namespace

bool paint_thing_icon(SpriteIcon icon, IconCanvas& c) {
    switch (icon) {
    case SpriteIcon::Football:
    case SpriteIcon::Food:
    case SpriteIcon::Ticket:
        c.badge_back();
        if (icon == SpriteIcon::Football) football(c);
        else if (icon == SpriteIcon::Food) food(c);
        else ticket(c);
        c.badge_rim();
        return true;
    case SpriteIcon::HornsBull:
    case SpriteIcon::HornsRam:
    case SpriteIcon::HornRhino:
        dog_head(c);
        if (icon == SpriteIcon::HornsBull) bull_horns(c);
        else if (icon == SpriteIcon::HornsRam) ram_horns(c);
        else rhino_horn(c);
        return true;
    default:
        return false;
    }
}

}  // namespace bt::frontend::icons
