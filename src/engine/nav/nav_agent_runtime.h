// NavAgentRuntime: what a NavMeshAgent knows while it walks (its corridor over the mesh, its
// velocity, the destination and the state of its path). Never copied with the agent.
#pragma once

#include <cstdint>

#include <DetourPathCorridor.h>
#include <glm/vec3.hpp>

#include "engine/nav/nav_mesh_path.h"

namespace bt {

struct NavAgentRuntime {
    explicit NavAgentRuntime(int max_path_polygons) { corridor.init(max_path_polygons); }
    NavAgentRuntime(const NavAgentRuntime&) = delete;
    NavAgentRuntime& operator=(const NavAgentRuntime&) = delete;

    dtPathCorridor corridor;
    uint64_t generation = 0;         // the bake the corridor belongs to; 0 = not on a mesh
    bool told_off_mesh = false;      // the "not on the mesh" line was logged
    bool told_no_service = false;
    bool has_destination = false;
    bool pending = false;            // a path is asked for and not yet planned
    bool has_path = false;
    bool nudge = false;              // the destination moved a little: slide the path's end
    float drift = 0.0f;              // how far the end slid since the last full plan
    glm::vec3 requested{0.0f};       // the destination as asked
    glm::vec3 destination{0.0f};     // ... snapped onto the mesh
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    // The corridor measured since it last changed: distance left and the corner to head for.
    bool measured = false;
    float remaining = 0.0f;
    glm::vec3 steering_target{0.0f};
    bool target_is_end = true;       // the corner is the end of the path
    int corner_count = 0;
    glm::vec3 velocity{0.0f};
    glm::vec3 written_position{0.0f};  // where the agent last put its object
};

}  // namespace bt
