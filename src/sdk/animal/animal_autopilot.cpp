/*
 * Drives an AnimalController through a list of targets by feeding it steering input on each fixed
 * step. A step first settles whether the current target is gone or reached, then refreshes the
 * path, checks for being stuck, and steers at the next corner. Collisions only set a flag that the
 * following step reads as arrival. Moving to another target goes through begin_target, which wipes
 * the path, timers and touch of the one before; index_ equal to the list's size means the list is
 * done.
 */
#include "sdk/animal/animal_autopilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_service.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "sdk/animal/animal_controller.h"

namespace bt {

namespace {

constexpr float kStuckMove = 0.3f;   // metres: moving less in stuck_time is being blocked
constexpr float kBackoff = 0.4f;     // seconds of backing off a blockage
constexpr float kRetarget = 0.5f;    // metres an object target may move before a new plan
constexpr float kTurnTime = 0.15f;   // seconds the steering aims to close a heading error in
constexpr float kTurnInPlace = 75.0f;  // degrees off the heading beyond which it stops to turn

float flat_distance(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Climbs the parents, so a collider on a child of the target counts as the target, and so does the
// root itself.
bool part_of(const GameObject& object, const GameObject* root) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == root) return true;
    return false;
}

}  // namespace

BT_REFLECT(AnimalAutopilot) {
    t.field("arrival_distance", &AnimalAutopilot::arrival_distance)
        .field("corner_distance", &AnimalAutopilot::corner_distance)
        .field("repath_interval", &AnimalAutopilot::repath_interval)
        .field("stuck_time", &AnimalAutopilot::stuck_time)
        .field("run", &AnimalAutopilot::run)
        .field("targets", &AnimalAutopilot::targets)
        .computed<int32_t>("current_index", [](const AnimalAutopilot& p) { return p.current_index(); })
        .computed<int32_t>("reached_count", [](const AnimalAutopilot& p) { return p.reached_count(); })
        .computed<int32_t>("skipped_count", [](const AnimalAutopilot& p) { return p.skipped_count(); })
        .computed<bool>("finished", [](const AnimalAutopilot& p) { return p.finished(); })
        .computed<bool>("arrived", [](const AnimalAutopilot& p) { return p.arrived(); })
        .op("clear_targets", &AnimalAutopilot::clear_targets)
        .op("restart", &AnimalAutopilot::restart);
}

// Copies the settings and the list only. Progress, path and callbacks are left at their defaults,
// so a copy starts from its first target.
AnimalAutopilot::AnimalAutopilot(const AnimalAutopilot& other)
    : Component(other),
      arrival_distance(other.arrival_distance),
      corner_distance(other.corner_distance),
      repath_interval(other.repath_interval),
      stuck_time(other.stuck_time),
      run(other.run),
      targets(other.targets) {}

// ---------------------------------------------------------------- the list

void AnimalAutopilot::add_target(GameObject& object) {
    targets.push_back(AutopilotTarget::of(object));
    // Reopens a finished list without restarting it: after two targets index_ is 2, which is where
    // the new one lands.
    finished_ = arrived_ = false;
}

void AnimalAutopilot::add_point(const glm::vec3& point, std::string name) {
    // With two targets already listed, an unnamed point becomes "point 3".
    if (name.empty()) name = "point " + std::to_string(targets.size() + 1);
    targets.push_back(AutopilotTarget::at(point, std::move(name)));
    finished_ = arrived_ = false;
}

void AnimalAutopilot::set_targets(const std::vector<Ref<GameObject>>& objects) {
    clear_targets();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i])
            add_target(*objects[i]);
        else
            log("Autopilot: target ", i, " of ", game_object().name(), " is empty; left out");
    }
}

void AnimalAutopilot::set_target(GameObject& object) {
    clear_targets();
    add_target(object);
}

void AnimalAutopilot::set_target_point(const glm::vec3& point, std::string name) {
    clear_targets();
    add_point(point, std::move(name));
}

void AnimalAutopilot::clear_targets() {
    targets.clear();
    restart();
    // Input is zeroed only if the autopilot was the one driving; restart leaves driving_ alone, so
    // it can still be tested here.
    if (AnimalController* c = game_object().get_component<AnimalController>(); c && driving_) halt(*c);
}

