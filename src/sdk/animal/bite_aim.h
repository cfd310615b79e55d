// BiteAim: where a bite goes. Of the targets around an animal it takes the nearest one within
// `reach` (from the animal's origin to the target's near side, on the ground plane) that lies
// in a cone of `half_angle` degrees either side of the animal's heading. A target counts as
// in the cone when any part of its round footprint is, so a broad box beside the snout is
// taken though its middle lies a little outside. Heights are not compared beyond `max_rise`.
//
//   std::vector<BiteAim::Candidate> around = ...;
//   int i = BiteAim::choose(dog_position, dog_forward, around);  // -1: nothing to aim at
#pragma once

#include <span>

#include <glm/vec3.hpp>

namespace bt {

struct BiteAim {
    static constexpr float kReach = 1.4f;      // metres
    static constexpr float kHalfAngle = 50.0f;  // degrees either side of the heading
    static constexpr float kMaxRise = 1.5f;    // metres above or below the animal

    struct Candidate {
        glm::vec3 position{0.0f};  // the middle of the target's footprint
        float radius = 0.0f;       // the footprint's radius
    };

    // The index of the chosen candidate, or -1. `forward` need not be level or unit length.
    static int choose(const glm::vec3& origin, const glm::vec3& forward, std::span<const Candidate> candidates,
                      float reach = kReach, float half_angle = kHalfAngle);

    // How far the candidate's near side is from `origin` on the ground plane (0 when inside).
    static float gap(const glm::vec3& origin, const Candidate& c);
};

}  // namespace bt
