#include "engine/nav/nav_mesh_obstacle.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_service.h"

namespace bt {

BT_REFLECT(NavMeshObstacle) {
    t.field("radius", &NavMeshObstacle::radius).field("center", &NavMeshObstacle::center);
}

namespace {
glm::vec3 level(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }
}  // namespace

glm::vec3 NavMeshObstacle::world_center() const { return transform().transform_point(center); }

glm::vec3 NavMeshObstacle::clip_step(const glm::vec3& from, const glm::vec3& to, float agent_radius) const {
    const float ring = std::max(0.0f, radius) + std::max(0.0f, agent_radius);
    if (!(ring > 0)) return to;
    const glm::vec3 c = world_center();
    const glm::vec3 start = level(from - c), end = level(to - c);
    const float start_d = glm::length(start), end_d = glm::length(end);
    if (start_d < ring) return end_d >= start_d ? to : from;  // inside already: only outwards

    const glm::vec3 step = end - start;
    const float a = glm::dot(step, step);
    if (a < 1e-12f) return to;
    // Where the step first meets the ring, as a share t of the step; none: it passes clear.
    const float b = glm::dot(start, step);
    const float disc = b * b - a * (start_d * start_d - ring * ring);
    if (disc < 0) return to;
    const float t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return to;
    if (end_d > 1e-4f && end_d < ring && glm::dot(end, start) > 0) {
        // Ending inside on the near side: slide to the ring point beside the end.
        const glm::vec3 slide = c + end * (ring / end_d);
        return {slide.x, to.y, slide.z};
    }
    const glm::vec3 meet = from + t * (to - from);
    return {meet.x, to.y, meet.z};
}

void NavMeshObstacle::on_enable() {
    nav_ = Engine::get().service<NavMeshService>();
    if (nav_) nav_->add_obstacle(*this);
}

void NavMeshObstacle::on_disable() {
    if (nav_) nav_->remove_obstacle(*this);
    nav_ = nullptr;
}

}  // namespace bt
