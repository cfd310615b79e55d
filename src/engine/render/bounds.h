// Bounds: an axis-aligned box given by its corners, for meshes and renderers. An empty
// Bounds (min above max) holds nothing until a point is added.
#pragma once

#include <limits>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace bt {

struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    static Bounds from_center_size(const glm::vec3& center, const glm::vec3& size);

    bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 center() const { return empty() ? glm::vec3(0.0f) : (min + max) * 0.5f; }
    glm::vec3 size() const { return empty() ? glm::vec3(0.0f) : max - min; }
    glm::vec3 extents() const { return size() * 0.5f; }

    void encapsulate(const glm::vec3& p);
    void encapsulate(const Bounds& other);
    bool contains(const glm::vec3& p) const;
    // The box around this one after the transform (its eight corners moved).
    Bounds transformed(const glm::mat4& m) const;
};

}  // namespace bt
