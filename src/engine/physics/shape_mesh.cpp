#include "engine/physics/shape_mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/log.h"

namespace bt::shape_mesh {

std::string describe(const glm::vec3& v) {
    return "(" + to_log_text(v.x) + ", " + to_log_text(v.y) + ", " + to_log_text(v.z) + ")";
}

float max_abs(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

void add_triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, std::vector<glm::vec3>& out) {
    // No area, relative to its size (float rounding leaves slivers at the poles of a ball).
    const glm::vec3 e0 = b - a, e1 = c - a;
    if (glm::length(glm::cross(e0, e1)) <= 1e-6f * (glm::dot(e0, e0) + glm::dot(e1, e1))) return;
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

void box(const glm::mat4& to_world, const glm::vec3& center, const glm::vec3& half, std::vector<glm::vec3>& out) {
    // A mirroring matrix turns the winding over; swap two corners to keep it facing outwards.
    const bool mirrored = glm::determinant(glm::mat3(to_world)) < 0;
    for (int k = 0; k < 3; ++k) {
        const int u = (k + 1) % 3, v = (k + 2) % 3;
        for (float s : {1.0f, -1.0f}) {
            glm::vec3 q[4];
            const float au[4] = {-1, 1, 1, -1}, av[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i) {
                glm::vec3 p = center;
                p[k] += s * half[k];
                p[u] += au[i] * half[u];
                p[v] += av[i] * half[v];
                q[i] = glm::vec3(to_world * glm::vec4(p, 1.0f));
            }
            // (u, v) winds around +k; the face on the -k side winds the other way.
            if ((s < 0) != mirrored) std::swap(q[1], q[3]);
            add_triangle(q[0], q[1], q[2], out);
            add_triangle(q[0], q[2], q[3], out);
        }
    }
}

void capsule(const glm::vec3& center, const glm::quat& rotation, float r, float straight, int axis,
             std::vector<glm::vec3>& out) {
    constexpr int kLatitudes = 4;   // rings per hemisphere
    constexpr int kSegments = 12;   // around the axis
    glm::vec3 e[3] = {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)};
    // A right-handed frame with `up` along the capsule: x' = e[a+2], y' = e[a], z' = e[a+1].
    const glm::vec3 up = rotation * e[axis];
    const glm::vec3 xa = rotation * e[(axis + 2) % 3];
    const glm::vec3 za = rotation * e[(axis + 1) % 3];
    struct Row {
        float y, rr;
    };
    std::vector<Row> rows;
    for (int i = 0; i <= kLatitudes; ++i) {
        float phi = glm::half_pi<float>() * (1.0f - static_cast<float>(i) / kLatitudes);
        rows.push_back({straight * 0.5f + r * std::sin(phi), i == 0 ? 0.0f : r * std::cos(phi)});
    }
    for (int i = 0; i <= kLatitudes; ++i) {
        float phi = -glm::half_pi<float>() * static_cast<float>(i) / kLatitudes;
        rows.push_back({-straight * 0.5f + r * std::sin(phi), i == kLatitudes ? 0.0f : r * std::cos(phi)});
    }
    auto at = [&](const Row& row, int j) {
        float th = glm::two_pi<float>() * static_cast<float>(j) / kSegments;
        return center + up * row.y + xa * (row.rr * std::cos(th)) + za * (row.rr * std::sin(th));
    };
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        for (int j = 0; j < kSegments; ++j) {
            glm::vec3 u0 = at(rows[i], j), u1 = at(rows[i], j + 1);
            glm::vec3 l0 = at(rows[i + 1], j), l1 = at(rows[i + 1], j + 1);
            add_triangle(u0, u1, l0, out);
            add_triangle(u1, l1, l0, out);
        }
    }
}

}  // namespace bt::shape_mesh
