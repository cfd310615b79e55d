/*
 * Walks an object over the navigation mesh by keeping a Detour corridor in step with it. Public
 * calls mostly record a wish in the runtime struct; the service's frame then carries it out by
 * calling sync, plan and steer in that order. Two marks hold this together: the generation ties
 * the corridor to one bake, so a new bake forces a fresh placement, and the measured flag caches
 * distance and corner, so code that changes the corridor must clear it. The object's position is
 * compared with the one last written here to notice moves made by game code.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_agent_runtime.h"
#include "engine/nav/nav_mesh_service.h"

namespace bt {

// Writing "destination" goes through set_destination and drops its result, so a refused point
// leaves no trace here; reading it back gives the point snapped onto the mesh, not the one
// written.
BT_REFLECT(NavMeshAgent) {
    t.field("speed", &NavMeshAgent::speed)
        .field("angular_speed", &NavMeshAgent::angular_speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stopping_distance", &NavMeshAgent::stopping_distance)
        .field("auto_braking", &NavMeshAgent::auto_braking)
        .field("is_stopped", &NavMeshAgent::is_stopped)
        .field("update_rotation", &NavMeshAgent::update_rotation)
        .field("radius", &NavMeshAgent::radius)
        .computed<glm::vec3>(
            "destination", [](const NavMeshAgent& a) { return a.destination(); },
            [](NavMeshAgent& a, glm::vec3 v) { a.set_destination(v); })
        .property("path_pending", &NavMeshAgent::path_pending)
        .property("has_path", &NavMeshAgent::has_path)
        .computed<int>("path_status", [](const NavMeshAgent& a) { return static_cast<int>(a.path_status()); })
        .property("remaining_distance", &NavMeshAgent::remaining_distance)
        .property("velocity", &NavMeshAgent::velocity)
        .property("is_on_nav_mesh", &NavMeshAgent::is_on_nav_mesh)
        .op("reset_path", &NavMeshAgent::reset_path);
}

namespace {

constexpr int kCorners = 8;            // corners looked at per frame
constexpr float kArrived = 0.01f;      // closer than this to the end counts as there
// One millimetre: a larger gap between the object's position and the one last written here means
// that something else moved it.
constexpr float kMovedByOthers = 1e-3f;
constexpr float kNudge = 1.0f;         // a destination moved less than this slides the path's end
constexpr float kMaxDrift = 4.0f;      // ... until it slid this far: then a fresh search

glm::vec3 to_vec(const float* p) { return glm::vec3(p[0], p[1], p[2]); }
glm::vec3 flat(const glm::vec3& v) { return glm::vec3(v.x, 0.0f, v.z); }
// Negative, infinite and NaN settings count as 0, so the square root and the clamps further down
// never see them.
float usable(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The distance along the corridor to its end, and the corner to walk to now.
void measure(NavAgentRuntime& r, NavMeshService& nav) {
    // One measurement serves steer and remaining_distance until the corridor changes again.
    if (r.measured) return;
    r.measured = true;
    const glm::vec3 pos = to_vec(r.corridor.getPos());
    float verts[kCorners * 3];
    unsigned char flags[kCorners];
    dtPolyRef refs[kCorners];
    // Zero corners means there is nothing left to walk to; the values set just below then describe
    // an agent already at its end.
    r.corner_count = r.corridor.findCorners(verts, flags, refs, kCorners, nav.query(), nav.filter());
    r.remaining = 0;
    r.steering_target = pos;
    r.target_is_end = true;
    if (r.corner_count == 0) return;
    glm::vec3 prev = pos;
    // From (0,0,0) with corners (3,0,0) and (3,0,4), this adds 3 and then 4, giving 7.
    for (int i = 0; i < r.corner_count; ++i) {
        const glm::vec3 p = to_vec(&verts[i * 3]);
        r.remaining += glm::distance(prev, p);
        prev = p;
    }
    // More corners lie beyond the ones looked at: the straight line is a close lower bound.
    if (!(flags[r.corner_count - 1] & DT_STRAIGHTPATH_END))
        r.remaining += glm::distance(prev, to_vec(r.corridor.getTarget()));
    // The first corner is the one to head for. It is the end of the path only when its own flag
    // says so, and steer relies on that to know where it must not overshoot.
    r.steering_target = to_vec(verts);
    r.target_is_end = (flags[0] & DT_STRAIGHTPATH_END) != 0;
}

}  // namespace

// The corridor gets its full polygon capacity here, once; it has to hold the longest path the
// service may plan.
NavMeshAgent::NavMeshAgent() : rt_(std::make_unique<NavAgentRuntime>(NavMeshService::kMaxPathPolygons)) {}

// Settings are listed by hand, so a new one must be added here as well as to the reflection list.
// The copy starts with a fresh runtime and no service: no path, no destination and no place on the
// mesh.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Component(o),
      speed(o.speed),
      angular_speed(o.angular_speed),
      acceleration(o.acceleration),
      stopping_distance(o.stopping_distance),
      auto_braking(o.auto_braking),
      is_stopped(o.is_stopped),
      update_rotation(o.update_rotation),
      radius(o.radius),
      rt_(std::make_unique<NavAgentRuntime>(NavMeshService::kMaxPathPolygons)) {}

// Defined here because the header only declares NavAgentRuntime, and unique_ptr needs the complete
// type to delete it.
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::on_enable() {
    nav_ = Engine::get().service<NavMeshService>();
    if (!nav_) {
        if (!rt_->told_no_service)
            log("Navigation: agent ", game_object().name(), " finds no NavMeshService in the engine; it will not move");
        rt_->told_no_service = true;
        return;
    }
    rt_->generation = 0;  // it may have been moved while disabled: find its place again
    nav_->add_agent(*this);
}

// The destination survives a disable. Once the agent is enabled again and placed, place() marks it
// pending, so the walk resumes with a new plan.
void NavMeshAgent::on_disable() {
    if (nav_) nav_->remove_agent(*this);
    nav_ = nullptr;
    rt_->velocity = glm::vec3(0.0f);
}

bool NavMeshAgent::is_on_nav_mesh() const {
    // Generation 0 means not placed. The second test fails after a new bake, when the polygon
    // references in the corridor belong to the old mesh.
    return nav_ && rt_->generation != 0 && rt_->generation == nav_->generation();
}

// Starts afresh from a polygon and a point on it: old path and speed are dropped, because they
// belong to the place the agent left.
void NavMeshAgent::place(NavMeshService& nav, dtPolyRef ref, const glm::vec3& on_mesh) {
    NavAgentRuntime& r = *rt_;
    r.corridor.reset(ref, &on_mesh.x);
    r.measured = false;
    r.generation = nav.generation();
    r.told_off_mesh = false;
    r.velocity = glm::vec3(0.0f);
    r.has_path = false;
    r.nudge = false;
    r.remaining = 0;
    r.pending = r.has_destination;  // plan again from here
    transform().set_position(on_mesh);
    // Read back from the transform rather than taken from on_mesh, so rounding there is not
    // mistaken by sync for a move by game code.
    r.written_position = transform().position();
}

// Returns at once while the corridor is current; otherwise it snaps the object to the mesh and
// places it anew. The off-mesh line is logged once, until a placement succeeds and clears the
// flag.
bool NavMeshAgent::ensure_placed(NavMeshService& nav) {
    if (is_on_nav_mesh()) return true;
    NavAgentRuntime& r = *rt_;
    r.generation = 0;
    r.has_path = false;
    if (!nav.has_mesh()) return false;
    dtPolyRef ref = 0;
    glm::vec3 p;
    const glm::vec3 here = transform().position();
    if (!nav.snap(here, ref, p)) {
        if (!r.told_off_mesh)
            log("Navigation: agent ", game_object().name(), " at (", here.x, ", ", here.y, ", ", here.z,
                ") is not on or near the navigation mesh; it stays where it is");
        r.told_off_mesh = true;
        return false;
    }
    place(nav, ref, p);
    return true;
}

bool NavMeshAgent::set_destination(const glm::vec3& target) {
    if (!nav_ || !finite(target) || !ensure_placed(*nav_)) return false;
    NavAgentRuntime& r = *rt_;
    dtPolyRef ref = 0;
    glm::vec3 p;
    // Snapped before anything of the request is stored, so a refused target leaves the earlier
    // destination alone.
    if (!nav_->snap(target, ref, p)) return false;
    // The same point again (a chase of a dog that stands still) needs no new plan.
    if (r.has_destination && (r.pending || r.has_path) && glm::distance(target, r.requested) < 1e-4f) return true;
    // Only a Complete path may slide, since a Partial one ends somewhere other than its
    // destination. Until the next sync moves the end, remaining_distance still measures to the old
    // one.
    if (r.has_path && !r.pending && r.status == NavMeshPathStatus::Complete && glm::distance(p, r.destination) < kNudge) {
        r.requested = target;
        r.destination = p;
        r.nudge = true;
        return true;
    }
    r.requested = target;
    r.destination = p;
    r.has_destination = true;
    // The old path is left in place, so the agent keeps walking it until plan replaces it.
    r.pending = true;
    return true;
}

glm::vec3 NavMeshAgent::destination() const {
    return rt_->has_destination ? rt_->destination : transform().position();
}

bool NavMeshAgent::path_pending() const { return rt_->pending; }
bool NavMeshAgent::has_path() const { return rt_->has_path; }
NavMeshPathStatus NavMeshAgent::path_status() const {
    // While a new request waits, this is still the status of the old path being walked.
    return rt_->has_path ? rt_->status : NavMeshPathStatus::Invalid;
}
glm::vec3 NavMeshAgent::velocity() const { return rt_->velocity; }
glm::vec3 NavMeshAgent::steering_target() const { return rt_->steering_target; }

float NavMeshAgent::remaining_distance() const {
    NavAgentRuntime& r = *rt_;
    // Infinity keeps a caller's "close enough" test from passing before the new path exists.
    if (r.pending) return std::numeric_limits<float>::infinity();
    if (!r.has_path) return 0.0f;
    if (is_on_nav_mesh()) measure(r, *nav_);
    return r.remaining;
}

void NavMeshAgent::reset_path() {
    NavAgentRuntime& r = *rt_;
    r.has_destination = r.pending = r.has_path = r.nudge = false;
    r.status = NavMeshPathStatus::Invalid;
    r.remaining = 0;
    if (r.generation != 0) {
        const glm::vec3 pos = to_vec(r.corridor.getPos());
        // Shrinks the corridor to the polygon underfoot, so the agent keeps its place on the mesh
        // without a path.
        r.corridor.reset(r.corridor.getFirstPoly(), &pos.x);
        r.measured = false;
    }
}

bool NavMeshAgent::warp(const glm::vec3& position) {
    if (!nav_ || !nav_->has_mesh() || !finite(position)) return false;
    dtPolyRef ref = 0;
    glm::vec3 p;
    if (!nav_->snap(position, ref, p)) return false;
    place(*nav_, ref, p);
    return true;
}

bool NavMeshAgent::calculate_path(const glm::vec3& target, NavMeshPath& path) const {
    if (!nav_ || !finite(target)) {
        path.clear();
        return false;
    }
    const glm::vec3 from = is_on_nav_mesh() ? to_vec(rt_->corridor.getPos()) : transform().position();
    return nav_->calculate_path(from, target, path);
}

// A request made before a new bake waits here until sync has placed the agent again.
bool NavMeshAgent::wants_plan() const { return rt_->pending && is_on_nav_mesh(); }

void NavMeshAgent::plan(NavMeshService& nav) {
    NavAgentRuntime& r = *rt_;
    r.pending = false;
    r.nudge = false;
    r.drift = 0;
    r.has_path = false;
    r.status = NavMeshPathStatus::Invalid;
    dtPolyRef end_ref = 0;
    glm::vec3 end;
    // Snaps the point as asked, not the stored destination, because the mesh may have been baked
    // again since. If this or the search fails, the request is no longer pending and is not
    // retried by itself.
    if (!nav.snap(r.requested, end_ref, end)) return;
    r.destination = end;
    std::vector<dtPolyRef> polys;
    glm::vec3 reached;
    const glm::vec3 start = to_vec(r.corridor.getPos());
    r.status = nav.plan(r.corridor.getFirstPoly(), start, end_ref, end, polys, reached);
    if (r.status == NavMeshPathStatus::Invalid) return;
    // The corridor ends at the point reached, which for a Partial path is not the destination.
    r.corridor.setCorridor(&reached.x, polys.data(), static_cast<int>(polys.size()));
    r.measured = false;
    r.has_path = true;
}

void NavMeshAgent::sync(NavMeshService& nav) {
    if (!ensure_placed(nav)) return;
    NavAgentRuntime& r = *rt_;
    const glm::vec3 here = transform().position();
    if (glm::distance(here, r.written_position) > kMovedByOthers) {
        // Game code moved the object: carry on from where it was put.
        dtPolyRef ref = 0;
        glm::vec3 p;
        if (!nav.snap(here, ref, p)) {
            r.generation = 0;
            ensure_placed(nav);  // logs that it is off the mesh
            return;
        }
        place(nav, ref, p);
    }
    if (r.nudge && !r.pending) {
        r.nudge = false;
        const glm::vec3 old_end = to_vec(r.corridor.getTarget());
        const bool slid = r.corridor.moveTargetPosition(&r.destination.x, nav.query(), nav.filter());
        r.measured = false;
        const glm::vec3 end = to_vec(r.corridor.getTarget());
        // Drift adds up over slides and only plan resets it: with slides of 0.5 m, the ninth
        // brings it to 4.5, past the limit of 4, and asks for a search.
        r.drift += glm::length(flat(end - old_end));
        // Blocked on the way (round a corner) or slid far from the searched path: search again.
        if (!slid || glm::length(flat(end - r.destination)) > 0.01f || r.drift > kMaxDrift) r.pending = true;
    }
}

void NavMeshAgent::steer(NavMeshService& nav, float dt) {
    if (!is_on_nav_mesh()) return;
    NavAgentRuntime& r = *rt_;
    const glm::vec3 pos = to_vec(r.corridor.getPos());
    const float top_speed = usable(speed);
    const float accel = usable(acceleration);
    const float stop_at = usable(stopping_distance);

    // Stays zero without a path, on arrival or when stopped, so the agent brakes under the same
    // acceleration limit that it speeds up with.
    glm::vec3 wanted(0.0f);
    if (r.has_path) {
        measure(r, nav);
        // Braking agents come to rest at the stopping distance; the others keep their pace
        // through it to the very end of the path (a patrol passing its waypoints).
        const float stop_within = auto_braking ? std::max(stop_at, kArrived) : kArrived;
        const bool arrived = r.corner_count == 0 || r.remaining <= stop_within;
        const glm::vec3 to_corner = flat(r.steering_target - pos);
        if (!arrived && !is_stopped && glm::length(to_corner) > 1e-6f) {
            float s = top_speed;
            // Brake so that the agent comes to rest at the stopping distance.
            if (auto_braking) s = std::min(s, std::sqrt(2.0f * accel * std::max(0.0f, r.remaining - stop_at)));
            wanted = glm::normalize(to_corner) * s;
        }
    }
    // Also turns away NaN; the velocity below is divided by dt.
    if (!(dt > 0)) return;

    glm::vec3 dv = wanted - r.velocity;
    const float dv_len = glm::length(dv);
    const float max_dv = accel * dt;
    // At acceleration 8 and dt 0.02, velocity changes by at most 0.16 m/s in a step.
    if (dv_len > max_dv) dv *= max_dv / dv_len;
    r.velocity = flat(r.velocity + dv);

    glm::vec3 move = r.velocity * dt;
    const float move_len = glm::length(move);
    if (move_len < 1e-6f) {
        r.velocity = glm::vec3(0.0f);
        return;
    }
    bool at_end = false;
    if (r.has_path && r.corner_count > 0 && r.target_is_end) {
        const float left = glm::length(flat(r.steering_target - pos));
        if (move_len >= left) {  // never overshoot the end of the path
            move = flat(r.steering_target - pos);
            at_end = true;
        }
    }
    const glm::vec3 goal = nav.clip_step(*this, pos, pos + move);
    // The corridor moves after the obstacle clip, so it has the last word and the object stays on
    // the mesh surface.
    r.corridor.movePosition(&goal.x, nav.query(), nav.filter());
    r.measured = false;
    const glm::vec3 now = to_vec(r.corridor.getPos());
    // Taken from the distance really covered, so an agent held back by an edge or obstacle does
    // not keep speed it never had.
    r.velocity = at_end ? glm::vec3(0.0f) : flat(now - pos) / dt;
    if (r.has_path) r.remaining = std::max(0.0f, r.remaining - glm::distance(pos, now));

    transform().set_position(now);
    r.written_position = transform().position();
    if (update_rotation && glm::length(r.velocity) > 0.1f) turn(r.velocity, dt);
}

void NavMeshAgent::turn(const glm::vec3& heading, float dt) {
    const glm::vec3 f = transform().forward();
    const float current = std::atan2(f.x, f.z);
    const float target = std::atan2(heading.x, heading.z);
    // Wraps the difference to half a turn either way: from 170° to -170° the raw -340° becomes
    // +20°, the short way round.
    float delta = std::remainder(target - current, 2.0f * glm::pi<float>());
    const float max_turn = glm::radians(usable(angular_speed)) * dt;
    delta = std::clamp(delta, -max_turn, max_turn);
    // Built from yaw alone, so any pitch or roll the object had is dropped.
    transform().set_rotation(glm::angleAxis(current + delta, glm::vec3(0, 1, 0)));
}

}  // namespace bt
