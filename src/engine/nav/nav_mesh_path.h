// NavMeshPath: a path over the navigation mesh as its corner points (start first, end last)
// and whether it reaches the point that was asked for.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/reflect.h"

namespace bt {

enum class NavMeshPathStatus {
    Complete = 0,  // ends at the requested point (snapped onto the mesh)
    Partial = 1,   // the point cannot be reached; ends at the nearest reachable spot
    Invalid = 2,   // no path: no mesh, or start or end not on or near it
};

struct NavMeshPath {
    BT_RECORD(NavMeshPath)

    std::vector<glm::vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;

    void clear();
    float length() const;  // along the corners; 0 for fewer than two
};

}  // namespace bt
