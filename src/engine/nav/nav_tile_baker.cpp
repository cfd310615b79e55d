/*
 * Bakes one tile at a time: bake() voxelises the job's triangles in a box padded beyond the tile,
 * lets fill_solid() close the solids, and passes the result through Recast's steps to Detour's
 * packer. Each step reads what earlier ones left, so their order is fixed. A result with an error
 * has failed, one with neither error nor data is an empty tile, and otherwise the caller owns the
 * data. The members are only read after construction, so concurrent calls can share one baker.
 */
#include "engine/nav/nav_tile_baker.h"

#include <algorithm>
#include <cmath>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <glm/common.hpp>

namespace bt {

namespace {

// Polygon flags and areas of the baked mesh: everything walkable is plain ground.
constexpr unsigned short kWalkFlag = 1;
// Area 0 is an ordinary area to Detour, although Recast uses 0 for unwalkable cells; the switch
// happens only once the polygons exist.
constexpr unsigned char kGroundArea = 0;

struct HeightfieldDeleter { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactDeleter { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourDeleter { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshDeleter { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailDeleter { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

// Keeps the first error Recast reports so the bake can name it.
class CaptureContext : public rcContext {
public:
    // The base constructor turns logging and timing on together; only the log is wanted here.
    CaptureContext() : rcContext(true) { enableTimer(false); }
    const std::string& first_error() const { return error_; }

protected:
    // The text is copied because the message buffer belongs to the caller. Later errors are
    // ignored, since they may only follow from the first.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && error_.empty()) error_.assign(msg, static_cast<std::size_t>(len));
    }

private:
    std::string error_;
};

}  // namespace

// Converts the settings from metres to whole voxels once for all tiles. Rounding leans to the
// cautious side: height and radius go up, climb goes down. With the defaults, 2.0 m becomes 20
// voxels of height, 0.4 m becomes 4 of climb, and a 0.5 m radius becomes 3 cells, so 0.6 m is
// really kept.
NavTileBaker::NavTileBaker(const NavMeshSettings& s, const NavTileGrid& grid, const std::vector<glm::vec3>& verts,
                           const std::vector<unsigned char>& areas, const std::vector<NavSolid>& solids,
                           int max_polygons)
    : settings_(s), grid_(grid), verts_(verts), areas_(areas), solids_(solids), max_polygons_(max_polygons) {
    cfg_.cs = s.cell_size;
    cfg_.ch = s.cell_height;
    cfg_.walkableSlopeAngle = s.max_slope;
    cfg_.walkableHeight = static_cast<int>(std::ceil(s.agent_height / s.cell_height));
    cfg_.walkableClimb = static_cast<int>(std::floor(s.max_climb / s.cell_height));
    cfg_.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / s.cell_size));
    cfg_.maxEdgeLen = static_cast<int>(12.0f / s.cell_size);
    cfg_.maxSimplificationError = 1.3f;
    cfg_.minRegionArea = static_cast<int>(s.min_region_area / (s.cell_size * s.cell_size));
    // Counted in cells, so its real size follows cell_size: 400 cells of 0.2 m are 16 square
    // metres.
    cfg_.mergeRegionArea = 400;
    cfg_.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg_.tileSize = s.tile_size;
    cfg_.borderSize = grid.border;
    // The border is added on both sides: 64 cells with a border of 6 make a field 76 cells wide.
    cfg_.width = cfg_.tileSize + cfg_.borderSize * 2;
    cfg_.height = cfg_.tileSize + cfg_.borderSize * 2;
    cfg_.detailSampleDist = s.cell_size * 6.0f;
    cfg_.detailSampleMaxError = s.cell_height;
}

NavTileData NavTileBaker::bake(const NavTileJob& job) const {
    NavTileData out;
    CaptureContext ctx;
    const std::string where = "tile (" + std::to_string(job.x) + ", " + std::to_string(job.z) + ")";
    // `out` is captured by reference, so it must be moved out explicitly: NavTileData holds a
    // unique_ptr and cannot be copied.
    auto fail = [&](const char* step) {
        out.error = std::string("Recast failed to ") + step + " for " + where +
                    (ctx.first_error().empty() ? "" : ": " + ctx.first_error());
        return std::move(out);
    };

    rcConfig cfg = cfg_;
    const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The padding lets erosion and regions near the tile's edge see the neighbouring geometry.
    // With the grid starting at 0, a tile side of 12.8 m and a pad of 1.2 m, tile 1 spans 11.6 to
    // 26.8 m, which is 76 cells of 0.2 m. Height needs no padding, as tiles are cut only along x
    // and z.
    cfg.bmin[0] = grid_.bmin.x + static_cast<float>(job.x) * grid_.tile_world - pad;
    cfg.bmin[1] = grid_.bmin.y;
    cfg.bmin[2] = grid_.bmin.z + static_cast<float>(job.z) * grid_.tile_world - pad;
    cfg.bmax[0] = grid_.bmin.x + static_cast<float>(job.x + 1) * grid_.tile_world + pad;
    cfg.bmax[1] = grid_.bmax.y;
    cfg.bmax[2] = grid_.bmin.z + static_cast<float>(job.z + 1) * grid_.tile_world + pad;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("create the heightfield");
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(job.triangles.size() * 3);
    areas.reserve(job.triangles.size());
    for (int t : job.triangles) {
        // The soup has no shared vertices, so triangle t owns vertices 3t to 3t + 2. The indices
        // point into the whole soup, and no vertices are copied per tile.
        tris.insert(tris.end(), {t * 3, t * 3 + 1, t * 3 + 2});
        areas.push_back(areas_[static_cast<std::size_t>(t)]);
    }
    // Reads the vec3 array as packed floats; taking its first element requires a soup that is not
    // empty.
    if (!rcRasterizeTriangles(&ctx, &verts_[0].x, static_cast<int>(verts_.size()), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *solid, cfg.walkableClimb))
        return fail("rasterise the triangles");
    // Solids must be filled before the filters and the compaction, which work from the spans
    // present at that moment.
    for (int i : job.solids)
        if (!fill_solid(ctx, *solid, solids_[static_cast<std::size_t>(i)], cfg.walkableClimb))
            return fail("fill a solid");
    // This filter can make low obstacles walkable, while the next two take walkability away from
    // ledges and low gaps. Run last, it could give back what they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compact the heightfield");
    // The compact field replaces the span field, so its memory is released before the later steps
    // allocate theirs.
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erode the walkable area");
    // The region builder grows its regions from these distances, so they must be computed after
    // erosion has changed the walkable area.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("build the distance field");
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("build the regions");

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("trace the contours");
    // An empty tile is no failure: data stays null and error stays empty.
    if (cset->nconts == 0) return out;  // nothing walkable here

    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("build the polygons");
    if (pmesh->npolys == 0) return out;
    // Checked before the costly detail step. A tile with exactly max_polygons_ polygons still
    // passes.
    if (pmesh->npolys > max_polygons_) {
        out.error = where + " has " + std::to_string(pmesh->npolys) + " polygons, more than " +
                    std::to_string(max_polygons_) + "; lower tile_size";
        return out;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("build the height detail");
    // The detail step was the last reader of both the compact field and the contours.
    chf.reset();
    cset.reset();

    for (int i = 0; i < pmesh->npolys; ++i) {
        // Recast's walkable marker is swapped for the ground area. Every polygon also gets a flag,
        // because Detour's default filter passes over polygons without one.
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = kGroundArea;
        pmesh->flags[i] = kWalkFlag;
    }
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour expects these three in metres, unlike the voxel counts in cfg.
    params.walkableHeight = settings_.agent_height;
    params.walkableRadius = settings_.agent_radius;
    params.walkableClimb = settings_.max_climb;
    params.tileX = job.x;
    // Detour's second tile axis runs along world z.
    params.tileY = job.z;
    params.tileLayer = 0;
    // The polygon mesh has the border taken off its bounds again, whereas cfg's box still includes
    // the padding and would not match the tile grid.
    std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
    std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("pack the tile data");
    // Detour allocated the block, so the deleter returns it through dtFree.
    out.data.reset(data);
    out.size = size;
    out.polygons = pmesh->npolys;
    return out;
}

// Recast voxelises surfaces only: a box standing on the floor leaves the floor inside it as
// a walkable pocket. Every cell column whose centre the solid covers gets one span from its
// lowest to its highest surface, which swallows whatever lies inside.
bool NavTileBaker::fill_solid(rcContext& ctx, rcHeightfield& hf, const NavSolid& solid, int flag_merge) const {
    // Starts the bounds from the first vertex, so a solid needs at least one triangle.
    glm::vec3 lo = verts_[solid.first * 3], hi = lo;
    for (std::size_t v = solid.first * 3; v < (solid.first + solid.count) * 3; ++v) {
        lo = glm::min(lo, verts_[v]);
        hi = glm::max(hi, verts_[v]);
    }
    const float ics = 1.0f / hf.cs, ich = 1.0f / hf.ch;
    // The solid may reach beyond this tile, so its cell range is cut to the field. Flooring before
    // the cast matters at the upper end: a solid ending at cell -0.5 gives -1 and an empty loop,
    // where plain truncation would give column 0.
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - hf.bmin[0]) * ics)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((hi.x - hf.bmin[0]) * ics)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - hf.bmin[2]) * ics)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((hi.z - hf.bmin[2]) * ics)));
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const float px = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * hf.cs;
            const float pz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * hf.cs;
            float bottom = 0, top = 0;
            unsigned char top_area = RC_NULL_AREA;
            bool any = false;
            // A vertical line enters and leaves a convex solid once, so the lowest and highest
            // crossing describe the whole column. The winding does not matter, as the sign of d
            // cancels out in u and v.
            for (std::size_t t = solid.first; t < solid.first + solid.count; ++t) {
                const glm::vec3& a = verts_[t * 3];
                const glm::vec3& b = verts_[t * 3 + 1];
                const glm::vec3& c = verts_[t * 3 + 2];
                // Barycentric coordinates of the column in the triangle's xz shadow.
                const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
                if (std::abs(d) < 1e-12f) continue;  // upright: no height of its own here
                const float u = ((b.z - c.z) * (px - c.x) + (c.x - b.x) * (pz - c.z)) / d;
                const float v = ((c.z - a.z) * (px - c.x) + (a.x - c.x) * (pz - c.z)) / d;
                // Edges count as inside, so a centre on a shared edge is found twice; that does no
                // harm when only the extremes are kept.
                if (u < 0 || v < 0 || u + v > 1) continue;
                // For example, with corners at xz (0,0), (4,0), (0,4) and heights 0, 4, 8, the
                // column at (1,1) has d = 16, u = 0.5 and v = 0.25, so y = 0 + 1 + 2 = 3.
                const float y = u * a.y + v * b.y + (1 - u - v) * c.y;
                if (!any || y < bottom) bottom = y;
                if (!any || y > top) {
                    top = y;
                    // The span takes the area of its topmost triangle, so a roof is walkable or
                    // not by its own marking.
                    top_area = areas_[t];
                }
                any = true;
            }
            // Columns missed by the solid, or thinner than one voxel there, keep just the
            // rasterised surface.
            if (!any || top - bottom < hf.ch) continue;
            // Bottom rounds down and top rounds up so the span covers the solid: 0.25 to 1.02 m
            // above bmin with 0.1 m voxels gives 2 to 11.
            const int smin = std::clamp(static_cast<int>(std::floor((bottom - hf.bmin[1]) * ich)), 0, RC_SPAN_MAX_HEIGHT);
            const int smax = std::clamp(static_cast<int>(std::ceil((top - hf.bmin[1]) * ich)), smin + 1, RC_SPAN_MAX_HEIGHT);
            // Recast merges the span with those it overlaps, which removes the floor inside. If
            // the tops lie within flag_merge voxels, the walkable area wins.
            if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), top_area,
                           flag_merge))
                return false;
        }
    return true;
}

}  // namespace bt
