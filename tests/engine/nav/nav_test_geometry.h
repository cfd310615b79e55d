// Triangle soups for the navigation tests: flat floors and solid boxes.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace bt::test {

// A horizontal rectangle at height y from (x0, z0) to (x1, z1).
inline void add_floor(std::vector<glm::vec3>& out, float x0, float z0, float x1, float z1, float y = 0) {
    const glm::vec3 a(x0, y, z0), b(x1, y, z0), c(x1, y, z1), d(x0, y, z1);
    out.insert(out.end(), {a, c, b, a, d, c});
}

// The twelve triangles of an axis-aligned box.
inline void add_box(std::vector<glm::vec3>& out, const glm::vec3& center, const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    glm::vec3 v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = center + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces) out.insert(out.end(), {v[f[0]], v[f[1]], v[f[2]], v[f[0]], v[f[2]], v[f[3]]});
}

}  // namespace bt::test
