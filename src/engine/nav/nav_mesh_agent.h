// NavMeshAgent: moves its object over the navigation mesh towards a destination, along the
// shortest path, at up to `speed`, turning at up to `angular_speed` and speeding up or
// braking at up to `acceleration`.
//
// set_destination() only asks for a path: path_pending() is true until the navigation
// service plans it in its update (the same frame, unless many agents ask at once). A
// destination that moved less than a metre (a chase) slides the end of the current path
// instead, with no new search, and is never pending. A destination that is on the mesh but
// cannot be reached (another island) gives a Partial path: the agent walks to the nearest
// reachable point and path_status() says Partial. A destination with no mesh near it, or an
// agent that is not on the mesh, is refused: set_destination() returns false and the
// current path stays.
//
// remaining_distance() is the distance along the path to its end: 0 without a path and
// infinity while a path is pending. It walks round NavMeshObstacles (see there), never
// through them. The agent keeps its object on the mesh surface, which
// lies up to one cell height (settings().cell_height) above the floor it was baked from.
#pragma once

#include <memory>

#include <DetourNavMesh.h>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/nav/nav_mesh_path.h"

namespace bt {

class NavMeshService;
struct NavAgentRuntime;

class NavMeshAgent : public Component {
    BT_COMPONENT(NavMeshAgent, Component)
public:
    float speed = 3.5f;               // metres per second
    float angular_speed = 120.0f;     // degrees per second
    float acceleration = 8.0f;        // metres per second squared
    // With auto braking the agent slows down in time to come to rest `stopping_distance`
    // short of the end of its path. Without, it keeps its speed to the very end of the path
    // and stops dead there, whatever the stopping distance.
    float stopping_distance = 0.0f;
    bool auto_braking = true;
    bool is_stopped = false;          // brake and stay, keeping the path
    bool update_rotation = true;      // turn the object to face where it walks
    float radius = 0.5f;              // kept this far from the ring of every NavMeshObstacle

    NavMeshAgent();
    NavMeshAgent(const NavMeshAgent& other);  // a template's copy: settings only
    ~NavMeshAgent() override;

    bool set_destination(const glm::vec3& target);
    glm::vec3 destination() const;  // snapped onto the mesh; the object's position without one
    bool path_pending() const;
    bool has_path() const;
    NavMeshPathStatus path_status() const;
    float remaining_distance() const;
    glm::vec3 velocity() const;
    glm::vec3 steering_target() const;  // the path corner it walks to now
    bool is_on_nav_mesh() const;
    void reset_path();
    // Puts the agent at the mesh point nearest `position` at once, at rest; a destination it
    // had is planned again from there. False (nothing changes) with no mesh near `position`.
    bool warp(const glm::vec3& position);
    // The path from the agent to `target`, into `path`; true only when it is Complete.
    bool calculate_path(const glm::vec3& target, NavMeshPath& path) const;

protected:
    void on_enable() override;
    void on_disable() override;

private:
    friend class NavMeshService;
    // The service's frame: sync every agent, plan those that wait (within the budget),
    // then steer every agent.
    void sync(NavMeshService& nav);
    bool wants_plan() const;
    void plan(NavMeshService& nav);
    void steer(NavMeshService& nav, float dt);
    bool ensure_placed(NavMeshService& nav);
    void place(NavMeshService& nav, dtPolyRef ref, const glm::vec3& on_mesh);
    void turn(const glm::vec3& heading, float dt);

    NavMeshService* nav_ = nullptr;  // the engine's service, set while enabled
    std::unique_ptr<NavAgentRuntime> rt_;
};

}  // namespace bt
