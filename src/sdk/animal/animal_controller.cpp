#include "sdk/animal/animal_controller.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "sdk/animal/animal_animator.h"
#include "sdk/animal/attack_trigger.h"
#include "sdk/animal/bite_aim.h"
#include "sdk/animal/bite_target.h"

namespace bt {

namespace {

constexpr float kRayStart = 0.25f;  // the ground ray starts this far above the feet
constexpr float kJumpLock = 0.2f;   // seconds after take-off before the ground counts again
constexpr float kAtRest = 0.01f;    // m/s below which a body with no input is left alone
constexpr float kMaxSlip = 0.5f;    // m/s, the most friction make-up given to a step
constexpr float kSlipSmoothing = 0.25f;  // share of the newest step in the friction estimate
constexpr float kLowestStep = 0.05f;     // metres: anything lower the body rides over itself
constexpr float kFlatTop = 0.8f;         // the up component of a ledge top's normal
constexpr float kStepClearance = 0.08f;  // the hop lifts the feet this much above the ledge
constexpr float kShin = 0.1f;            // metres above the feet where a ledge's face is looked for
constexpr float kOverTheEdge = 0.12f;    // metres past the face where the top is looked for
constexpr float kSteepFace = 0.5f;       // the most up component of a ledge face's normal

bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

BT_REFLECT(AnimalController) {
    t.field("walk_speed", &AnimalController::walk_speed)
        .field("run_speed", &AnimalController::run_speed)
        .field("turn_speed", &AnimalController::turn_speed)
        .field("jump_speed", &AnimalController::jump_speed)
        .field("ground_layers", &AnimalController::ground_layers)
        .field("ground_check_distance", &AnimalController::ground_check_distance)
        .field("step_height", &AnimalController::step_height)
        .field("step_probe", &AnimalController::step_probe)
        .field("attack_duration", &AnimalController::attack_duration)
        .field("bite_center", &AnimalController::bite_center)
        .field("bite_size", &AnimalController::bite_size)
        .field("bite_reach", &AnimalController::bite_reach)
        .field("bite_aim_angle", &AnimalController::bite_aim_angle)
        .field("can_move", &AnimalController::can_move)
        .field("bite", &AnimalController::bite)
        .field("bite_aimed_at", &AnimalController::bite_aimed_at)
        .computed<float>(
            "input_x", [](const AnimalController& c) { return c.input().x; },
            [](AnimalController& c, float x) { c.set_input_x(x); })
        .computed<float>(
            "input_y", [](const AnimalController& c) { return c.input().y; },
            [](AnimalController& c, float y) { c.set_input_y(y); })
        .computed<bool>(
            "run", [](const AnimalController& c) { return c.running(); },
            [](AnimalController& c, bool on) { c.set_run(on); })
        .computed<bool>("grounded", [](const AnimalController& c) { return c.grounded(); })
        .computed<bool>("attacking", [](const AnimalController& c) { return c.attacking(); })
        .computed<float>("speed", [](const AnimalController& c) { return c.speed(); })
        .computed<int32_t>("jumps", [](const AnimalController& c) { return c.jumps(); })
        .computed<int32_t>("steps_up", [](const AnimalController& c) { return c.steps_up(); })
        .computed<int32_t>("attacks", [](const AnimalController& c) { return c.attacks(); })
        .op("set_input_x", &AnimalController::set_input_x)
        .op("set_input_y", &AnimalController::set_input_y)
        .op("set_run", &AnimalController::set_run)
        .op("jump", &AnimalController::jump)
        .op("attack", &AnimalController::attack);
}

// A refused vector leaves the last good input in force; a NaN let through would reach the rotation
// and the velocity. Setting one axis can shrink the other: set_input_x(1) on (0, 1) gives about
// (0.71, 0.71).
void AnimalController::set_input(glm::vec2 move) {
    if (!finite(move)) {
        log("AnimalController: refused the input (", move.x, ", ", move.y, ") for ", game_object().name());
        return;
    }
    const float len = glm::length(move);
    input_ = len > 1.0f ? move / len : move;
}

// Only raises a flag. The next step clears it whether or not the animal stood, so a jump asked for
// in mid-air is dropped, not saved for the landing.
void AnimalController::jump() {
    if (can_move) jump_pending_ = true;
}

// The pending flag already makes attacking() true, so a second call before the next physics step
// is refused and neither counts nor triggers twice.
void AnimalController::attack() {
    if (!can_move || attacking()) return;
    attack_pending_ = true;
    ++attacks_;
    if (Animator* a = animator()) a->set_trigger(AnimalAnim::kAttack);
}

float AnimalController::speed() const {
    const Rigidbody* rb = game_object().get_component<Rigidbody>();
    if (!rb) return 0.0f;
    const glm::vec3 v = rb->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
}

float AnimalController::target_speed() const {
    if (!can_move) return 0.0f;
    const float y = input_.y;
    return y * (y > 0 && run_ ? run_speed : walk_speed);
}

float AnimalController::yaw() const {
    const glm::vec3 f = transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

Rigidbody* AnimalController::body() {
    Rigidbody* rb = game_object().get_component<Rigidbody>();
    if (!rb && !told_no_body_) log("AnimalController: ", game_object().name(), " has no Rigidbody; it cannot move");
    told_no_body_ = told_no_body_ || !rb;
    return rb;
}

Animator* AnimalController::animator() const { return game_object().get_component<Animator>(); }

// A bite set beforehand or a child of that name is used as it stands; bite_center and bite_size
// apply only to one built by make_bite. With several such children the last wins, as the loop runs
// on.
void AnimalController::awake() {
    if (!bite)
        for (std::size_t i = 0; i < game_object().child_count(); ++i)
            if (game_object().child(i)->name() == "Bite") bite = game_object().child(i);
    if (!bite) make_bite();
}

void AnimalController::make_bite() {
    GameObject& b = game_object().create_child("Bite");
    b.set_active(false);  // out only during an attack
    b.set_layer(game_object().layer());
    b.transform().set_local_position(bite_center);
    auto& box = b.add_component<BoxCollider>();
    box.is_trigger = true;
    box.size = bite_size;
    // Its own body keeps the bite's contacts off the animal's trigger handlers.
    auto& rb = b.add_component<Rigidbody>();
    rb.set_kinematic(true);
    rb.set_use_gravity(false);
    // The teeth hurt whatever animal they close on (its DamageReceiver), never the biter.
    b.add_component<AttackTrigger>().damage_on_contact = true;
    bite = &b;
}

void AnimalController::start() {
    if (Rigidbody* rb = body()) rb->set_constraints(rb->constraints() | RigidbodyConstraints::FreezeRotation);
    if (Animator* a = animator()) AnimalAnim::setup(*a, walk_speed, run_speed, attack_duration);
}

void AnimalController::check_ground(Rigidbody& rb) {
    // Just after take-off the ray still reaches the ground: at 5 m/s a 0.02 s step lifts the feet
    // 0.1 m, less than the 0.15 m checked, which would count as standing and allow a second jump.
    if (jump_lock_ > 0) {
        grounded_ = false;
        return;
    }
    PhysicsWorld* world = Engine::get().service<PhysicsWorld>();
    if (!world) {
        grounded_ = false;
        return;
    }
    const glm::vec3 origin = transform().position() + glm::vec3(0, kRayStart, 0);
    grounded_ = false;
    // The ray reaches 0.25 + 0.15 = 0.4 m down by default. All hits are needed because it may meet
    // the animal's own collider first, and a nearest-hit query could stop there.
    for (const RaycastHit& hit : world->raycast_all(origin, glm::vec3(0, -1, 0), kRayStart + ground_check_distance,
                                                    ground_layers)) {
        if (hit.rigidbody == &rb) continue;  // our own capsule
        grounded_ = true;
        return;
    }
}

float AnimalController::ledge_ahead(const Rigidbody& rb, const glm::vec3& heading) const {
    if (!(step_height > kLowestStep)) return 0.0f;
    PhysicsWorld* world = Engine::get().service<PhysicsWorld>();
    if (!world) return 0.0f;
    const glm::vec3 feet = transform().position();
    // A face that stands up just ahead at shin height: a ledge, not a slope of the ground.
    RaycastHit face;
    bool walled = false;
    for (const RaycastHit& hit :
         world->raycast_all(feet + glm::vec3(0, kShin, 0), heading, step_probe, ground_layers)) {
        if (hit.rigidbody.get() == &rb) continue;
        face = hit;
        walled = true;
        break;
    }
    if (!walled || std::abs(face.normal.y) > kSteepFace) return 0.0f;
    // Down onto the spot ahead, from just above the highest step.
    const glm::vec3 from =
        feet + heading * (face.distance + kOverTheEdge) + glm::vec3(0, step_height + kStepClearance, 0);
    RaycastHit top;
    bool found = false;
    for (const RaycastHit& hit : world->raycast_all(from, glm::vec3(0, -1, 0), step_height + kStepClearance, ground_layers)) {
        if (hit.rigidbody.get() == &rb) continue;
        top = hit;
        found = true;
        break;
    }
    if (!found || top.normal.y < kFlatTop) return 0.0f;
    const float rise = top.point.y - feet.y;
    if (rise <= kLowestStep || rise > step_height) return 0.0f;
    // Room to stand up there: nothing in the way at head height above the top.
    RaycastHit roof;
    if (world->raycast(top.point + glm::vec3(0, 0.02f, 0), glm::vec3(0, 1, 0), 0.6f, ground_layers, roof)) return 0.0f;
    return rise;
}

void AnimalController::fixed_update() {
    Rigidbody* rb = body();
    if (!rb) return;
    const float dt = static_cast<float>(Engine::get().time().fixed_delta_time());
    jump_lock_ = std::max(0.0f, jump_lock_ - dt);
    check_ground(*rb);
    step_attack(dt);

    if (can_move && input_.x != 0.0f) {
        const float heading = yaw() + input_.x * turn_speed * dt;
        transform().set_rotation(glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
    }

    glm::vec3 v = rb->velocity();
    // Ground friction takes a little off every step (some 0.05 m/s); the controller gives back
    // what the last steps lost, smoothed so that one odd step (a contact lost and found) does
    // not make the pace jump.
    if (grounded_ && glm::length(pushed_) > kAtRest) {
        const float lost = glm::dot(pushed_ - glm::vec3(v.x, 0, v.z), glm::normalize(pushed_));
        slip_ += kSlipSmoothing * (std::clamp(lost, 0.0f, kMaxSlip) - slip_);
    }
    if (grounded_) stepping_ = false;
    // A step up is taken at a walk, so a running animal lands on the top, not beyond it.
    const float ask = stepping_ ? std::min(target_speed(), walk_speed) : target_speed();
    const glm::vec3 forward = transform().forward();
    glm::vec3 flat(forward.x, 0, forward.z);
    flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : glm::vec3(0, 0, 1);  // tipped nose-up by a script
    if (ask == 0.0f) slip_ = 0.0f;
    const float give_back = grounded_ ? slip_ : 0.0f;
    const glm::vec3 push = flat * (ask + (ask > 0 ? give_back : -give_back));

    bool moved = ask != 0.0f || std::sqrt(v.x * v.x + v.z * v.z) > kAtRest;
    if (grounded_ && ask > 0 && !jump_pending_) {
        if (const float rise = ledge_ahead(*rb, flat); rise > 0) {
            // Just enough of a hop to land on the top, taken over the edge by the walk.
            const float g = std::abs(Engine::get().service<PhysicsWorld>()->gravity().y);
            v.y = std::max(v.y, std::sqrt(2.0f * g * (rise + kStepClearance)));
            jump_lock_ = kJumpLock;
            grounded_ = false;
            ++steps_up_;
            stepping_ = true;
            moved = true;
        }
    }
    if (jump_pending_ && grounded_ && can_move) {
        v.y = jump_speed;
        jump_lock_ = kJumpLock;
        grounded_ = false;
        ++jumps_;
        moved = true;
        if (Animator* a = animator()) a->set_trigger(AnimalAnim::kJump);
    }
    jump_pending_ = false;
    if (moved) rb->set_velocity({push.x, v.y, push.z});
    pushed_ = moved ? push : glm::vec3(0.0f);
}

void AnimalController::step_attack(float dt) {
    if (attack_pending_) {
        attack_pending_ = false;
        attack_left_ = attack_duration;
        aim_bite();
        if (bite) bite->set_active(true);
        return;
    }
    if (attack_left_ <= 0) return;
    attack_left_ -= dt;
    if (attack_left_ <= 0 && bite) {
        bite->set_active(false);
        bite->transform().set_local_position(bite_center);
    }
}

void AnimalController::aim_bite() {
    bite_aimed_at.reset();
    if (bite) bite->transform().set_local_position(bite_center);
    if (!bite || bite_aim_angle <= 0) return;
    std::vector<BiteTarget*> targets;
    std::vector<BiteAim::Candidate> around;
    for (Component* c : Engine::get().find_components(BiteTarget::static_type(), false)) {
        auto* target = static_cast<BiteTarget*>(c);
        GameObject& held = target->game_object();
        if (!target->aimable() || &held == &game_object() || held.is_descendant_of(game_object())) continue;
        targets.push_back(target);
        around.push_back({target->world_center(), target->radius});
    }
    const glm::vec3 origin = transform().position();
    const int chosen = BiteAim::choose(origin, transform().forward(), around, bite_reach, bite_aim_angle);
    if (chosen < 0) return;
    const BiteAim::Candidate& aim = around[static_cast<std::size_t>(chosen)];
    const glm::vec3 to(aim.position.x - origin.x, 0.0f, aim.position.z - origin.z);
    const float distance = glm::length(to);
    if (distance > 1e-4f)
        transform().set_rotation(glm::angleAxis(std::atan2(to.x, to.z), glm::vec3(0, 1, 0)));
    // Teeth in the target's near side, never behind the snout.
    const float into = std::min(distance, distance - std::max(0.0f, aim.radius) + 0.5f * bite_size.z);
    bite->transform().set_local_position({bite_center.x, bite_center.y, std::max(bite_center.z, into)});
    bite_aimed_at = Ref<GameObject>(&targets[static_cast<std::size_t>(chosen)]->game_object());
}

void AnimalController::update() {
    Animator* a = animator();
    if (!a) return;
    a->set_float(AnimalAnim::kSpeed, speed());
    a->set_bool(AnimalAnim::kGrounded, grounded_);
}

void AnimalController::on_disable() {
    attack_pending_ = false;
    attack_left_ = 0;
    if (bite) {
        bite->set_active(false);
        bite->transform().set_local_position(bite_center);
    }
}

}  // namespace bt
