/*
 * Bakes in one pass: it checks the input, marks triangles walkable by slope, lays a tile grid over
 * the bounds, sorts triangles and solids into tile jobs, bakes those on several threads and adds
 * the results to one Detour mesh. The checks come first because the later steps index and convert
 * without testing again. A refusal returns early with `error` filled, while input without any
 * floor gives NothingWalkable and no error, so a caller can tell the two apart.
 */
#include "engine/nav/nav_mesh_builder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>

#include <DetourNavMesh.h>
#include <Recast.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/worker_threads.h"
#include "engine/nav/nav_tile_baker.h"

namespace bt {

namespace {

// Detour poly references have 22 bits for tile and polygon indices.
constexpr int kRefBits = 22;
// Keeping 8 bits for polygons leaves 14 for tiles: a grid may have up to 16384 tiles, and even
// then each tile can hold 256 polygons.
constexpr int kMinPolyBits = 8;

std::string describe(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

int bits_for(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

}  // namespace

// The single-field float ranges are written as !(in range) so that a NaN, which fails every
// comparison, is refused too. cell_height is known to be at least 0.01 before the last check
// divides by it. There, an agent 3 m tall at a cell_height of 0.01 would take 300 cells and is
// refused.
std::string NavMeshBuilder::check_settings(const NavMeshSettings& s) {
    auto bad = [](const char* field, float value, const char* rule) {
        return std::string("setting ") + field + " is " + std::to_string(value) + ", " + rule;
    };
    if (!(s.agent_radius >= 0 && s.agent_radius < 100)) return bad("agent_radius", s.agent_radius, "it must be 0 to 100");
    if (!(s.agent_height > 0 && s.agent_height < 100)) return bad("agent_height", s.agent_height, "it must be above 0 and below 100");
    if (!(s.max_climb >= 0 && s.max_climb < 100)) return bad("max_climb", s.max_climb, "it must be 0 to 100");
    if (!(s.max_slope >= 0 && s.max_slope < 90)) return bad("max_slope", s.max_slope, "it must be 0 to below 90 degrees");
    if (!(s.cell_size >= 0.01f && s.cell_size <= 10)) return bad("cell_size", s.cell_size, "it must be 0.01 to 10");
    if (!(s.cell_height >= 0.01f && s.cell_height <= 10)) return bad("cell_height", s.cell_height, "it must be 0.01 to 10");
    if (s.tile_size < 16 || s.tile_size > 1024)
        return bad("tile_size", static_cast<float>(s.tile_size), "it must be 16 to 1024 cells");
    if (!(s.min_region_area >= 0)) return bad("min_region_area", s.min_region_area, "it must be 0 or more");
    // Recast keeps heights in 16 bits of cells; the agent must fit in its 8-bit fields too.
    if (s.agent_height / s.cell_height > 255 || s.max_climb / s.cell_height > 255)
        return bad("cell_height", s.cell_height, "too small for the agent height and climb");
    return {};
}

NavBakeResult NavMeshBuilder::build(const std::vector<glm::vec3>& triangles, const std::vector<NavSolid>& solids) const {
    NavBakeResult result;
    if (std::string e = check_settings(settings_); !e.empty()) {
        result.error = e;
        return result;
    }
    if (triangles.size() % 3 != 0) {
        result.error = "the triangle list has " + std::to_string(triangles.size()) +
                       " vertices, which is not a whole number of triangles";
        return result;
    }
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const glm::vec3& v = triangles[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || std::abs(v.x) > 1e6f ||
            std::abs(v.y) > 1e6f || std::abs(v.z) > 1e6f) {
            result.error = "vertex " + std::to_string(i) + " of the triangle list is " + describe(v) +
                           ", not a finite point within a million metres";
            return result;
        }
    }
    const int tri_count = static_cast<int>(triangles.size() / 3);
    for (std::size_t i = 0; i < solids.size(); ++i)
        if (solids[i].count == 0 || solids[i].first + solids[i].count > static_cast<std::size_t>(tri_count)) {
            result.error = "solid " + std::to_string(i) + " names triangles " + std::to_string(solids[i].first) +
                           " to " + std::to_string(solids[i].first + solids[i].count) + " of " +
                           std::to_string(tri_count);
            return result;
        }

    // Walkability per triangle by slope alone: the winding of collider surfaces is not ours
    // to rely on, so a face counts as floor whether its normal points up or down.
    std::vector<unsigned char> areas(static_cast<std::size_t>(tri_count), RC_NULL_AREA);
    // The cosine is the upward share of a unit normal that a floor must exceed. At a max_slope of
    // 45 degrees it is about 0.707: a 30 degree ramp has 0.866 and passes, a 60 degree one has 0.5
    // and does not.
    const float min_up = std::cos(glm::radians(settings_.max_slope));
    bool any_walkable = false;
    for (int t = 0; t < tri_count; ++t) {
        const glm::vec3& a = triangles[static_cast<std::size_t>(t) * 3];
        glm::vec3 n = glm::cross(triangles[static_cast<std::size_t>(t) * 3 + 1] - a,
                                 triangles[static_cast<std::size_t>(t) * 3 + 2] - a);
        const float len = glm::length(n);
        // The length is twice the triangle's area, so a degenerate triangle would divide by zero
        // below. It stays RC_NULL_AREA but is still sorted into the tiles.
        if (len <= 1e-12f) continue;
        if (std::abs(n.y) / len > min_up) {
            areas[static_cast<std::size_t>(t)] = RC_WALKABLE_AREA;
            any_walkable = true;
        }
    }
    // An empty triangle list also ends here, which is what makes reading triangles[0] below valid.
    if (!any_walkable) {
        result.outcome = NavBakeOutcome::NothingWalkable;
        return result;
    }

    NavTileGrid grid;
    grid.bmin = grid.bmax = triangles[0];
    for (const glm::vec3& v : triangles) {
        grid.bmin = glm::min(grid.bmin, v);
        grid.bmax = glm::max(grid.bmax, v);
    }
    grid.bmax.y += settings_.agent_height;  // room above the highest floor
    if ((grid.bmax.y - grid.bmin.y) / settings_.cell_height > static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
        result.error = "the geometry is " + std::to_string(grid.bmax.y - grid.bmin.y) + " m tall, more than " +
                       std::to_string(static_cast<float>(RC_SPAN_MAX_HEIGHT) * settings_.cell_height) +
                       " m at a cell_height of " + std::to_string(settings_.cell_height);
        return result;
    }
    const float cs = settings_.cell_size;
    const int cells_x = std::max(1, static_cast<int>(std::ceil((grid.bmax.x - grid.bmin.x) / cs)));
    const int cells_z = std::max(1, static_cast<int>(std::ceil((grid.bmax.z - grid.bmin.z) / cs)));
    const int ts = settings_.tile_size;
    grid.tiles_x = (cells_x + ts - 1) / ts;
    grid.tiles_z = (cells_z + ts - 1) / ts;
    grid.tile_world = static_cast<float>(ts) * cs;
    // In cells: the agent radius rounded up, plus 3, so a 0.5 m radius at a cell_size of 0.3 gives
    // 2 + 3 = 5. Each tile is given geometry this far beyond its edge, so that a wall just across
    // the edge still counts.
    grid.border = static_cast<int>(std::ceil(settings_.agent_radius / cs)) + 3;

    const int64_t tile_total = static_cast<int64_t>(grid.tiles_x) * grid.tiles_z;
    const int max_tile_bits = kRefBits - kMinPolyBits;
    if (tile_total > (int64_t{1} << max_tile_bits)) {
        result.error = "the geometry spans " + std::to_string(grid.bmax.x - grid.bmin.x) + " x " +
                       std::to_string(grid.bmax.z - grid.bmin.z) + " m, " + std::to_string(tile_total) +
                       " tiles, more than " + std::to_string(1 << max_tile_bits) + "; raise tile_size or cell_size";
        return result;
    }
    // Bits the tile index does not need go to polygons, up to 16. With 100 tiles, 7 bits are taken
    // and 15 remain, enough for 32768 polygons per tile.
    const int tile_bits = bits_for(static_cast<int>(tile_total));
    const int poly_bits = std::min(16, kRefBits - tile_bits);

    // Sort the triangles into the tiles their footprint (plus the tile border) touches.
    std::vector<NavTileJob> jobs(static_cast<std::size_t>(tile_total));
    for (int z = 0; z < grid.tiles_z; ++z)
        for (int x = 0; x < grid.tiles_x; ++x) {
            NavTileJob& j = jobs[static_cast<std::size_t>(z * grid.tiles_x + x)];
            j.x = x;
            j.z = z;
        }
    const float pad = static_cast<float>(grid.border) * cs;
    // The clamp matters at both ends: padding pushes the lowest triangles to tile -1, and a vertex
    // exactly on the upper bound can come out as `count`.
    auto tile_index = [&](float world, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((world - origin) / grid.tile_world)), 0, count - 1);
    };
    for (int t = 0; t < tri_count; ++t) {
        const glm::vec3* v = &triangles[static_cast<std::size_t>(t) * 3];
        const glm::vec3 lo = glm::min(glm::min(v[0], v[1]), v[2]);
        const glm::vec3 hi = glm::max(glm::max(v[0], v[1]), v[2]);
        const int x0 = tile_index(lo.x - pad, grid.bmin.x, grid.tiles_x), x1 = tile_index(hi.x + pad, grid.bmin.x, grid.tiles_x);
        const int z0 = tile_index(lo.z - pad, grid.bmin.z, grid.tiles_z), z1 = tile_index(hi.z + pad, grid.bmin.z, grid.tiles_z);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) jobs[static_cast<std::size_t>(z * grid.tiles_x + x)].triangles.push_back(t);
    }
    // A solid goes, as an index, to each tile its whole padded box touches. The baker holds the
    // full lists, so it can reach the solid's complete run even where a tile lists just part of
    // its triangles.
    for (std::size_t i = 0; i < solids.size(); ++i) {
        glm::vec3 lo = triangles[solids[i].first * 3], hi = lo;
        for (std::size_t v = solids[i].first * 3; v < (solids[i].first + solids[i].count) * 3; ++v) {
            lo = glm::min(lo, triangles[v]);
            hi = glm::max(hi, triangles[v]);
        }
        const int x0 = tile_index(lo.x - pad, grid.bmin.x, grid.tiles_x), x1 = tile_index(hi.x + pad, grid.bmin.x, grid.tiles_x);
        const int z0 = tile_index(lo.z - pad, grid.bmin.z, grid.tiles_z), z1 = tile_index(hi.z + pad, grid.bmin.z, grid.tiles_z);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                jobs[static_cast<std::size_t>(z * grid.tiles_x + x)].solids.push_back(static_cast<int>(i));
    }
    // This must follow both sorting loops, which find a job at z * tiles_x + x. Erasing breaks
    // that numbering; from here a job is located by its own x and z.
    std::erase_if(jobs, [](const NavTileJob& j) { return j.triangles.empty(); });

    const NavTileBaker baker(settings_, grid, triangles, areas, solids, 1 << poly_bits);
    std::vector<NavTileData> outputs(jobs.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic counter hands out each index once, so workers write to different, already
        // allocated slots and need no lock around `outputs`.
        for (std::size_t i = next++; i < jobs.size(); i = next++) outputs[i] = baker.bake(jobs[i]);
    };
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min<std::size_t>({hw, jobs.size(), 16});
    // The pool is a local of the else branch, so it is destroyed before the outputs are read. The
    // loop below depends on all baking being over by then.
    if (workers <= 1) work();
    else WorkerThreads pool(workers, work);  // without threads, this thread bakes every tile

    for (const NavTileData& o : outputs)
        if (!o.error.empty()) {
            result.error = o.error;
            return result;
        }

    DetourMeshPtr mesh(dtAllocNavMesh());
    dtNavMeshParams params{};
    // Origin and tile size must match the grid the tiles were baked on, or Detour would look for a
    // position in the wrong tile.
    params.orig[0] = grid.bmin.x;
    params.orig[1] = grid.bmin.y;
    params.orig[2] = grid.bmin.z;
    params.tileWidth = grid.tile_world;
    params.tileHeight = grid.tile_world;
    params.maxTiles = 1 << tile_bits;
    params.maxPolys = 1 << poly_bits;
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        result.error = "Detour could not set up a mesh of " + std::to_string(tile_total) + " tiles";
        return result;
    }
    for (NavTileData& o : outputs) {
        if (!o.data) continue;
        // With DT_TILE_FREE_DATA the mesh takes the buffer only when the call succeeds, so the
        // release has to come after the check. After a refusal `o.data` still owns the buffer and
        // frees it.
        if (dtStatusFailed(mesh->addTile(o.data.get(), o.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            result.error = "Detour refused a baked tile";
            return result;
        }
        o.data.release();  // the mesh frees it now
        ++result.tiles;
        result.polygons += o.polygons;
    }
    // Triangles can pass the slope test and still leave no tile, for example on a ledge too narrow
    // for the agent radius.
    if (result.tiles == 0) {
        result.outcome = NavBakeOutcome::NothingWalkable;
        return result;
    }
    result.outcome = NavBakeOutcome::Built;
    result.mesh = std::move(mesh);
    return result;
}

}  // namespace bt
