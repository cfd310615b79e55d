// Small helpers shared by the rig poses: eased blends, turns about the model's axes, turns
// about a point, and how far a dying rig has fallen.
#pragma once

#include <algorithm>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "frontend/render3d/dog_pose.h"

namespace bt::frontend::pose_math {

inline constexpr float kTau = 6.28318530718f;

// 0 below `from`, 1 above `to`, eased between.
inline float smooth(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

inline glm::quat about_x(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
inline glm::quat about_z(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

// A turn about `point` (in the same axes as the pose) rather than about the pivot's origin.
inline PartPose turn_about(const glm::quat& rotation, const glm::vec3& point) {
    return {rotation, point - rotation * point};
}

// `outer` applied after `inner`, both in the same axes.
inline PartPose then(const PartPose& outer, const PartPose& inner) {
    return {outer.rotation * inner.rotation, outer.offset + outer.rotation * inner.offset};
}

// Dying: in the "Death" state, or a "Die" trigger waits to take it there.
inline bool is_dying(const Animator& animator) {
    return animator.is_in_state("Death") || (animator.has_parameter("Die") && animator.get_bool("Die"));
}

// How far the rig has fallen, 0 (standing) to 1 (lying): accelerating over `seconds` after
// the animator entered "Death". A "Die" trigger still waiting starts the fall, except on an
// animator without a "Death" state to go to, which lies down at once.
inline float fall_progress(const Animator& animator, float seconds) {
    static constexpr std::string_view kDeath = "Death";
    if (animator.is_in_state(kDeath)) {
        const float t = std::clamp(animator.state_time() / seconds, 0.0f, 1.0f);
        return t * t;
    }
    if (animator.has_parameter("Die") && animator.get_bool("Die")) return animator.has_state(kDeath) ? 0.0f : 1.0f;
    return 0.0f;
}

}  // namespace bt::frontend::pose_math
