// NavMeshObstacle: a round body that navigation agents walk round, never through: an agent's
// step is cut short at `radius` plus the agent's own radius from the obstacle's middle, so it
// stops against it or slides along it. An agent that finds itself inside (the obstacle moved
// onto it) may only step outwards. Nothing is baked: the obstacle can move every frame. An
// agent on the same object as the obstacle ignores it.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace bt {

class NavMeshService;

class NavMeshObstacle : public Component {
    BT_COMPONENT(NavMeshObstacle, Component)
public:
    float radius = 0.5f;  // metres, on the ground plane
    glm::vec3 center{0.0f};  // in the object's space

    glm::vec3 world_center() const;

    // Where a step of an agent of `agent_radius` from `from` towards `to` may end: `to`, or
    // the point where it meets this obstacle's ring (level with `to`).
    glm::vec3 clip_step(const glm::vec3& from, const glm::vec3& to, float agent_radius) const;

protected:
    void on_enable() override;
    void on_disable() override;

private:
    NavMeshService* nav_ = nullptr;
};

}  // namespace bt
