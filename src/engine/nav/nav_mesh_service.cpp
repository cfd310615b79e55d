/*
 * Holds one Detour mesh with its path query, answers geometric questions about it, and drives the
 * registered agents each frame. Meshes enter and leave through set_mesh(), whether from a bake, a
 * scene load or a clear, so mesh, query, counts and generation change together. Queries first snap
 * a world point to a polygon, then work on polygon refs; without a query they fail early. The
 * frame update runs in a fixed order: agents sync with the service, a limited number plan, then
 * all steer. Obstacles live outside the mesh and only shorten steps.
 */
#include "engine/nav/nav_mesh_service.h"

#include <algorithm>
#include <cfloat>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_obstacle.h"

namespace bt {

namespace {
// Size of the query's node pool. A search that uses it up ends with the best corridor found so
// far, which plan() then reports as Partial.
constexpr int kSearchNodes = 4096;
}

NavMeshService::NavMeshService(NavMeshSettings settings) : settings_(settings) {
    // Sized once here because raycast() hands the raw buffer to Detour with kMaxPathPolygons as
    // its capacity. Raycasts share it, so they must not overlap.
    scratch_.resize(kMaxPathPolygons);
}

NavMeshService::~NavMeshService() = default;

bool NavMeshService::bake(const std::vector<glm::vec3>& triangles, const std::vector<NavSolid>& solids,
                          std::string& error) {
    // Only Built and NothingWalkable reach set_mesh(). A Failed bake leaves the mesh, the query
    // and the generation as they were, so paths already planned stay usable.
    NavBakeResult r = NavMeshBuilder(settings_).build(triangles, solids);
    switch (r.outcome) {
    case NavBakeOutcome::Built:
        set_mesh(std::move(r.mesh), r.tiles, r.polygons);
        error.clear();
        return true;
    case NavBakeOutcome::NothingWalkable:
        set_mesh(nullptr, 0, 0);
        error = "Navigation: the bake found no walkable area in " + std::to_string(triangles.size() / 3) +
                " triangles; the mesh is empty and agents will find no path";
        break;
    case NavBakeOutcome::Failed:
        error = "Navigation: bake refused, " + r.error + "; the previous mesh stays";
        break;
    }
    log(error);
    return false;
}

void NavMeshService::clear() { set_mesh(nullptr, 0, 0); }

void NavMeshService::set_mesh(DetourMeshPtr mesh, int tiles, int polygons) {
    // The query keeps a raw pointer to the mesh, so it goes first, before the assignment below
    // frees the old mesh.
    query_.reset();
    mesh_ = std::move(mesh);
    tiles_ = tiles;
    polygons_ = polygons;
    // Counted before the early return, so dropping the mesh changes the generation just as a new
    // one does. Polygon refs taken under an older generation belong to a mesh that is gone.
    ++generation_;
    if (!mesh_) return;
    DetourQueryPtr q(dtAllocNavMeshQuery());
    // A mesh without a query would make has_mesh() true while every search failed, so on failure
    // both are dropped and the counts go back to zero.
    if (!q || dtStatusFailed(q->init(mesh_.get(), kSearchNodes))) {
        log("Navigation: Detour could not set up the path search; the mesh is dropped");
        mesh_.reset();
        tiles_ = polygons_ = 0;
        return;
    }
    query_ = std::move(q);
}

bool NavMeshService::snap(const glm::vec3& point, dtPolyRef& ref, glm::vec3& on_mesh) const {
    ref = 0;
    if (!query_) return false;
    const float extents[3] = {settings_.snap_extents.x, settings_.snap_extents.y, settings_.snap_extents.z};
    float nearest[3];
    // Detour reports success even when the box holds no polygon and signals that with a zero ref,
    // so both are tested. On failure on_mesh is left unwritten.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, extents, &filter_, &ref, nearest)) || ref == 0) return false;
    on_mesh = glm::vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

bool NavMeshService::sample_position(const glm::vec3& point, float max_distance, NavMeshHit& out) const {
    out = NavMeshHit{};
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!query_ || !(max_distance >= 0)) return false;
    const float extents[3] = {max_distance, max_distance, max_distance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&point.x, extents, &filter_, &ref, nearest)) || ref == 0) return false;
    const glm::vec3 p(nearest[0], nearest[1], nearest[2]);
    // The search box reaches further at its corners than the sphere: with max_distance 2, a point
    // 1.5 away on each axis lies in the box but is about 2.6 away, and is refused.
    const float d = glm::distance(p, point);
    if (d > max_distance) return false;  // inside the search box but not the sphere
    out.position = p;
    out.distance = d;
    out.hit = true;
    return true;
}

