// Test helpers for the animal package: an engine with physics (and, when asked, navigation)
// over a 40 m ground slab whose top is at y = 0, the game's dog placed on it, and a listener
// that counts the trigger reports an object hears.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_listener.h"
#include "engine/physics/physics_world.h"
#include "sdk/animal/animal_controller.h"

namespace bt::test {

class TriggerLog : public Component, public PhysicsListener {
    BT_COMPONENT(TriggerLog, Component)
public:
    std::vector<std::string> entered;  // names of the objects whose colliders entered
    void on_trigger_enter(Collider& other) override;
};

class AnimalWorld : public ::testing::Test {
protected:
    Engine engine;
    PhysicsWorld& physics = engine.add_service<PhysicsWorld>();
    GameObject* dog = nullptr;
    AnimalController* controller = nullptr;

    void SetUp() override;
    void TearDown() override;
    // Loads scene 0: the ground, then `extra` (walls, targets) built with it.
    void load(const std::function<void(Scene&)>& extra = {});
    // The game's dog at `at`, facing `yaw` degrees (0: +z, 90: +x).
    void spawn_dog(const glm::vec3& at, float yaw = 0);
    // Frames of 0.02 s, one physics step each.
    void steps(int n);
    GameObject& box(const std::string& name, const glm::vec3& at, const glm::vec3& size, bool trigger = false);
    // Log lines that start with `prefix`, in order.
    static std::vector<std::string> lines_starting(const std::string& prefix);
};

}  // namespace bt::test
