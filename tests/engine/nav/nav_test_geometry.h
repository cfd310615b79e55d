// Triangle soups for the navigation tests: flat floors and solid boxes.
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/shape_mesh.h"

namespace bt::test {

// A horizontal rectangle at height y from (x0, z0) to (x1, z1).
inline void add_floor(std::vector<glm::vec3>& out, float x0, float z0, float x1, float z1, float y = 0) {
    const glm::vec3 a(x0, y, z0), b(x1, y, z0), c(x1, y, z1), d(x0, y, z1);
    out.insert(out.end(), {a, c, b, a, d, c});
}

// The twelve triangles of an axis-aligned box.
inline void add_box(std::vector<glm::vec3>& out, const glm::vec3& center, const glm::vec3& size) {
    bt::shape_mesh::box(glm::mat4(1.0f), center, size * 0.5f, out);
}

}  // namespace bt::test