bool NavMeshService::raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& out) const {
    out = NavMeshHit{};
    dtPolyRef start = 0;
    glm::vec3 start_pos;
    if (!snap(from, start, start_pos)) {
        out.position = from;
        out.hit = true;
        return true;
    }
    float t = 0;
    float normal[3] = {0, 0, 0};
    int visited = 0;
    if (dtStatusFailed(query_->raycast(start, &start_pos.x, &to.x, &filter_, &t, normal, scratch_.data(), &visited,
                                       kMaxPathPolygons))) {
        out.position = start_pos;
        out.hit = true;
        return true;
    }
    // Detour sets t to FLT_MAX when the ray reaches its end without meeting an edge. The position
    // is then `to` as given, with its height not moved onto the mesh.
    if (t == FLT_MAX) {
        out.position = to;
        out.distance = glm::distance(start_pos, to);
        return false;
    }
    // t is the fraction of the way from the snapped start: 0.25 on an 8 m line stops after 2 m.
    // The height interpolated here lies on the straight line, so it is replaced by the surface
    // height of the last polygon visited, where that can be read.
    out.position = start_pos + (to - start_pos) * t;
    float h = 0;
    if (visited > 0 && dtStatusSucceed(query_->getPolyHeight(scratch_[static_cast<std::size_t>(visited - 1)],
                                                             &out.position.x, &h)))
        out.position.y = h;
    out.normal = glm::vec3(normal[0], normal[1], normal[2]);
    out.distance = glm::distance(start_pos, out.position);
    out.hit = true;
    return true;
}

NavMeshPathStatus NavMeshService::plan(dtPolyRef start_ref, const glm::vec3& start, dtPolyRef end_ref,
                                       const glm::vec3& end, std::vector<dtPolyRef>& polys, glm::vec3& reached) const {
    polys.clear();
    reached = start;
    if (!query_ || !start_ref || !end_ref) return NavMeshPathStatus::Invalid;
    int count = 0;
    // Detour writes into a plain array, so the vector is opened to full capacity first and cut to
    // the returned count afterwards.
    polys.resize(kMaxPathPolygons);
    const dtStatus st = query_->findPath(start_ref, end_ref, &start.x, &end.x, &filter_, polys.data(), &count,
                                         kMaxPathPolygons);
    polys.resize(static_cast<std::size_t>(std::max(count, 0)));
    if (dtStatusFailed(st) || polys.empty()) {
        polys.clear();
        return NavMeshPathStatus::Invalid;
    }
    // Success from findPath does not mean arrival; only a corridor whose last polygon is the
    // goal's is Complete.
    if (polys.back() == end_ref) {
        reached = end;
        return NavMeshPathStatus::Complete;
    }
    // The search ended short of the goal: head for the point of the last polygon nearest it.
    float closest[3];
    // If this lookup fails, `reached` keeps the start position set at the top.
    if (dtStatusSucceed(query_->closestPointOnPoly(polys.back(), &end.x, closest, nullptr)))
        reached = glm::vec3(closest[0], closest[1], closest[2]);
    return NavMeshPathStatus::Partial;
}