void AnimalAutopilot::restart() {
    index_ = reached_ = skipped_ = 0;
    finished_ = arrived_ = false;
    begin_target();
}

const AutopilotTarget* AnimalAutopilot::current_target() const {
    // The list is a public field and can shrink under the index, hence the range check.
    if (finished_ || index_ < 0 || index_ >= static_cast<int32_t>(targets.size())) return nullptr;
    return &targets[index_];
}

// ---------------------------------------------------------------- walking

AnimalController* AnimalAutopilot::controller() {
    AnimalController* c = game_object().get_component<AnimalController>();
    if (!c && !told_no_controller_)
        log("Autopilot: ", game_object().name(), " has no AnimalController; it cannot walk");
    // The flag latches, so the missing controller is logged once rather than on every step.
    told_no_controller_ = told_no_controller_ || !c;
    return c;
}

// A zero repath_left_ and an empty path make the next step plan at once. Clearing touching_ stops
// contact with the last target from counting for the new one.
void AnimalAutopilot::begin_target() {
    path_.clear();
    corner_ = 1;
    partial_ = false;
    touching_ = false;
    told_straight_ = false;
    repath_left_ = 0;
    stuck_clock_ = 0;
    stuck_from_ = transform().position();
    backoff_left_ = 0;
}

void AnimalAutopilot::halt(AnimalController& c) {
    c.set_input({0, 0});
    c.set_run(false);
    driving_ = false;
}

// arrived_ reflects the last target alone: reaching two and skipping the third ends with false.
// The callback comes last, when the finished state is set and the controller has been halted.
void AnimalAutopilot::advance(AnimalController& c, bool reached) {
    ++index_;
    begin_target();
    if (index_ < static_cast<int32_t>(targets.size())) return;
    finished_ = true;
    arrived_ = reached;
    halt(c);
    if (on_finished) on_finished();
}

void AnimalAutopilot::skip(AnimalController& c, const char* why) {
    log("Autopilot: skipped ", targets[index_].name, why);
    ++skipped_;
    advance(c, false);
}

void AnimalAutopilot::fixed_update() {
    if (finished_ || targets.empty()) return;
    AnimalController* c = controller();
    if (!c) return;
    const float dt = static_cast<float>(Engine::get().time().fixed_delta_time());
    // Stepping back to the last entry lets advance move past the end and finish the list in the
    // normal way, with arrived_ false.
    if (index_ < 0 || index_ >= static_cast<int32_t>(targets.size())) {  // the list was edited from outside
        index_ = static_cast<int32_t>(targets.size()) - 1;
        advance(*c, false);
        return;
    }

    while (!finished_ && targets[index_].gone()) skip(*c, "");
    // Skipping vanished targets may have used up the list, leaving index_ past its end.
    if (finished_) return;

    const AutopilotTarget& target = targets[index_];
    const glm::vec3 pos = transform().position();
    const glm::vec3 goal = target.position();
    // Touch counts as well as distance, because a large solid target can keep the animal's centre
    // farther away than arrival_distance.
    if (touching_ || flat_distance(pos, goal) <= arrival_distance) {
        log("Autopilot: reached ", target.name);
        ++reached_;
        if (on_reached) on_reached(target);
        advance(*c, true);
        return;
    }

    repath_left_ -= dt;
    // A new plan is made when there is no path, when the interval has run out, or when the goal
    // has moved over half a metre from where it was planned.
    if (path_.corners.empty() || repath_left_ <= 0 || flat_distance(goal, planned_goal_) > kRetarget) plan(pos, goal);
    // A partial path stops short of the goal, so reaching its end means there is nowhere further
    // to go. This check must follow the planning, which decides partial_.
    if (partial_ && flat_distance(pos, path_.corners.back()) <= arrival_distance) {
        skip(*c, " (the way there is cut off)");
        return;
    }

    stuck_clock_ += dt;
    if (stuck_clock_ >= stuck_time) {
        // Progress is measured once per stuck_time window, from where the window began. A window
        // that ends during a backoff does not start another one.
        if (backoff_left_ <= 0 && flat_distance(pos, stuck_from_) < kStuckMove) {
            backoff_left_ = kBackoff;
            plan(pos, goal);
        }
        stuck_clock_ = 0;
        stuck_from_ = pos;
    }

    driving_ = true;
    const glm::vec3 corner = next_corner(pos, goal);
    if (backoff_left_ > 0) {
        backoff_left_ -= dt;
        // Reverses at 0.6 of full input while still turning towards the corner, so the animal
        // comes out of the backoff facing its way.
        steer(*c, pos, corner, -0.6f);
        return;
    }
    steer(*c, pos, corner, 1.0f);
}

