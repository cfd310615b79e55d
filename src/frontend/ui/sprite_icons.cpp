/*
 * Paints an icon on request and keeps the finished bytes in a process-wide map keyed by icon and
 * size. A request not seen before gets a fresh canvas, which is offered to the painter families in
 * turn until one accepts the icon. The family defined here builds its pictures from signed
 * distances, layering paints and cuts, so the order of those calls decides what shows.
 */
#include "frontend/ui/sprite_icons.h"

#include <map>
#include <mutex>
#include <utility>

#include "frontend/ui/sprite_icons_painters.h"

namespace bt::frontend {

namespace icons {

float paw(vec2 p, float scale) {
    p = vec2(0.5f) + (p - vec2(0.5f)) / scale;
    // The pad: a squashed circle.
    const vec2 q = (p - vec2(0.5f, 0.66f)) / vec2(1.0f, 0.82f);
    // In the squashed space the radius is 0.22, so the pad is 0.44 wide and about 0.36 high.
    // Vertical distances come out up to 1/0.82, about 1.22 times, too long, which the canvas's 1.5
    // margin absorbs.
    float d = glm::length(q) - 0.22f;
    for (vec2 toe : {vec2(0.2f, 0.38f), vec2(0.38f, 0.2f), vec2(0.62f, 0.2f), vec2(0.8f, 0.38f)})
        d = std::min(d, circle(p, toe, 0.11f));
    // At scale 0.5 a point 0.1 from the centre is looked up 0.2 from it, doubling distances;
    // multiplying back restores icon units, so the edge stays one pixel soft.
    return d * scale;
}

bool paint_ui_icon(SpriteIcon icon, IconCanvas& c) {
    switch (icon) {
    case SpriteIcon::Lock:
        c.paint([](vec2 p) { return ring(circle(p, {0.5f, 0.42f}, 0.19f), 0.05f); }, 0.85f);  // the shackle
        c.paint([](vec2 p) { return box(p, {0.5f, 0.66f}, {0.3f, 0.22f}, 0.06f); }, 1.0f);
        // The keyhole comes last because a cut only clears what is already painted.
        c.cut([](vec2 p) { return std::min(circle(p, {0.5f, 0.62f}, 0.06f), box(p, {0.5f, 0.72f}, {0.025f, 0.08f}, 0.0f)); });
        return true;
    case SpriteIcon::Star: {
        const auto v = star_points(5, {0.5f, 0.53f}, 0.46f, 0.2f);
        c.paint([&](vec2 p) { return polygon(p, v); }, 1.0f);
        return true;
    }
    case SpriteIcon::GoldStar: {
        // A darker outline star under a full one.
        const auto outer = star_points(5, {0.5f, 0.53f}, 0.47f, 0.21f);
        const auto inner = star_points(5, {0.5f, 0.53f}, 0.36f, 0.16f);
        c.paint([&](vec2 p) { return polygon(p, outer) - 0.01f; }, 0.5f);
        c.paint([&](vec2 p) { return polygon(p, inner); }, 1.0f);
        return true;
    }
    case SpriteIcon::Tick:
        c.paint([](vec2 p) {
            // Both strokes share the point (0.4, 0.74), so their round ends join without a gap.
            return std::min(segment(p, {0.18f, 0.52f}, {0.4f, 0.74f}, 0.08f), segment(p, {0.4f, 0.74f}, {0.84f, 0.26f}, 0.08f));
        }, 1.0f);
        return true;
    case SpriteIcon::ArrowUp: {
        const vec2 v[] = {{0.5f, 0.1f},   {0.88f, 0.5f}, {0.64f, 0.5f}, {0.64f, 0.88f},
                          {0.36f, 0.88f}, {0.36f, 0.5f}, {0.12f, 0.5f}};
        c.paint([&](vec2 p) { return polygon(p, v) - 0.02f; }, 1.0f);
        return true;
    }
    case SpriteIcon::Paw:
        c.paint([](vec2 p) { return paw(p); }, 1.0f);
        return true;
    case SpriteIcon::Pause:
        c.paint([](vec2 p) {
            return std::min(box(p, {0.33f, 0.5f}, {0.1f, 0.34f}, 0.03f), box(p, {0.67f, 0.5f}, {0.1f, 0.34f}, 0.03f));
        }, 1.0f);
        return true;
    case SpriteIcon::Camera:
        // A body with a viewfinder hump, the lens a ring cut through it, and the flash.
        c.paint([](vec2 p) {
            return std::min(box(p, {0.5f, 0.215f}, {0.21f, 0.11f}, 0.035f), box(p, {0.41f, 0.095f}, {0.08f, 0.04f}, 0.02f));
        }, 1.0f);
        // The ring clears radii 0.05 to 0.09, leaving a solid disc as the lens.
        c.cut([](vec2 p) {
            return std::min(ring(circle(p, {0.5f, 0.225f}, 0.07f), 0.02f), box(p, {0.64f, 0.15f}, {0.03f, 0.016f}, 0.008f));
        });
        return true;
    case SpriteIcon::JumpPad: {
        // An up arrow over a spring on a pad.
        const vec2 arrow[] = {{0.5f, 0.06f}, {0.62f, 0.155f}, {0.548f, 0.155f}, {0.548f, 0.2f},
                              {0.452f, 0.2f}, {0.452f, 0.155f}, {0.38f, 0.155f}};
        const vec2 spring[] = {{0.43f, 0.215f}, {0.57f, 0.238f}, {0.43f, 0.262f}, {0.57f, 0.285f}};
        c.paint([&](vec2 p) {
            const float pad = box(p, {0.5f, 0.312f}, {0.19f, 0.02f}, 0.018f);
            return std::min({polygon(p, arrow) - 0.008f, stroke(p, spring, 0.013f, 0.013f), pad});
        }, 1.0f);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace icons

std::vector<unsigned char> paint_icon(SpriteIcon icon, int size) {
    if (icon == SpriteIcon::None || size <= 0) return {};
    // Every UI batcher paints the same set: each icon and size is painted once per process.
    static std::mutex mutex;
    static std::map<std::pair<SpriteIcon, int>, std::vector<unsigned char>> painted;
    // Held while painting too, so a second caller for the same key waits and finds finished bytes.
    const std::lock_guard lock(mutex);
    auto [it, fresh] = painted.try_emplace({icon, size});
    if (fresh) {
        icons::IconCanvas c(size);
        // A painter returning false passes the icon on; the last result is ignored, so an icon no
        // family knows is stored as an unpainted canvas.
        if (!icons::paint_ui_icon(icon, c) && !icons::paint_animal_icon(icon, c) && !icons::paint_thing_icon(icon, c))
            icons::paint_money_icon(icon, c);
        it->second = c.bytes();
    }
    // Returns a copy, made before the lock is released.
    return it->second;
}

}  // namespace bt::frontend
