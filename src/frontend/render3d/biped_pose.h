// BipedPose: the pose of a person's rig at draw time. Legs hang from "Leg_L" / "Leg_R", arms
// from "Arm_L" / "Arm_R" and bend at "Forearm_L" / "Forearm_R"; an armed person holds a
// "Rifle" with both hands. Walking and running swing the legs and, unarmed, the arms against
// them; an armed person carries the rifle lowered and raises it to the shoulder while "Shoot"
// is on; "Death" (or a "Die" trigger) topples the body onto its back. Every part turns in its
// parent's axes about its own pivot.
#pragma once

#include <array>

#include <glm/vec3.hpp>

#include "frontend/render3d/dog_pose.h"

namespace bt {
class Animator;
}

namespace bt::frontend {

struct BipedRigPose {
    enum Side { Left, Right };
    PartPose model;  // in the model's axes, about its origin (the feet)
    PartPose rifle;
    std::array<PartPose, 2> legs;
    std::array<PartPose, 2> arms;
    std::array<PartPose, 2> forearms;
};

// Where the rig's pivots sit in the model, read from the rig itself.
struct BipedBuild {
    bool armed = false;
    glm::vec3 shoulder{0.0f, 1.45f, 0.0f};  // a point on the line through both shoulders
    glm::vec3 rifle_at{0.0f};               // the rifle's pivot
};

class BipedPose {
public:
    static constexpr float kWalkFrequency = 0.9f;  // strides (both legs) per second
    static constexpr float kRunFrequency = 1.4f;
    static constexpr float kLowered = 35.0f;       // degrees the carried rifle points down
    static constexpr float kFallSeconds = 0.7f;

    // The pose for the animator's parameters and state, moving at `speed` m/s, at `time`
    // seconds of the animator's clock.
    static BipedRigPose pose_for(const Animator& animator, float speed, double time, const BipedBuild& build);
};

}  // namespace bt::frontend
