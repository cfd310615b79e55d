// Test helpers for the physics suites: a listener component that journals every report it
// gets, and a fixture with an engine, a physics world and shape builders.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_listener.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace bt::test {

// Journals "label:what:other" for every report; keeps the collisions it was given.
class Recorder : public Component, public PhysicsListener {
    BT_COMPONENT(Recorder, Component)
public:
    std::string label = "rec";
    std::vector<std::string>* journal = nullptr;
    std::vector<Collision> collisions;        // enter reports
    std::vector<glm::vec3> positions_at_enter;  // this object's position at each trigger enter
    std::size_t stay_contacts = 0;              // contact points of the last collision stay

    void on_trigger_enter(Collider& other) override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_leave(Collider& other) override;
    void on_collision_enter(const Collision& c) override;
    void on_collision_stay(const Collision& c) override;
    void on_collision_leave(const Collision& c) override;
    void on_particle_collision(GameObject& other) override;

    int count(const std::string& what) const;  // reports of one kind

private:
    void note(const std::string& what, const std::string& other);
    std::vector<std::string> own_;
};

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine;
    PhysicsWorld& physics = engine.add_service<PhysicsWorld>();
    std::vector<std::string> journal;

    void SetUp() override;
    void TearDown() override;

    // Frames of 0.02 s: one physics step each.
    void steps(int n);
    GameObject& box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger = false);
    // A dynamic ball; gravity off unless asked.
    GameObject& ball(const std::string& name, glm::vec3 pos, float radius, float mass = 1, bool gravity = false);
    Recorder& record(GameObject& o, const std::string& label);
    // Log lines that contain `text`.
    int log_lines_with(const std::string& text) const;
    // Journal entries that start with "label:".
    std::vector<std::string> of(const std::string& label) const;
};

}  // namespace bt::test
