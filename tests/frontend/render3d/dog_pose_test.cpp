// The dog's parts are posed from its Animator at draw time (ActorPose poses every rig): the
// drawn matrices change with the gait, the jump and the bite; the game objects are left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"
#include "frontend/render3d/actor_pose.h"
#include "scenes/prefabs/dog_prefab.h"
#include "sdk/animal/animal_controller.h"

namespace {

class DogPoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        bt::Log::set_echo(false);
        engine.add_service<bt::PhysicsWorld>();
        engine.register_scene(0, "Dog", [this](bt::Scene& s) { dog = &build_dog(s, std::make_shared<bt::Material>("Coat")); });
        engine.load_scene_now(0);
        ASSERT_NE(dog, nullptr);
        animator = dog->get_component<bt::Animator>();
        ASSERT_NE(animator, nullptr);
        dog->transform().set_euler_angles({0, 40, 0});  // the pose follows the dog's heading
    }

    // The drawn matrix of every part at `time`, by part name.
    std::map<std::string, glm::mat4> drawn(double time) {
        bt::DrawList list = bt::collect_draw_list(engine);
        pose.apply(list.renderers, clock_at(time));
        std::map<std::string, glm::mat4> out;
        for (const bt::DrawItem& item : list.renderers) out[item.renderer->game_object().name()] = item.world;
        return out;
    }
    std::map<std::string, glm::mat4> unposed() {
        std::map<std::string, glm::mat4> out;
        for (const bt::DrawItem& item : bt::collect_draw_list(engine).renderers)
            out[item.renderer->game_object().name()] = item.world;
        return out;
    }
    // A clock reading `time` seconds, scaled and real.
    static bt::Time clock_at(double time) {
        bt::Time clock;
        while (clock.time() + 1e-9 < time) clock.begin_frame(std::min(0.25, time - clock.time()));
        return clock;
    }

    static bool same(const glm::mat4& a, const glm::mat4& b) {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                if (std::abs(a[c][r] - b[c][r]) > 1e-5f) return false;
        return true;
    }

    bt::Engine engine;
    bt::GameObject* dog = nullptr;
    bt::Animator* animator = nullptr;
    bt::frontend::ActorPose pose;
};

}  // namespace

TEST_F(DogPoseTest, LegsStandStillAtSpeedZeroAndSwingAtSpeedFive) {
    const auto rest = unposed();
    animator->set_float("Speed", 0);
    const auto standing = drawn(0.13);
    for (const char* leg : {"Leg_FL_Mesh", "Leg_FR_Mesh", "Leg_BL_Mesh", "Leg_BR_Mesh", "Body", "Head"})
        EXPECT_TRUE(same(standing.at(leg), rest.at(leg))) << leg;

    animator->set_float("Speed", 5);
    const auto running = drawn(0.13);
    for (const char* leg : {"Leg_FL_Mesh", "Leg_FR_Mesh", "Leg_BL_Mesh", "Leg_BR_Mesh"})
        EXPECT_FALSE(same(running.at(leg), standing.at(leg))) << leg;
    // Walking is a trot, running a gallop: the same moment poses the leg differently.
    animator->set_float("Speed", 2);
    EXPECT_FALSE(same(drawn(0.13).at("Leg_FL_Mesh"), running.at("Leg_FL_Mesh")));
    animator->set_float("Speed", 5);
    // The stride moves on with the clock.
    EXPECT_FALSE(same(drawn(0.33).at("Leg_FL_Mesh"), running.at("Leg_FL_Mesh")));

    // A leg's hip stays where it is: the pose turns the leg about its pivot.
    const bt::GameObject* hip = dog->find_child("Model")->find_child("Leg_FL");
    ASSERT_NE(hip, nullptr);
    const glm::vec3 pivot = hip->transform().position();
    const glm::mat4 moved = running.at("Leg_FL_Mesh") * glm::inverse(rest.at("Leg_FL_Mesh"));
    const glm::mat4 body_moved = running.at("Body") * glm::inverse(rest.at("Body"));
    EXPECT_LT(glm::distance(glm::vec3(moved * glm::vec4(pivot, 1)), glm::vec3(body_moved * glm::vec4(pivot, 1))), 1e-4f);
    // The game objects were not touched.
    EXPECT_TRUE(same(unposed().at("Leg_FL_Mesh"), rest.at("Leg_FL_Mesh")));
}

TEST_F(DogPoseTest, TheTailWagsEvenWhileStanding) {
    animator->set_float("Speed", 0);
    EXPECT_FALSE(same(drawn(0.05).at("Tail_Mesh"), drawn(0.2).at("Tail_Mesh")));
}

TEST_F(DogPoseTest, AJumpTucksTheLegsAndABiteLowersTheHead) {
    dog->get_component<bt::AnimalController>()->set_enabled(false);  // only the animator runs
    animator->set_float("Speed", 0);
    animator->set_bool("Grounded", true);
    const auto standing = drawn(0.5);

    animator->set_bool("Grounded", false);
    const auto airborne = drawn(0.5);
    for (const char* leg : {"Leg_FL_Mesh", "Leg_BR_Mesh"}) EXPECT_FALSE(same(airborne.at(leg), standing.at(leg))) << leg;

    animator->set_bool("Grounded", true);
    animator->set_trigger("Attack");
    engine.run_frames(6);  // into the bite, a tenth of a second
    ASSERT_EQ(animator->current_state(), "Attack");
    const auto biting = drawn(0.5);
    EXPECT_FALSE(same(biting.at("Head"), standing.at("Head")));
    // The snout and ears hang from the head and go with it.
    const glm::mat4 head_moved = biting.at("Head") * glm::inverse(standing.at("Head"));
    const glm::mat4 snout_moved = biting.at("Snout") * glm::inverse(standing.at("Snout"));
    EXPECT_TRUE(same(head_moved, snout_moved));
    EXPECT_FALSE(same(biting.at("Snout"), standing.at("Snout")));
}

TEST_F(DogPoseTest, RenderersOutsideARigAreLeftAlone) {
    bt::GameObject& crate = engine.create_object("Crate");
    auto& r = crate.add_component<bt::MeshRenderer>();
    r.mesh = bt::Mesh::box(glm::vec3(1));
    crate.transform().set_position({3, 0, 1});
    bt::GameObject& model = engine.create_object("Model");  // a "Model" with no animator above it
    model.create_child("Leg_FL").create_child("Leg").add_component<bt::MeshRenderer>().mesh = bt::Mesh::box(glm::vec3(1));
    animator->set_float("Speed", 5);
    const auto rest = unposed();
    const auto posed = drawn(0.13);
    EXPECT_TRUE(same(posed.at("Crate"), rest.at("Crate")));
    EXPECT_TRUE(same(posed.at("Leg"), rest.at("Leg")));
}
