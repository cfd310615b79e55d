#include "frontend/render3d/frustum.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace bt::frontend {

Frustum::Frustum(const glm::mat4& m) {
    auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const glm::vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
}

bool Frustum::intersects(const Bounds& box) const {
    if (box.empty()) return false;
    for (const glm::vec4& p : planes_) {
        // The box corner furthest along the plane's normal.
        const glm::vec3 far_corner(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                                   p.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(glm::vec3(p), far_corner) + p.w < 0) return false;
    }
    return true;
}

bool Frustum::intersects_swept(const Bounds& box, const glm::vec3& sweep) const {
    if (box.empty()) return false;
    for (const glm::vec4& p : planes_) {
        const glm::vec3 n(p);
        const glm::vec3 far_corner(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                                   p.z >= 0 ? box.max.z : box.min.z);
        // The swept box is the hull of the box at both ends: outside a plane when both ends are.
        const float at_start = glm::dot(n, far_corner) + p.w;
        if (std::max(at_start, at_start + glm::dot(n, sweep)) < 0) return false;
    }
    return true;
}

}  // namespace bt::frontend
