// NavBakeResult: what one bake produced (a mesh, nothing walkable, or a refusal and why).
#pragma once

#include <string>

#include "engine/nav/detour_ptr.h"

namespace bt {

enum class NavBakeOutcome {
    Built,            // a mesh with walkable polygons
    NothingWalkable,  // valid input without a single walkable polygon
    Failed,           // bad settings or geometry, or Recast gave up; see the error
};

struct NavBakeResult {
    NavBakeOutcome outcome = NavBakeOutcome::Failed;
    DetourMeshPtr mesh;   // set only when Built
    std::string error;    // set when Failed
    int tiles = 0;        // tiles holding polygons
    int polygons = 0;
};

}  // namespace bt
