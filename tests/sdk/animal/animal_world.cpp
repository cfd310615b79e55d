/*
 * Builds the small physics world that the animal tests share: a flat ground, a dog from its prefab
 * and boxes to meet. A test calls load() first, then spawn_dog(), which fills the dog and
 * controller pointers, and then moves time on with steps(). What happened is read back from the
 * captured log lines or from the names a TriggerLog gathers.
 */
#include "animal_world.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "scenes/prefabs/dog_prefab.h"

namespace bt::test {

BT_REFLECT(TriggerLog) {}

void TriggerLog::on_trigger_enter(Collider& other) { entered.push_back(other.game_object().name()); }

void AnimalWorld::SetUp() {
    Log::set_echo(false);
    Log::clear_capture();
}

void AnimalWorld::TearDown() {
    // The engine's own teardown (no callbacks) trips over a body that is still touching a
    // collider made after it; destroying the dog first ends its contacts the ordinary way.
    if (dog) {
        bt::destroy(*dog);
        // A step of zero length runs the engine once after the destroy without moving time on.
        engine.step(0.0);
    }
    Log::set_echo(true);
}

void AnimalWorld::load(const std::function<void(Scene&)>& extra) {
    engine.register_scene(0, "Test", [extra](Scene& s) {
        GameObject& ground = s.create_object("Ground");
        // The box is 1 m thick and centred at -0.5, so its top lies at y = 0, the height the tests
        // measure feet against.
        ground.transform().set_position({0, -0.5f, 0});
        ground.add_component<BoxCollider>().size = {40, 1, 40};
        if (extra) extra(s);
    });
    engine.load_scene_now(0);
}

void AnimalWorld::spawn_dog(const glm::vec3& at, float yaw) {
    dog = &build_dog(*engine.active_scene(), std::make_shared<Material>("Dog"));
    dog->transform().set_position(at);
    dog->transform().set_rotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    controller = dog->get_component<AnimalController>();
    ASSERT_NE(controller, nullptr);
}

void AnimalWorld::steps(int n) {
    const uint64_t before = physics.step_count();
    for (int i = 0; i < n; ++i) engine.step(0.02);
    // Each engine step must give exactly one physics step, because the tests turn step counts into
    // seconds at 0.02 s each.
    ASSERT_EQ(physics.step_count(), before + static_cast<uint64_t>(n));
}

GameObject& AnimalWorld::box(const std::string& name, const glm::vec3& at, const glm::vec3& size, bool trigger) {
    GameObject& o = engine.create_object(name);
    o.transform().set_position(at);
    auto& c = o.add_component<BoxCollider>();
    c.size = size;
    c.is_trigger = trigger;
    return o;
}

std::vector<std::string> AnimalWorld::lines_starting(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : Log::captured())
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

}  // namespace bt::test
