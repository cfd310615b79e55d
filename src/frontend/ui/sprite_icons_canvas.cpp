/*
 * Supplies the longer distance functions and the canvas's storage, badge and export steps.
 * Painters combine these distances into a shape, the canvas turns it into per-pixel cover, and
 * `bytes` rounds the float planes to 8 bits at the end, so layers blend without rounding in
 * between.
 */
#include "frontend/ui/sprite_icons_canvas.h"

namespace bt::frontend::icons {

namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

vec2 turned(vec2 p, vec2 centre, float degrees) {
    // The sample point is turned the opposite way, which makes the shape appear turned by
    // `degrees`.
    const float a = -degrees * kPi / 180.0f;
    const vec2 d = p - centre;
    return centre + vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
}

// Needs at least one corner, and no two neighbouring corners alike, since each edge is divided by
// its squared length.
float polygon(vec2 p, std::span<const vec2> v) {
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Each edge crossed to the right of `p` flips the side. The first test skips level edges,
        // so the division is never by zero.
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

float stroke(vec2 p, std::span<const vec2> points, float r0, float r1) {
    // The radius runs along the line's length, not its point count.
    float total = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) total += glm::length(points[i] - points[i - 1]);
    float d = 1e9f, run = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float len = glm::length(points[i] - points[i - 1]);
        // Going from 0.03 to 0.01, the radius is 0.02 at half the total length.
        const float ra = r0 + (r1 - r0) * run / total, rb = r0 + (r1 - r0) * (run + len) / total;
        d = std::min(d, taper(p, points[i - 1], points[i], ra, rb));
        run += len;
    }
    return d;
}

std::vector<vec2> star_points(int points, vec2 centre, float outer, float inner) {
    std::vector<vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up, as y points down; five points give steps of 36 degrees, alternating
        // outer and inner.
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        v.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
    }
    return v;
}

IconCanvas::IconCanvas(int size)
    : size_(size), lum_(static_cast<std::size_t>(size * size), 1.0f), alpha_(static_cast<std::size_t>(size * size), 0.0f) {}

void IconCanvas::badge_back() {
    paint([](vec2 p) { return circle(p, {0.5f, 0.5f}, kBadgeOuter); }, kDark, 0.88f);
}

void IconCanvas::badge_rim() {
    // The negated circle covers everything outside the badge.
    cut([](vec2 p) { return -circle(p, {0.5f, 0.5f}, kBadgeOuter); });
    // The band from 0.43 to 0.485 becomes a ring at 0.4575, 0.0275 to each side.
    constexpr float kMiddle = 0.5f * (kBadgeOuter + kBadgeInner), kHalfWidth = 0.5f * (kBadgeOuter - kBadgeInner);
    paint([](vec2 p) { return ring(circle(p, {0.5f, 0.5f}, kMiddle), kHalfWidth); }, 0.92f);
}

std::vector<unsigned char> IconCanvas::bytes() const {
    std::vector<unsigned char> out(lum_.size() * 2);
    for (std::size_t i = 0; i < lum_.size(); ++i) {
        out[i * 2] = static_cast<unsigned char>(std::lround(std::clamp(lum_[i], 0.0f, 1.0f) * 255.0f));
        out[i * 2 + 1] = static_cast<unsigned char>(std::lround(std::clamp(alpha_[i], 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

}  // namespace bt::frontend::icons
