// NavMeshSettings: the agent size and voxel resolution the navigation mesh is baked for
// (lengths in metres, the slope in degrees; used from the next bake), and how much path
// planning the service does per frame.
#pragma once

#include <glm/vec3.hpp>

namespace bt {

struct NavMeshSettings {
    float agent_radius = 0.5f;     // walls and ledges are kept this far from the walkable edge
    float agent_height = 2.0f;     // lower overhangs are not walkable
    float max_climb = 0.4f;        // steps up to this height are walked over
    float max_slope = 45.0f;       // steeper surfaces are not walkable
    float cell_size = 0.2f;        // horizontal voxel size
    float cell_height = 0.1f;      // vertical voxel size
    int tile_size = 64;            // cells per tile side; large worlds bake tile by tile
    float min_region_area = 2.0f;  // square metres; smaller isolated patches are dropped
    // How far from a query point (a destination, an agent's spawn) the mesh is searched.
    glm::vec3 snap_extents{2.0f, 3.0f, 2.0f};
    // Full path searches per frame; agents beyond it keep walking their old path, pending,
    // and are served first in the next frame.
    int plans_per_frame = 16;
};

}  // namespace bt
