#include "frontend/render3d/biped_pose.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "frontend/render3d/pose_math.h"

namespace bt::frontend {

using namespace pose_math;

namespace {
constexpr float kWalkLegSwing = 25.0f;  // degrees either way at the hip
constexpr float kRunLegSwing = 42.0f;
constexpr float kWalkArmSwing = 18.0f;
constexpr float kRunArmSwing = 40.0f;
constexpr float kRunElbow = 75.0f;      // forearms bent forward while running
constexpr float kWalkElbow = 10.0f;
constexpr float kRunLean = 8.0f;        // the body tips forward from the feet
constexpr float kReloadLowered = 55.0f;
constexpr float kRaiseSeconds = 0.15f;  // from carried to the shoulder
constexpr float kBackOfHeels = 0.12f;   // the body tips over this far behind the feet, so it lies on its back
}  // namespace

BipedRigPose BipedPose::pose_for(const Animator& animator, float speed, double time, const BipedBuild& build) {
    BipedRigPose pose;
    const float t = static_cast<float>(std::fmod(time, 3600.0));  // phases stay precise in long sessions
    const bool dying = is_dying(animator);

    // Gait: a walk at a stroll, a run from a jog up, blended by speed. A dying body stops striding.
    const float moving = dying ? 0.0f : std::abs(speed);
    const float run = smooth(2.6f, 3.4f, moving);
    const float walk = smooth(0.1f, 0.7f, moving) * (1 - run);
    const float walk_phase = kTau * kWalkFrequency * t, run_phase = kTau * kRunFrequency * t;
    const float leg = walk * kWalkLegSwing * std::sin(walk_phase) + run * kRunLegSwing * std::sin(run_phase);
    // Negative turns about x swing a hanging limb forward: the left leg forward, the right back.
    pose.legs[BipedRigPose::Left].rotation = about_x(-leg);
    pose.legs[BipedRigPose::Right].rotation = about_x(leg);

    if (build.armed) {
        // Both hands stay on the rifle: arms and rifle turn together about the shoulders.
        float raise = 0.0f;
        if (animator.get_bool("Shoot") && !animator.get_bool("Reload"))
            raise = animator.is_in_state("Shoot") ? smooth(0.0f, kRaiseSeconds, animator.state_time()) : 1.0f;
        const float lowered = (animator.get_bool("Reload") ? kReloadLowered : kLowered) * (1 - raise);
        const glm::quat down = about_x(lowered);
        for (PartPose& arm : pose.arms) arm.rotation = down;
        pose.rifle = turn_about(down, glm::vec3(0, build.shoulder.y - build.rifle_at.y, build.shoulder.z - build.rifle_at.z));
    } else {
        // Each arm swings against the leg on its side.
        const float arm = walk * kWalkArmSwing * std::sin(walk_phase) + run * kRunArmSwing * std::sin(run_phase);
        pose.arms[BipedRigPose::Left].rotation = about_x(arm);
        pose.arms[BipedRigPose::Right].rotation = about_x(-arm);
        const glm::quat elbow = about_x(-(walk * kWalkElbow + run * kRunElbow));
        for (PartPose& forearm : pose.forearms) forearm.rotation = elbow;
    }

    // The body bobs twice a stride and leans into a run.
    const float lift = walk * 0.02f * std::abs(std::sin(walk_phase)) + run * 0.05f * std::abs(std::sin(run_phase));
    PartPose gait{about_x(run * kRunLean), glm::vec3(0, lift, 0)};

    // The fall: over backwards about the heels, onto the back.
    const float fall = fall_progress(animator, kFallSeconds);
    pose.model = fall > 0 ? then(turn_about(about_x(-90.0f * fall), glm::vec3(0, 0, -kBackOfHeels)), gait) : gait;
    return pose;
}

}  // namespace bt::frontend