void AnimalAutopilot::plan(const glm::vec3& from, const glm::vec3& goal) {
    repath_left_ = repath_interval;
    planned_goal_ = goal;
    // Corner 0 is the starting point, so following begins at 1.
    corner_ = 1;
    partial_ = false;
    NavMeshService* nav = Engine::get().service<NavMeshService>();
    if (nav && nav->has_mesh()) {
        if (nav->calculate_path(from, goal, path_)) return;
        // A failed call can still leave a usable partial path, which is followed to its end before
        // the target is skipped.
        if (path_.status == NavMeshPathStatus::Partial && !path_.corners.empty()) {
            partial_ = true;
            return;
        }
    }
    if (!told_straight_) log("Autopilot: no navigation path to ", targets[index_].name, "; walking straight at it");
    told_straight_ = true;
    // The fallback has the same shape as a real path, so the corner code needs no special case. It
    // is replanned at the usual interval and gives way to a mesh path once one is found.
    path_.corners = {from, goal};
    path_.status = NavMeshPathStatus::Invalid;
}

glm::vec3 AnimalAutopilot::next_corner(const glm::vec3& from, const glm::vec3& goal) {
    // Loops rather than testing once, so several close corners can be passed in one step.
    while (corner_ < path_.corners.size() && flat_distance(from, path_.corners[corner_]) <= corner_distance)
        ++corner_;
    if (corner_ < path_.corners.size()) return path_.corners[corner_];
    // Past the last corner: a solid target keeps the mesh's end off its centre, so the last
    // steps go straight at it until it is touched or near enough.
    return partial_ ? path_.corners.back() : goal;
}

void AnimalAutopilot::steer(AnimalController& c, const glm::vec3& from, const glm::vec3& to, float forward_scale) {
    const glm::vec2 dir(to.x - from.x, to.z - from.z);
    // Almost on top of the point the direction means nothing, so input stops instead of turning by
    // noise.
    if (glm::length(dir) < 1e-4f) {
        c.set_input({0, 0});
        return;
    }
    float angle = glm::degrees(std::atan2(dir.x, dir.y)) - c.yaw();
    // Takes the short way round: 350 degrees becomes -10.
    angle = std::remainder(angle, 360.0f);  // -180..180, positive: to the right
    // Turn input eases off near the heading. At a turn_speed of 120 full input starts at 18
    // degrees, so an error of 9 gives 0.5. The floor of 1 avoids dividing by zero.
    const float x = std::clamp(angle / (std::max(c.turn_speed, 1.0f) * kTurnTime), -1.0f, 1.0f);
    // Forward input shrinks as the heading error grows: 60 degrees off gives 0.5, and from 75
    // degrees on the animal turns on the spot.
    float y = std::abs(angle) < kTurnInPlace ? std::cos(glm::radians(angle)) : 0.0f;
    if (forward_scale < 0) y = forward_scale;  // backing off: reverse while turning towards the way
    c.set_run(run && forward_scale > 0);
    c.set_input({x, y});
}

void AnimalAutopilot::touched(const Collider& other) {
    // Applies to object targets that still exist; a point has nothing to touch. Once set, the flag
    // stays until begin_target, even if contact is lost before the next step.
    if (const AutopilotTarget* t = current_target(); t && t->is_object && t->object)
        touching_ = touching_ || part_of(other.game_object(), t->object.get());
}

void AnimalAutopilot::touched(const Collision& c) {
    if (c.collider) touched(*c.collider);
}

void AnimalAutopilot::on_disable() {
    // Without the halt the controller would keep the last input it was given. If the autopilot was
    // not driving, input from elsewhere is left alone.
    if (!driving_) return;
    if (AnimalController* c = game_object().get_component<AnimalController>()) halt(*c);
}

}  // namespace bt
