#include "frontend/ui/fill_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace bt::frontend {

namespace {

constexpr float kPi = 3.14159265358979f;

float degrees_to_radians(float d) { return d * kPi / 180.0f; }

void add_rect(std::vector<glm::vec2>& out, glm::vec2 lo, glm::vec2 hi) {
    out.insert(out.end(), {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}});
}

// A pie in a space where its extent is square: `box` around the centre at the origin, `scale`
// from unit-square offsets to that space.
struct Pie {
    glm::vec2 centre;      // in the unit square
    glm::vec2 scale;       // unit-square offset * scale = pie-space offset
    float start = 0.0f;    // degrees, counter-clockwise from +x
    float span = 360.0f;   // degrees the whole fill covers
};

Pie make_pie(FillMethod method, int origin, bool clockwise) {
    Pie p;
    const float side = clockwise ? 1.0f : -1.0f;
    switch (method) {
    case FillMethod::Radial90: {
        static constexpr glm::vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static constexpr float inward[4] = {45.0f, -45.0f, -135.0f, 135.0f};
        p.centre = corners[origin];
        p.scale = {1.0f, 1.0f};
        p.span = 90.0f;
        p.start = inward[origin] + side * 45.0f;
        break;
    }
    case FillMethod::Radial180: {
        static constexpr glm::vec2 edges[4] = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
        static constexpr float inward[4] = {90.0f, 180.0f, 270.0f, 0.0f};
        p.centre = edges[origin];
        p.scale = origin % 2 == 0 ? glm::vec2(2.0f, 1.0f) : glm::vec2(1.0f, 2.0f);
        p.span = 180.0f;
        p.start = inward[origin] + side * 90.0f;
        break;
    }
    default: {
        static constexpr float direction[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        p.centre = {0.5f, 0.5f};
        p.scale = {2.0f, 2.0f};
        p.span = 360.0f;
        p.start = direction[origin];
        break;
    }
    }
    return p;
}

// Where a ray from the pie's centre leaves the box [lo, hi] (which holds the centre).
glm::vec2 ray_exit(glm::vec2 dir, glm::vec2 lo, glm::vec2 hi) {
    float t = std::numeric_limits<float>::infinity();
    // Components this small are rounding left over from a whole quarter turn: along an edge
    // through the centre they would stop the ray at once.
    for (int a = 0; a < 2; ++a) {
        if (dir[a] > 1e-5f) t = std::min(t, hi[a] / dir[a]);
        if (dir[a] < -1e-5f) t = std::min(t, lo[a] / dir[a]);
    }
    return dir * t;
}

std::vector<glm::vec2> radial(FillMethod method, int origin, bool clockwise, float amount) {
    const Pie pie = make_pie(method, origin, clockwise);
    const glm::vec2 lo = (glm::vec2(0.0f) - pie.centre) * pie.scale;
    const glm::vec2 hi = (glm::vec2(1.0f) - pie.centre) * pie.scale;
    const float sweep = pie.span * amount;
    const float sign = clockwise ? -1.0f : 1.0f;  // clockwise turns towards negative angles

    auto dir_at = [&](float deg) {
        const float r = degrees_to_radians(deg);
        return glm::vec2(std::cos(r), std::sin(r));
    };
    std::vector<std::pair<float, glm::vec2>> rim;  // (degrees along the sweep, point)
    rim.emplace_back(0.0f, ray_exit(dir_at(pie.start), lo, hi));
    const glm::vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    for (glm::vec2 c : corners) {
        if (glm::length(c) < 1e-6f) continue;  // the pie's own centre
        const float angle = std::atan2(c.y, c.x) * 180.0f / kPi;
        float along = std::fmod(sign * (angle - pie.start), 360.0f);
        if (along < 0.0f) along += 360.0f;
        if (along > 1e-4f && along < sweep - 1e-4f) rim.emplace_back(along, c);
    }
    rim.emplace_back(sweep, ray_exit(dir_at(pie.start + sign * sweep), lo, hi));
    std::sort(rim.begin(), rim.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<glm::vec2> out;
    auto to_unit = [&](glm::vec2 p) { return pie.centre + p / pie.scale; };
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        const glm::vec2 a = rim[i].second, b = rim[i + 1].second;
        if (std::abs(a.x * b.y - a.y * b.x) < 1e-9f) continue;  // no area
        out.push_back(pie.centre);
        // Counter-clockwise winding keeps every triangle the same way round.
        if (clockwise) {
            out.push_back(to_unit(b));
            out.push_back(to_unit(a));
        } else {
            out.push_back(to_unit(a));
            out.push_back(to_unit(b));
        }
    }
    return out;
}

}  // namespace

int fill_origin_count(FillMethod method) {
    return method == FillMethod::Horizontal || method == FillMethod::Vertical ? 2 : 4;
}

std::vector<glm::vec2> fill_triangles(FillMethod method, int origin, bool clockwise, float amount) {
    std::vector<glm::vec2> out;
    if (!(amount > 0.0f)) return out;
    if (origin < 0 || origin >= fill_origin_count(method)) origin = 0;
    if (amount >= 1.0f) {
        add_rect(out, {0, 0}, {1, 1});
        return out;
    }
    switch (method) {
    case FillMethod::Horizontal:
        if (origin == 0) add_rect(out, {0, 0}, {amount, 1});
        else add_rect(out, {1 - amount, 0}, {1, 1});
        return out;
    case FillMethod::Vertical:
        if (origin == 0) add_rect(out, {0, 0}, {1, amount});
        else add_rect(out, {0, 1 - amount}, {1, 1});
        return out;
    default:
        return radial(method, origin, clockwise, amount);
    }
}

glm::vec2 unit_to_screen(const UiRect& r, glm::vec2 unit) {
    return {r.min.x + unit.x * r.size.x, r.min.y + (1.0f - unit.y) * r.size.y};
}

std::vector<glm::vec2> clip_triangles(const std::vector<glm::vec2>& t, glm::vec2 lo, glm::vec2 hi) {
    std::vector<glm::vec2> out;
    std::vector<glm::vec2> poly, next;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        poly.assign(t.begin() + static_cast<std::ptrdiff_t>(i), t.begin() + static_cast<std::ptrdiff_t>(i + 3));
        // One half-plane at a time: axis a, keep the side of `bound` given by `keep_above`.
        for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
            const int a = edge % 2;
            const bool above = edge < 2;
            const float bound = above ? lo[a] : hi[a];
            auto inside = [&](glm::vec2 p) { return above ? p[a] >= bound : p[a] <= bound; };
            next.clear();
            for (std::size_t k = 0; k < poly.size(); ++k) {
                const glm::vec2 p = poly[k], q = poly[(k + 1) % poly.size()];
                if (inside(p)) next.push_back(p);
                if (inside(p) != inside(q)) next.push_back(p + (q - p) * ((bound - p[a]) / (q[a] - p[a])));
            }
            poly.swap(next);
        }
        for (std::size_t k = 1; k + 1 < poly.size(); ++k) out.insert(out.end(), {poly[0], poly[k], poly[k + 1]});
    }
    return out;
}

float triangles_area(const std::vector<glm::vec2>& t) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const glm::vec2 a = t[i + 1] - t[i], b = t[i + 2] - t[i];
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

}  // namespace bt::frontend
