// NavMeshService: the navigation mesh of the loaded scene and the agents walking on it.
// When a scene has been built it bakes the mesh from the scene's active static colliders;
// each frame (after the components' updates) it plans the agents' pending paths and moves
// them along their corridors by the scaled frame time.
//
// Box, ball and capsule colliders are baked as filled solids, so no walkable pocket is left
// inside a building. Queries snap their points onto the mesh within settings().snap_extents
// (half sizes of a box around the point). A bake that finds no walkable area leaves an empty mesh: every
// query then fails and agents refuse destinations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/nav/detour_ptr.h"
#include "engine/nav/nav_mesh_hit.h"
#include "engine/nav/nav_mesh_path.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/nav/nav_solid.h"

namespace bt {

class NavMeshAgent;
class NavMeshObstacle;

class NavMeshService : public Service {
public:
    static constexpr int kMaxPathPolygons = 1024;  // polygons of one planned path
    static constexpr int kMaxPathCorners = 256;    // corners of one calculated path

    explicit NavMeshService(NavMeshSettings settings = {});
    ~NavMeshService() override;

    const NavMeshSettings& settings() const { return settings_; }
    void set_settings(const NavMeshSettings& settings) { settings_ = settings; }  // used from the next bake

    // Bakes from a triangle soup (every three vertices a triangle). Bad settings or
    // geometry: false, the error names the fault, the current mesh stays. No walkable area:
    // false, the mesh becomes empty. Both failures are logged in one line.
    bool bake(const std::vector<glm::vec3>& triangles, std::string& error) { return bake(triangles, {}, error); }
    // The same, with the runs of triangles that close convex solids (baked filled).
    bool bake(const std::vector<glm::vec3>& triangles, const std::vector<NavSolid>& solids, std::string& error);
    void clear();  // drops the mesh
    bool has_mesh() const { return mesh_ != nullptr; }
    int tile_count() const { return tiles_; }
    int polygon_count() const { return polygons_; }
    uint64_t generation() const { return generation_; }  // changes with every bake or clear

    // The nearest mesh point within `max_distance` of `point`.
    bool sample_position(const glm::vec3& point, float max_distance, NavMeshHit& out) const;
    // Walks a straight line along the mesh surface from `from` (snapped) towards `to`. True
    // when a mesh edge stops it; `out` then holds the stop point and the edge normal. A start
    // off the mesh counts as blocked at once.
    bool raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& out) const;
    // The corners of the shortest path from `from` to `to`. True only for a complete path; an
    // unreachable `to` yields a Partial path to the nearest reachable point and false.
    bool calculate_path(const glm::vec3& from, const glm::vec3& to, NavMeshPath& out) const;

    void update() override;
    void scene_built(Scene& scene) override;
    void scene_unloading(Scene& scene) override;

    // --- used by NavMeshAgent
    void add_agent(NavMeshAgent& agent);
    void remove_agent(NavMeshAgent& agent);
    std::size_t agent_count() const { return agents_.size(); }
    // --- used by NavMeshObstacle and NavMeshAgent
    void add_obstacle(NavMeshObstacle& obstacle);
    void remove_obstacle(NavMeshObstacle& obstacle);
    // A step of `agent` from `from` to `to`, cut short by every obstacle not on its object.
    glm::vec3 clip_step(const NavMeshAgent& agent, const glm::vec3& from, const glm::vec3& to) const;
    // Nearest polygon and point within the snap extents; false when there is none.
    bool snap(const glm::vec3& point, dtPolyRef& ref, glm::vec3& on_mesh) const;
    // Plans polygons from (start_ref, start) to (end_ref, end) into `polys`; `reached` is
    // `end` or, for a partial path, the nearest point of the last polygon.
    NavMeshPathStatus plan(dtPolyRef start_ref, const glm::vec3& start, dtPolyRef end_ref, const glm::vec3& end,
                           std::vector<dtPolyRef>& polys, glm::vec3& reached) const;
    dtNavMeshQuery* query() const { return query_.get(); }
    const dtQueryFilter* filter() const { return &filter_; }

private:
    void set_mesh(DetourMeshPtr mesh, int tiles, int polygons);

    NavMeshSettings settings_;
    DetourMeshPtr mesh_;
    DetourQueryPtr query_;
    dtQueryFilter filter_;
    uint64_t generation_ = 1;
    int tiles_ = 0;
    int polygons_ = 0;
    std::vector<Ref<NavMeshAgent>> agents_;
    std::vector<Ref<NavMeshObstacle>> obstacles_;
    std::size_t plan_cursor_ = 0;  // the agent served first by the next frame's planning
    mutable std::vector<dtPolyRef> scratch_;
};

}  // namespace bt
