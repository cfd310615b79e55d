/*
 * Resets and measures a path: clear() restores the Invalid state of a new one, and length() sums
 * straight 3D segments, so climbs count too.
 */
#include "engine/nav/nav_mesh_path.h"

#include <glm/geometric.hpp>

namespace bt {

BT_REFLECT(NavMeshPath) {
    t.field("corners", &NavMeshPath::corners).field("status", &NavMeshPath::status);
}

void NavMeshPath::clear() {
    corners.clear();
    status = NavMeshPathStatus::Invalid;
}

float NavMeshPath::length() const {
    float total = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

}  // namespace bt
