#include "frontend/render3d/actor_pose.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec2.hpp>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/mesh_renderer.h"
#include "frontend/render3d/pose_math.h"

namespace bt::frontend {

using namespace pose_math;

namespace {
constexpr int kMaxDepth = 8;  // parts sit at most this deep below the model
constexpr float kMinStride = 0.4f, kMaxStride = 2.5f;  // stride rates against the dog's
constexpr float kSideOverHips = 1.5f;  // the flank lies this far out from the hips

bool is_identity(const PartPose& p) { return p.offset == glm::vec3(0.0f) && p.rotation == glm::quat(1, 0, 0, 0); }

// The extra local transform `p` in the axes of `frame`, as a change of world matrices.
glm::mat4 conjugate(const glm::mat4& frame, const PartPose& p) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), p.offset) * glm::mat4_cast(p.rotation);
    return frame * local * glm::inverse(frame);
}

const PartPose* four_legged_part(const RigPose& pose, std::string_view name) {
    static constexpr std::array<std::string_view, 4> kLegs = {"Leg_FL", "Leg_FR", "Leg_BL", "Leg_BR"};
    for (std::size_t i = 0; i < kLegs.size(); ++i)
        if (name == kLegs[i]) return &pose.legs[i];
    if (name == "Tail") return &pose.tail;
    if (name == "Head") return &pose.head;
    return nullptr;
}

const PartPose* biped_part(const BipedRigPose& pose, std::string_view name) {
    if (name.size() < 5) return nullptr;
    const std::size_t side = name.back() == 'L' ? BipedRigPose::Left : BipedRigPose::Right;
    if (name == "Leg_L" || name == "Leg_R") return &pose.legs[side];
    if (name == "Arm_L" || name == "Arm_R") return &pose.arms[side];
    if (name == "Forearm_L" || name == "Forearm_R") return &pose.forearms[side];
    if (name == "Rifle") return &pose.rifle;
    return nullptr;
}
}  // namespace

float ActorPose::speed_of(const GameObject& actor, const Animator& animator) {
    if (animator.has_parameter("Speed")) return std::abs(animator.get_float("Speed"));
    const auto* agent = actor.get_component<NavMeshAgent>();
    if (!agent || !agent->is_active_and_enabled()) return 0.0f;
    const glm::vec3 v = agent->velocity();
    return glm::length(glm::vec2(v.x, v.z));
}

ActorPose::Rig& ActorPose::rig_for(const GameObject& model, const Animator& animator, const Time& time) {
    for (std::size_t i = 0; i < used_; ++i)
        if (rigs_[i].model == &model) return rigs_[i];
    if (used_ == rigs_.size()) rigs_.emplace_back();
    Rig& rig = rigs_[used_++];
    rig.model = &model;
    rig.turns.clear();

    const double clock = animator.unscaled_time ? time.real_time() : time.time();
    const float speed = speed_of(*model.parent(), animator);
    const float fall = fall_progress(animator, BipedPose::kFallSeconds);
    PartPose body;
    rig.biped = model.find_child("Leg_L") != nullptr;
    if (rig.biped) {
        BipedBuild build;
        if (const GameObject* shoulder = model.find_child("Arm_R")) build.shoulder = shoulder->transform().local_position();
        if (const GameObject* rifle = model.find_child("Rifle")) {
            build.armed = true;
            build.rifle_at = rifle->transform().local_position();
        }
        rig.two = BipedPose::pose_for(animator, speed, clock, build);
        body = rig.two.model;
    } else {
        // Dynamically alike gaits: the stride rate and the speed that makes a run go with the
        // square root of the leg's length, so a moose ambles where a fox scurries.
        const GameObject* hip = model.find_child("Leg_FL");
        const float hip_height = hip ? hip->transform().local_position().y * model.transform().lossy_scale().y : kDogHipHeight;
        const float stride = hip_height > 0 ? std::clamp(std::sqrt(kDogHipHeight / hip_height), kMinStride, kMaxStride) : 1.0f;
        rig.four = DogPose::pose_for(animator, clock, is_dying(animator) ? 0.0f : speed * stride, stride);
        body = rig.four.model;
        if (fall > 0) {
            // Over onto its right flank, rolling about the line where that flank meets the ground.
            const float side = hip ? std::abs(hip->transform().local_position().x) * kSideOverHips : 0.2f;
            body = then(turn_about(about_z(-90.0f * fall), glm::vec3(side, 0, 0)), body);
        }
    }
    rig.model_change = is_identity(body) ? glm::mat4(1.0f) : conjugate(model.transform().local_to_world(), body);
    return rig;
}

const glm::mat4* ActorPose::change_of(Rig& rig, const GameObject& part) {
    const PartPose* p = rig.biped ? biped_part(rig.two, part.name()) : four_legged_part(rig.four, part.name());
    if (!p || is_identity(*p)) return nullptr;
    for (const Turn& t : rig.turns)
        if (t.pivot == &part) return &t.change;
    // A person's limbs turn in their parent's axes (their own are tilted along the bone); the
    // animals' pivots are unturned, as the dog's gait expects.
    glm::mat4 frame = part.transform().local_to_world();
    if (rig.biped && part.parent())
        frame = glm::translate(part.parent()->transform().local_to_world(), part.transform().local_position());
    rig.turns.push_back({&part, conjugate(frame, *p)});
    return &rig.turns.back().change;
}

void ActorPose::apply(std::vector<DrawItem>& items, const Time& time) {
    used_ = 0;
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
        Rig& rig = rig_for(*model, *animator, time);

        glm::mat4 world = item.world;
        for (int i = 0; i < depth; ++i) {
            if (const glm::mat4* change = change_of(rig, *chain[static_cast<std::size_t>(i)])) world = *change * world;
        }
        item.world = rig.model_change * world;
    }
}

}  // namespace bt::frontend