bool NavMeshService::calculate_path(const glm::vec3& from, const glm::vec3& to, NavMeshPath& out) const {
    out.clear();
    dtPolyRef start_ref = 0, end_ref = 0;
    glm::vec3 start, end;
    if (!snap(from, start_ref, start) || !snap(to, end_ref, end)) return false;
    std::vector<dtPolyRef> polys;
    glm::vec3 reached;
    const NavMeshPathStatus status = plan(start_ref, start, end_ref, end, polys, reached);
    if (status == NavMeshPathStatus::Invalid) return false;
    float corners[kMaxPathCorners * 3];
    int count = 0;
    // Pulls the polygon corridor tight into corner points. It aims at `reached` rather than `end`,
    // because on a partial path `end` lies outside the corridor.
    if (dtStatusFailed(query_->findStraightPath(&start.x, &reached.x, polys.data(), static_cast<int>(polys.size()),
                                                corners, nullptr, nullptr, &count, kMaxPathCorners)) ||
        count == 0)
        return false;
    out.corners.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    out.status = status;
    // A partial path also returns false, but with its corners and status filled in, so callers
    // that accept one must look at the status.
    return status == NavMeshPathStatus::Complete;
}

void NavMeshService::update() {
    const float dt = Engine::get().time().delta_time();
    // Dead refs go first, since the loops below dereference every entry without a check. The
    // empty-list return then also guards the modulo on the cursor.
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
    const std::size_t n = agents_.size();
    if (n == 0) return;
    for (const Ref<NavMeshAgent>& a : agents_) a->sync(*this);
    // Round robin over the agents waiting for a path, so none waits more than a few frames.
    int budget = std::max(1, settings_.plans_per_frame);
    // The list may have shrunk, and the cursor may stand one past its end. With 20 agents waiting
    // and a budget of 16, one frame serves 0 to 15 and leaves the cursor at 16; the next starts
    // with 16 to 19, then wraps to 0. If budget is left over, everyone waiting was served and the
    // cursor can stay.
    plan_cursor_ %= n;
    for (std::size_t k = 0; k < n && budget > 0; ++k) {
        const std::size_t i = (plan_cursor_ + k) % n;
        if (!agents_[i]->wants_plan()) continue;
        agents_[i]->plan(*this);
        --budget;
        if (budget == 0) plan_cursor_ = i + 1;
    }
    for (const Ref<NavMeshAgent>& a : agents_) a->steer(*this, dt);
}

void NavMeshService::scene_built(Scene& scene) {
    std::vector<glm::vec3> triangles;
    std::vector<NavSolid> solids;
    const int colliders = NavGeometry::gather(scene, triangles, solids);
    std::string error;
    if (colliders == 0) {
        // A scene without static geometry (a menu) has nothing to walk on; say so once.
        set_mesh(nullptr, 0, 0);
        log("Navigation: scene ", scene.name(), " has no static colliders; the mesh is empty and agents will find no path");
        return;
    }
    // The result and the error text are dropped here because bake() has already logged any
    // failure.
    bake(triangles, solids, error);
}

void NavMeshService::scene_unloading(Scene&) { clear(); }

void NavMeshService::add_agent(NavMeshAgent& agent) {
    // A second entry would sync and steer the agent twice in one frame, so adding it again does
    // nothing.
    for (const Ref<NavMeshAgent>& a : agents_)
        if (a.get() == &agent) return;
    agents_.emplace_back(&agent);
}

void NavMeshService::remove_agent(NavMeshAgent& agent) {
    std::erase_if(agents_, [&](const Ref<NavMeshAgent>& a) { return !a || a.get() == &agent; });
}

void NavMeshService::add_obstacle(NavMeshObstacle& obstacle) {
    for (const Ref<NavMeshObstacle>& o : obstacles_)
        if (o.get() == &obstacle) return;
    obstacles_.emplace_back(&obstacle);
}

void NavMeshService::remove_obstacle(NavMeshObstacle& obstacle) {
    std::erase_if(obstacles_, [&](const Ref<NavMeshObstacle>& o) { return !o || o.get() == &obstacle; });
}

glm::vec3 NavMeshService::clip_step(const NavMeshAgent& agent, const glm::vec3& from, const glm::vec3& to) const {
    // Each obstacle receives the end left by the one before it, so the cuts add up along the list.
    glm::vec3 end = to;
    for (const Ref<NavMeshObstacle>& o : obstacles_) {
        if (!o || &o->game_object() == &agent.game_object()) continue;
        end = o->clip_step(from, end, agent.radius);
    }
    return end;
}

}  // namespace bt
