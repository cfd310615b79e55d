#include "frontend/render3d/dog_pose.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

namespace bt::frontend {

namespace {
constexpr float kTau = 6.28318530718f;
constexpr float kWalkSwing = 28.0f;   // degrees either way at the hip
constexpr float kRunSwing = 45.0f;
constexpr float kBiteTime = 0.4f;     // seconds of the lunge
constexpr int kMaxDepth = 8;          // parts sit at most this deep below the model

float smooth(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

glm::quat about_x(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
glm::quat about_y(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// Which pivot a part name is: 0..3 the legs, 4 the tail, 5 the head, -1 none.
int pivot_index(std::string_view name) {
    static constexpr std::string_view kNames[] = {"Leg_FL", "Leg_FR", "Leg_BL", "Leg_BR", "Tail", "Head"};
    for (int i = 0; i < 6; ++i)
        if (name == kNames[i]) return i;
    return -1;
}

const PartPose& pivot_pose(const RigPose& pose, int index) {
    if (index < 4) return pose.legs[static_cast<std::size_t>(index)];
    return index == 4 ? pose.tail : pose.head;
}

bool is_identity(const PartPose& p) { return p.offset == glm::vec3(0.0f) && p.rotation == glm::quat(1, 0, 0, 0); }

// The pivot's world matrix with the extra local transform slipped in under it.
glm::mat4 conjugate(const glm::mat4& pivot_world, const PartPose& p) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), p.offset) * glm::mat4_cast(p.rotation);
    return pivot_world * local * glm::inverse(pivot_world);
}
}  // namespace

RigPose DogPose::pose_for(const Animator& animator, double time) {
    RigPose pose;
    const float t = static_cast<float>(std::fmod(time, 3600.0));  // phases stay precise in long sessions
    const float speed = std::abs(animator.get_float("Speed"));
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

const DogPose::Rig* DogPose::rig_for(const GameObject& model, const Animator& animator, const Time& time) {
    for (const Rig& r : rigs_)
        if (r.model == &model) return &r;
    const double clock = animator.unscaled_time ? time.real_time() : time.time();
    rigs_.push_back({&model, pose_for(animator, clock)});
    return &rigs_.back();
}

void DogPose::apply(std::vector<DrawItem>& items, const Time& time) {
    rigs_.clear();
    for (DrawItem& item : items) {
        if (!item.renderer) continue;
        // The part's chain up to the rig's model, innermost first.
        std::array<const GameObject*, kMaxDepth> chain{};
        int depth = 0;
        const GameObject* model = nullptr;
        for (const GameObject* o = &item.renderer->game_object(); o && depth < kMaxDepth; o = o->parent()) {
            if (o->name() == "Model") {
                model = o;
                break;
            }
            chain[static_cast<std::size_t>(depth++)] = o;
        }
        if (!model || !model->parent()) continue;
        const Animator* animator = model->parent()->get_component<Animator>();
        if (!animator || !animator->is_active_and_enabled()) continue;
        const Rig* rig = rig_for(*model, *animator, time);

        glm::mat4 world = item.world;
        for (int i = 0; i < depth; ++i) {
            const GameObject& o = *chain[static_cast<std::size_t>(i)];
            const int pivot = pivot_index(o.name());
            if (pivot < 0) continue;
            const PartPose& p = pivot_pose(rig->pose, pivot);
            if (!is_identity(p)) world = conjugate(o.transform().local_to_world(), p) * world;
        }
        if (!is_identity(rig->pose.model)) world = conjugate(model->transform().local_to_world(), rig->pose.model) * world;
        item.world = world;
    }
}

}  // namespace bt::frontend
