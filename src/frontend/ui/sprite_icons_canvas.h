// IconCanvas: the square (luminance, alpha) bitmap a sprite icon is painted on, and the signed
// distances its painters build shapes from. Shapes are in icon units (the unit square, y down)
// and negative inside; each is painted with a one-pixel soft edge.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace bt::frontend::icons {

using glm::vec2;

// Luminances: the badges' dark back and the light picture on it.
inline constexpr float kDark = 0.14f;
inline constexpr float kLight = 0.97f;

inline float circle(vec2 p, vec2 centre, float r) { return glm::length(p - centre) - r; }

inline float box(vec2 p, vec2 centre, vec2 half, float r) {
    const vec2 q = glm::abs(p - centre) - half + vec2(r);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Close to the true distance for ellipses that are not too flat.
inline float ellipse(vec2 p, vec2 centre, vec2 radii) {
    const vec2 q = (p - centre) / radii;
    return (glm::length(q) - 1.0f) * std::min(radii.x, radii.y);
}

// A capsule from `a` (radius ra) to `b` (radius rb).
inline float taper(vec2 p, vec2 a, vec2 b, float ra, float rb) {
    const vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - (ra + (rb - ra) * h);
}

inline float segment(vec2 p, vec2 a, vec2 b, float r) { return taper(p, a, b, r, r); }

inline float ring(float d, float half_width) { return std::abs(d) - half_width; }

// Union with a rounded seam `k` wide.
inline float smooth_union(float a, float b, float k) {
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

// Folds the left half onto the right: a shape drawn for x >= 0.5 comes out mirrored.
inline vec2 mirrored(vec2 p) { return {0.5f + std::abs(p.x - 0.5f), p.y}; }

// Where to evaluate a shape for it to come out turned `degrees` clockwise (on screen) about `centre`.
vec2 turned(vec2 p, vec2 centre, float degrees);

// A closed polygon: distance to its edges, negative inside (even-odd).
float polygon(vec2 p, std::span<const vec2> corners);
// A line through `points` whose radius runs from r0 at the first point to r1 at the last.
float stroke(vec2 p, std::span<const vec2> points, float r0, float r1);

std::vector<vec2> star_points(int points, vec2 centre, float outer, float inner);

class IconCanvas {
public:
    explicit IconCanvas(int size);

    // Paints a shape over what is there, at `opacity`.
    template <typename Shape>
    void paint(const Shape& shape, float lum, float opacity = 1.0f) {
        each(shape, [&](std::size_t i, float cover) {
            cover *= opacity;
            const float a = cover + alpha_[i] * (1.0f - cover);
            if (a > 0.0f) lum_[i] = (lum * cover + lum_[i] * alpha_[i] * (1.0f - cover)) / a;
            alpha_[i] = a;
        });
    }

    // Clears a shape out of what is there.
    template <typename Shape>
    void cut(const Shape& shape) {
        each(shape, [&](std::size_t i, float cover) { alpha_[i] *= 1.0f - cover; });
    }

    // The badges: a dark disc first, and last its light rim, which also trims what the picture
    // painted beyond it. `inside_badge` keeps a shape within the rim.
    void badge_back();
    void badge_rim();
    static float inside_badge(vec2 p, float d) { return std::max(d, circle(p, {0.5f, 0.5f}, kBadgeInner + 0.01f)); }

    // size x size (luminance, alpha) pairs, row by row, top row first.
    std::vector<unsigned char> bytes() const;

    static constexpr float kBadgeOuter = 0.485f;
    static constexpr float kBadgeInner = 0.43f;

private:
    // Calls apply(index, cover) for each pixel the shape covers. A square of pixels far from
    // the shape's edge is decided by one sample at its centre, else split in four: the
    // distances are close to true ones, and the margin allows for those that are not.
    template <typename Shape, typename Apply>
    void each(const Shape& shape, Apply&& apply) {
        int side = 1;
        while (side < size_) side *= 2;
        square(shape, apply, 0, 0, side);
    }

    template <typename Shape, typename Apply>
    void square(const Shape& shape, Apply& apply, int x0, int y0, int side) {
        if (x0 >= size_ || y0 >= size_) return;
        const float n = static_cast<float>(size_);
        const vec2 mid((static_cast<float>(x0) + 0.5f * static_cast<float>(side)) / n,
                       (static_cast<float>(y0) + 0.5f * static_cast<float>(side)) / n);
        const float d = shape(mid) * n;  // pixels
        if (side == 1) {
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover > 0.0f) apply(static_cast<std::size_t>(y0 * size_ + x0), cover);
            return;
        }
        const float margin = 1.5f * 0.7072f * static_cast<float>(side) + 1.0f;
        if (d > margin) return;
        if (d < -margin) {
            for (int y = y0; y < std::min(y0 + side, size_); ++y)
                for (int x = x0; x < std::min(x0 + side, size_); ++x) apply(static_cast<std::size_t>(y * size_ + x), 1.0f);
            return;
        }
        const int half = side / 2;
        square(shape, apply, x0, y0, half);
        square(shape, apply, x0 + half, y0, half);
        square(shape, apply, x0, y0 + half, half);
        square(shape, apply, x0 + half, y0 + half, half);
    }

    int size_;
    std::vector<float> lum_, alpha_;
};

}  // namespace bt::frontend::icons
