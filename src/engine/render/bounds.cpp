/*
 * Builds, grows, tests and transforms axis-aligned boxes, with min above max standing for empty.
 */
#include "engine/render/bounds.h"

#include <glm/common.hpp>
#include <glm/vec4.hpp>

namespace bt {

Bounds Bounds::from_center_size(const glm::vec3& center, const glm::vec3& size) {
    // abs() keeps a negative size from giving an empty box: -2 becomes a half of 1.
    glm::vec3 half = glm::abs(size) * 0.5f;
    return {center - half, center + half};
}

void Bounds::encapsulate(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Bounds::encapsulate(const Bounds& other) {
    // Folding in an empty box's inverted corners would stretch this one across the whole float
    // range.
    if (other.empty()) return;
    encapsulate(other.min);
    encapsulate(other.max);
}

bool Bounds::contains(const glm::vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}

Bounds Bounds::transformed(const glm::mat4& m) const {
    Bounds out;
    if (empty()) return out;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks one axis's end: i = 5 takes max.x, min.y, max.z.
        glm::vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        out.encapsulate(glm::vec3(m * glm::vec4(corner, 1.0f)));
    }
    return out;
}

}  // namespace bt
