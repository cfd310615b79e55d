/*
 * Picks a bite's target in one pass over the candidates, by distances and angles flattened to the
 * ground plane, and keeps only the best index and gap.
 */
#include "sdk/animal/bite_aim.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace bt {

namespace {
glm::vec3 level(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }
}  // namespace

float BiteAim::gap(const glm::vec3& origin, const Candidate& c) {
    return std::max(0.0f, glm::length(level(c.position - origin)) - std::max(0.0f, c.radius));
}

int BiteAim::choose(const glm::vec3& origin, const glm::vec3& forward, std::span<const Candidate> candidates,
                    float reach, float half_angle) {
    glm::vec3 heading = level(forward);
    // A heading straight up or down flattens to nothing, and normalizing it would divide by zero.
    if (glm::length(heading) < 1e-6f) return -1;
    heading = glm::normalize(heading);
    int best = -1;
    float best_gap = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        if (!std::isfinite(c.position.x) || !std::isfinite(c.position.y) || !std::isfinite(c.position.z)) continue;
        if (std::abs(c.position.y - origin.y) > kMaxRise) continue;
        const float g = gap(origin, c);
        // Equal gaps keep the earlier candidate.
        if (g > reach || g >= best_gap) continue;
        const glm::vec3 to = level(c.position - origin);
        const float d = glm::length(to);
        const float r = std::max(0.0f, c.radius);
        if (d > r && d > 1e-6f) {  // outside the footprint: the cone has to meet it
            const float off = glm::degrees(std::acos(std::clamp(glm::dot(to / d, heading), -1.0f, 1.0f)));
            // Seen from the origin, the footprint spans asin(r / d) either side of its middle:
            // radius 0.5 at distance 1 gives 30 degrees, so a half angle of 50 admits a middle 80
            // degrees off.
            const float widening = glm::degrees(std::asin(std::clamp(r / d, 0.0f, 1.0f)));
            if (off - widening > half_angle) continue;
        }
        best = static_cast<int>(i);
        best_gap = g;
    }
    return best;
}

}  // namespace bt
