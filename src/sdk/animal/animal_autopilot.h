// AnimalAutopilot: walks an animal through a list of targets in order by filling the input of
// its AnimalController (it never moves the animal itself). For the current target it plans a
// path over the navigation mesh (NavMeshService::calculate_path), steers along the path's
// corners and, past the last one, straight at the target. A target is reached when the animal
// is within arrival_distance of it on the ground plane, or touches it (a collision or trigger
// contact with the target object or one of its children): "Autopilot: reached <name>".
//
// Skipped, with a log line, and the walk goes on with the next target: an object target that
// is hidden or destroyed ("Autopilot: skipped <name>"), and a target the mesh cannot lead to
// once the animal stands at the nearest point it can reach.
//
// Paths are planned again every repath_interval seconds (object targets move) and when the
// animal is blocked: it moved less than 0.3 m in stuck_time seconds; it then backs off for a
// moment before walking the new path. Without a path (no navigation service, no mesh, or no
// mesh near the points) it walks straight at the target, logged once per target.
//
//   auto& pilot = dog.add_component<bt::AnimalAutopilot>();
//   pilot.add_target(crate);
//   pilot.add_point({4, 0, 9}, "gate");
//   // ... pilot.finished(): every target reached or skipped; pilot.arrived(): the last reached
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/nav/nav_mesh_path.h"
#include "engine/physics/physics_listener.h"
#include "sdk/animal/autopilot_target.h"

namespace bt {

class AnimalController;

class AnimalAutopilot : public Component, public PhysicsListener {
    BT_COMPONENT(AnimalAutopilot, Component)
public:
    float arrival_distance = 0.6f;  // metres on the ground plane
    float corner_distance = 0.35f;  // a path corner this close counts as passed
    float repath_interval = 1.0f;   // seconds between path plans
    float stuck_time = 1.0f;        // seconds of hardly moving before it counts as blocked
    bool run = false;               // run rather than walk
    std::vector<AutopilotTarget> targets;
    // Told each target reached (not those skipped), and when the list is done.
    std::function<void(const AutopilotTarget&)> on_reached;  // not copied with a template
    std::function<void()> on_finished;                       // nor this

    AnimalAutopilot() = default;
    AnimalAutopilot(const AnimalAutopilot& other);

    // Adding to a finished list goes on with the new targets.
    void add_target(GameObject& object);
    void add_point(const glm::vec3& point, std::string name = "");
    void set_targets(const std::vector<Ref<GameObject>>& objects);  // empty references are left out
    void set_target(GameObject& object);                          // the only target from now on
    void set_target_point(const glm::vec3& point, std::string name = "");
    void clear_targets();  // stops the animal
    void restart();        // from the first target again

    bool finished() const { return finished_; }  // every target reached or skipped
    bool arrived() const { return arrived_; }    // finished, with the last target reached
    const AutopilotTarget* current_target() const;  // null when finished or empty
    int32_t current_index() const { return index_; }
    int32_t reached_count() const { return reached_; }
    int32_t skipped_count() const { return skipped_; }
    const NavMeshPath& path() const { return path_; }

    void on_trigger_enter(Collider& other) override { touched(other); }
    void on_trigger_stay(Collider& other) override { touched(other); }
    void on_collision_enter(const Collision& c) override { touched(c); }
    void on_collision_stay(const Collision& c) override { touched(c); }

protected:
    void fixed_update() override;
    void on_disable() override;

private:
    AnimalController* controller();
    void touched(const Collider& other);
    void touched(const Collision& c);
    void begin_target();
    void advance(AnimalController& c, bool reached);
    void skip(AnimalController& c, const char* why);
    void plan(const glm::vec3& from, const glm::vec3& goal);
    glm::vec3 next_corner(const glm::vec3& from, const glm::vec3& goal);
    void steer(AnimalController& c, const glm::vec3& from, const glm::vec3& to, float forward_scale);
    void halt(AnimalController& c);

    int32_t index_ = 0;
    int32_t reached_ = 0;
    int32_t skipped_ = 0;
    bool finished_ = false;
    bool arrived_ = false;
    bool driving_ = false;   // the controller's input is ours to clear
    bool touching_ = false;  // in contact with the current target
    bool partial_ = false;   // the path ends short of the target
    bool told_straight_ = false;
    NavMeshPath path_;
    std::size_t corner_ = 1;       // the path corner walked to
    glm::vec3 planned_goal_{0.0f};
    float repath_left_ = 0.0f;
    float stuck_clock_ = 0.0f;
    glm::vec3 stuck_from_{0.0f};
    float backoff_left_ = 0.0f;
    bool told_no_controller_ = false;
};

}  // namespace bt
