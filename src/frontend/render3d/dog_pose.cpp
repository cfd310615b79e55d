#include "frontend/render3d/dog_pose.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "frontend/render3d/pose_math.h"

namespace bt::frontend {

using namespace pose_math;

namespace {
constexpr float kWalkSwing = 28.0f;   // degrees either way at the hip
constexpr float kRunSwing = 45.0f;
constexpr float kBiteTime = 0.4f;     // seconds of the lunge

glm::quat about_y(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

}  // namespace

RigPose DogPose::pose_for(const Animator& animator, double time) {
    return pose_for(animator, time, std::abs(animator.get_float("Speed")), 1.0f);
}

RigPose DogPose::pose_for(const Animator& animator, double time, float speed, float stride_rate) {
    RigPose pose;
    // Phases stay precise in long sessions.
    const float t = static_cast<float>(std::fmod(time * static_cast<double>(stride_rate), 3600.0));
    speed = std::abs(speed);
    const bool grounded = animator.has_parameter("Grounded") ? animator.get_bool("Grounded") : true;
    const std::string& state = animator.current_state();
    const float state_time = animator.state_time();

    // Gait: a trot while walking (diagonal legs together), a gallop while running (front
    // pair, then back pair), blended by speed.
    const float run = smooth(2.5f, 4.5f, speed);
    const float walk = smooth(0.1f, 0.8f, speed) * (1 - run);
    const float walk_phase = kTau * kWalkFrequency * t, run_phase = kTau * kRunFrequency * t;
    static constexpr std::array<float, 4> kTrot = {0.0f, 3.14159f, 3.14159f, 0.0f};
    static constexpr std::array<float, 4> kGallop = {0.0f, 0.4f, 3.14159f, 3.54159f};
    std::array<float, 4> legs{};
    for (std::size_t i = 0; i < 4; ++i)
        legs[i] = walk * kWalkSwing * std::sin(walk_phase + kTrot[i]) + run * kRunSwing * std::sin(run_phase + kGallop[i]);
    float body_pitch = run * 4.0f * std::sin(run_phase);
    float body_lift = walk * 0.02f * std::abs(std::sin(walk_phase)) + run * 0.06f * std::abs(std::sin(run_phase));

    // Tail: wags while standing and walking, streams out and up while running.
    const float wag_rate = 1.5f + 1.0f * walk + 0.5f * run;
    const float wag = (20.0f + 5.0f * walk - 12.0f * run) * std::sin(kTau * wag_rate * t);
    float tail_raise = -15.0f * run;

    // In the air (a jump or a fall): front legs reach forward, back legs stretch back.
    const bool airborne = !grounded || state == "Jump";
    const float air = airborne ? smooth(0.0f, 0.12f, state == "Jump" ? state_time : 1.0f) : 0.0f;
    static constexpr std::array<float, 4> kTucked = {-55.0f, -55.0f, 45.0f, 45.0f};
    for (std::size_t i = 0; i < 4; ++i) legs[i] += (kTucked[i] - legs[i]) * air;
    body_pitch += -10.0f * air;
    tail_raise += -20.0f * air;

    // The bite: the head lunges down and forward, the body dips, the front legs brace.
    float bite = 0.0f;
    if (state == "Attack") bite = std::sin(3.14159f * std::clamp(state_time / kBiteTime, 0.0f, 1.0f));
    legs[0] += -15.0f * bite;
    legs[1] += -15.0f * bite;
    body_pitch += 6.0f * bite;

    for (std::size_t i = 0; i < 4; ++i) pose.legs[i].rotation = about_x(legs[i]);
    pose.model.rotation = about_x(body_pitch);
    pose.model.offset = {0.0f, body_lift, 0.0f};
    pose.tail.rotation = about_y(wag) * about_x(tail_raise);
    pose.head.rotation = about_x(25.0f * bite);
    pose.head.offset = {0.0f, -0.04f * bite, 0.08f * bite};
    return pose;
}

}  // namespace bt::frontend
