#include "frontend/ui/sprite_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace bt::frontend {

namespace {

using glm::vec2;
// A signed distance in icon units (the icon is the unit square, y down): negative inside.
using Shape = std::function<float(vec2)>;

float box(vec2 p, vec2 centre, vec2 half, float r) {
    const vec2 q = glm::abs(p - centre) - half + vec2(r);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float circle(vec2 p, vec2 centre, float r) { return glm::length(p - centre) - r; }

float segment(vec2 p, vec2 a, vec2 b, float thickness) {
    const vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - thickness;
}

// A closed polygon: distance to its edges, negative inside (even-odd).
float polygon(vec2 p, const std::vector<vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

std::vector<vec2> star_points(int points, float outer, float inner) {
    std::vector<vec2> v;
    constexpr float kPi = 3.14159265358979f;
    for (int i = 0; i < points * 2; ++i) {
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        v.emplace_back(0.5f + r * std::cos(a), 0.53f + r * std::sin(a));
    }
    return v;
}

struct Canvas {
    int size;
    std::vector<float> lum, alpha;

    explicit Canvas(int n) : size(n), lum(static_cast<std::size_t>(n * n), 1.0f), alpha(static_cast<std::size_t>(n * n), 0.0f) {}

    // Paints a shape over what is there (or cuts it out), with a one-pixel soft edge.
    void paint(const Shape& shape, float l, bool cut = false) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const vec2 p((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                             (static_cast<float>(y) + 0.5f) / static_cast<float>(size));
                const float cover = std::clamp(0.5f - shape(p) * static_cast<float>(size), 0.0f, 1.0f);
                const std::size_t i = static_cast<std::size_t>(y * size + x);
                if (cut) {
                    alpha[i] *= 1.0f - cover;
                } else {
                    const float a = cover + alpha[i] * (1.0f - cover);
                    if (a > 0.0f) lum[i] = (l * cover + lum[i] * alpha[i] * (1.0f - cover)) / a;
                    alpha[i] = a;
                }
            }
    }

    std::vector<unsigned char> bytes() const {
        std::vector<unsigned char> out(lum.size() * 2);
        for (std::size_t i = 0; i < lum.size(); ++i) {
            out[i * 2] = static_cast<unsigned char>(std::lround(std::clamp(lum[i], 0.0f, 1.0f) * 255.0f));
            out[i * 2 + 1] = static_cast<unsigned char>(std::lround(std::clamp(alpha[i], 0.0f, 1.0f) * 255.0f));
        }
        return out;
    }
};

}  // namespace

std::vector<unsigned char> paint_icon(SpriteIcon icon, int size) {
    if (icon == SpriteIcon::None || size <= 0) return {};
    Canvas c(size);
    switch (icon) {
    case SpriteIcon::Lock:
        c.paint([](vec2 p) { return std::abs(circle(p, {0.5f, 0.42f}, 0.19f)) - 0.05f; }, 0.85f);  // the shackle
        c.paint([](vec2 p) { return box(p, {0.5f, 0.66f}, {0.3f, 0.22f}, 0.06f); }, 1.0f);
        c.paint([](vec2 p) { return std::min(circle(p, {0.5f, 0.62f}, 0.06f), box(p, {0.5f, 0.72f}, {0.025f, 0.08f}, 0.0f)); },
                1.0f, true);
        break;
    case SpriteIcon::Star: {
        const auto v = star_points(5, 0.46f, 0.2f);
        c.paint([&](vec2 p) { return polygon(p, v); }, 1.0f);
        break;
    }
    case SpriteIcon::Tick:
        c.paint([](vec2 p) {
            return std::min(segment(p, {0.18f, 0.52f}, {0.4f, 0.74f}, 0.08f), segment(p, {0.4f, 0.74f}, {0.84f, 0.26f}, 0.08f));
        }, 1.0f);
        break;
    case SpriteIcon::ArrowUp: {
        const std::vector<vec2> v = {{0.5f, 0.1f}, {0.88f, 0.5f}, {0.64f, 0.5f}, {0.64f, 0.88f},
                                     {0.36f, 0.88f}, {0.36f, 0.5f}, {0.12f, 0.5f}};
        c.paint([&](vec2 p) { return polygon(p, v) - 0.02f; }, 1.0f);
        break;
    }
    case SpriteIcon::Paw:
        c.paint([](vec2 p) {
            // The pad: a squashed circle.
            const vec2 q = (p - vec2(0.5f, 0.66f)) / vec2(1.0f, 0.82f);
            float d = glm::length(q) - 0.22f;
            for (vec2 toe : {vec2(0.2f, 0.38f), vec2(0.38f, 0.2f), vec2(0.62f, 0.2f), vec2(0.8f, 0.38f)})
                d = std::min(d, circle(p, toe, 0.11f));
            return d;
        }, 1.0f);
        break;
    case SpriteIcon::Pause:
        c.paint([](vec2 p) { return std::min(box(p, {0.33f, 0.5f}, {0.1f, 0.34f}, 0.03f), box(p, {0.67f, 0.5f}, {0.1f, 0.34f}, 0.03f)); },
                1.0f);
        break;
    case SpriteIcon::None:
        break;
    }
    return c.bytes();
}

}  // namespace bt::frontend
