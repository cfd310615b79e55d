/*
 * Derives a mesh's bounds and smooth normals from its positions and indices, and checks that its
 * arrays fit together. Both recalculations start from scratch, so they can be repeated after
 * edits, and neither changes positions or indices. problem() only reads, and reports the first
 * fault it meets.
 */
#include "engine/render/mesh.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace bt {

void Mesh::recalculate_bounds() {
    bounds = Bounds{};
    for (const glm::vec3& p : positions) bounds.encapsulate(p);
}

void Mesh::recalculate_normals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // An out-of-range index drops its whole triangle here; problem() is what reports it.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Left unnormalised: its length is twice the triangle's area, so larger triangles pull
        // harder on the shared normals.
        glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        float len = glm::length(n);
        // Opposed or degenerate triangles can sum to zero, and dividing by that length would give
        // NaN.
        n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    }
}

std::string Mesh::problem() const {
    if (indices.size() % 3 != 0)
        return name + ": " + std::to_string(indices.size()) + " indices is not a whole number of triangles";
    if (normals.size() != positions.size() || uvs.size() != positions.size())
        return name + ": " + std::to_string(positions.size()) + " positions but " + std::to_string(normals.size()) +
               " normals and " + std::to_string(uvs.size()) + " uvs";
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= positions.size())
            return name + ": index " + std::to_string(i) + " is " + std::to_string(indices[i]) + ", past the " +
                   std::to_string(positions.size()) + " positions";
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const glm::vec3& p = positions[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return name + ": position " + std::to_string(i) + " is not finite";
    }
    return {};
}

}  // namespace bt
