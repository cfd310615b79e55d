// NavTileBaker: turns the triangles overlapping one square tile of the world into Detour
// tile data with Recast (voxelise, drop what the agent cannot stand on or fit under, keep
// the agent radius off the walls, then regions, contours, polygons and height detail).
// Tiles are independent, so the builder bakes several at once; bake() is thread-safe.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <DetourAlloc.h>
#include <Recast.h>
#include <glm/vec3.hpp>

#include "engine/nav/nav_mesh_settings.h"
#include "engine/nav/nav_solid.h"

namespace bt {

// How the world is cut into tiles.
struct NavTileGrid {
    glm::vec3 bmin{0.0f}, bmax{0.0f};
    int tiles_x = 0, tiles_z = 0;
    int border = 0;          // cells of overlap around each tile
    float tile_world = 0;    // tile side in metres
};

struct NavTileJob {
    int x = 0, z = 0;
    std::vector<int> triangles;  // indices of the soup's triangles overlapping the tile
    std::vector<int> solids;     // indices of the solids overlapping the tile
};

struct DetourDataDeleter {
    void operator()(unsigned char* p) const { dtFree(p); }
};

struct NavTileData {
    std::unique_ptr<unsigned char, DetourDataDeleter> data;  // null: nothing walkable here
    int size = 0;
    int polygons = 0;
    std::string error;  // set when the tile could not be baked
};

class NavTileBaker {
public:
    // `verts` (three per triangle), `areas` (one per triangle) and `solids` must outlive
    // the baker.
    NavTileBaker(const NavMeshSettings& settings, const NavTileGrid& grid, const std::vector<glm::vec3>& verts,
                 const std::vector<unsigned char>& areas, const std::vector<NavSolid>& solids, int max_polygons);

    NavTileData bake(const NavTileJob& job) const;

private:
    bool fill_solid(rcContext& ctx, rcHeightfield& hf, const NavSolid& solid, int flag_merge) const;

    NavMeshSettings settings_;
    NavTileGrid grid_;
    const std::vector<glm::vec3>& verts_;
    const std::vector<unsigned char>& areas_;
    const std::vector<NavSolid>& solids_;
    int max_polygons_;
    rcConfig cfg_{};
};

}  // namespace bt
