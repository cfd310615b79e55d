// The quest scene's animals and people are posed on the draw list: four-legged rigs stride by
// their agent's speed and their size, people walk with legs (and arms) swinging opposite, an
// armed one raises the rifle to shoot, and every one of them lies down when it dies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_service.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"
#include "frontend/render3d/actor_pose.h"
#include "scenes/prefabs/quest_models.h"

namespace {

using bt::GameObject;

class ActorPoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        bt::Log::set_echo(false);
        engine.add_service<bt::PhysicsWorld>();
        engine.add_service<bt::NavMeshService>();
        engine.register_scene(0, "Field", [this](bt::Scene& s) {
            GameObject& ground = s.create_object("Ground");
            ground.transform().set_position({0, -0.1f, 0});
            ground.add_component<bt::BoxCollider>().size = {80, 0.2f, 80};
            fox = &actor(s, "Fox", {-20, 0, -20}, [this](GameObject& o) { build_animal_model(kit, o, Animals::Fox); });
            moose = &actor(s, "Moose", {20, 0, -20}, [this](GameObject& o) { build_animal_model(kit, o, Animals::Moose); });
            villager = &actor(s, "Villager", {-20, 0, 20}, [this](GameObject& o) { build_human_model(kit, o, false); });
            hunter = &actor(s, "Hunter", {20, 0, 20}, [this](GameObject& o) { build_human_model(kit, o, true); });
        });
        engine.load_scene_now(0);
    }

    // An actor as the quest scene makes one: a root with the fighters' animator and an agent,
    // the model under it.
    template <typename Build>
    GameObject& actor(bt::Scene& s, const char* name, const glm::vec3& at, Build build) {
        GameObject& o = s.create_object(name);
        o.transform().set_position(at);
        build(o);
        auto& a = o.add_component<bt::Animator>();
        for (const char* p : {"Walk", "Run", "Shoot", "Reload"}) a.add_parameter(p, bt::AnimatorParamKind::Bool);
        a.add_parameter("Die", bt::AnimatorParamKind::Trigger);
        a.add_state("Idle");
        a.add_state("Shoot");
        a.add_state("Death");
        using Test = bt::AnimatorCondition::Test;
        const std::string any = bt::AnimatorTransition::kAnyState;
        a.add_transition({any, "Death", {{"Die", Test::If, 0}}, false});
        a.add_transition({any, "Shoot", {{"Shoot", Test::If, 0}}, false});
        o.add_component<bt::NavMeshAgent>().speed = 2.5f;
        return o;
    }

    // Sends the actor walking along +z and lets it reach its speed.
    void walk(GameObject& o) {
        ASSERT_TRUE(o.get_component<bt::NavMeshAgent>()->set_destination(o.transform().position() + glm::vec3(0, 0, 15)));
        engine.run_frames(40);
        ASSERT_GT(bt::frontend::ActorPose::speed_of(o, *o.get_component<bt::Animator>()), 2.0f);
    }

    // The drawn matrices of every part, posed at `time` seconds (or unposed).
    std::map<const GameObject*, glm::mat4> drawn(double time, bool posed = true) {
        bt::DrawList list = bt::collect_draw_list(engine);
        if (posed) pose.apply(list.renderers, clock_at(time));
        std::map<const GameObject*, glm::mat4> out;
        for (const bt::DrawItem& item : list.renderers) out[&item.renderer->game_object()] = item.world;
        return out;
    }
    static bt::Time clock_at(double time) {
        bt::Time clock;
        while (clock.time() + 1e-9 < time) clock.begin_frame(std::min(0.25, time - clock.time()));
        return clock;
    }
    static const GameObject* part(const GameObject& o, const char* path) {
        const GameObject* p = o.find_child(path);
        EXPECT_NE(p, nullptr) << path;
        return p;
    }
    static glm::vec3 at(const std::map<const GameObject*, glm::mat4>& m, const GameObject* p) { return glm::vec3(m.at(p)[3]); }
    static glm::vec3 up(const std::map<const GameObject*, glm::mat4>& m, const GameObject* p) {
        return glm::normalize(glm::vec3(m.at(p)[1]));
    }
    // How far a part is drawn ahead of (+) or behind (-) where it stands.
    static float ahead(const std::map<const GameObject*, glm::mat4>& posed, const std::map<const GameObject*, glm::mat4>& rest,
                       const GameObject* p) {
        return at(posed, p).z - at(rest, p).z;  // every actor faces +z
    }

    bt::Engine engine;
    bt::build::WorldKit kit;
    bt::frontend::ActorPose pose;
    GameObject* fox = nullptr;
    GameObject* moose = nullptr;
    GameObject* villager = nullptr;
    GameObject* hunter = nullptr;
};

}  // namespace

TEST_F(ActorPoseTest, FourLeggedRigsStrideBySpeedAndSize) {
    const GameObject* fox_foot = part(*fox, "Model/Leg_FL/Leg_FL_Mesh");
    const GameObject* moose_foot = part(*moose, "Model/Leg_FL/Leg_FL_Mesh");
    const auto rest = drawn(0, false);
    const auto standing = drawn(0.13);
    EXPECT_EQ(standing.at(fox_foot), rest.at(fox_foot)) << "an agent at rest: the legs stand";

    walk(*fox);
    walk(*moose);
    // Both walk at the same speed; over two seconds the fox's leg swings to and fro more often.
    auto swings = [&](const GameObject* foot) {
        const auto still = drawn(0, false);
        int changes = 0;
        float last = 0;
        for (int i = 1; i <= 200; ++i) {
            const float d = ahead(drawn(0.01 * i), still, foot);
            if (i > 1 && (d > 0) != (last > 0)) ++changes;
            last = d;
        }
        return changes;
    };
    const int fox_swings = swings(fox_foot), moose_swings = swings(moose_foot);
    EXPECT_GT(moose_swings, 0) << "the moose walks too";
    EXPECT_GT(fox_swings, moose_swings + 1);
}

TEST_F(ActorPoseTest, APersonsLegsSwingOppositeAndTheArmsAgainstThem) {
    const GameObject* left = part(*villager, "Model/Leg_L/Leg_L_Boot");
    const GameObject* right = part(*villager, "Model/Leg_R/Leg_R_Boot");
    const GameObject* left_hand = part(*villager, "Model/Arm_L/Forearm_L/Arm_L_Hand");
    const GameObject* right_hand = part(*villager, "Model/Arm_R/Forearm_R/Arm_R_Hand");
    EXPECT_EQ(drawn(0.2).at(left), drawn(0, false).at(left)) << "standing still";

    walk(*villager);
    const auto rest = drawn(0, false);
    // A quarter stride in (the legs at their widest) and three quarters in (the other way).
    for (double t : {0.25 / bt::frontend::BipedPose::kWalkFrequency, 0.75 / bt::frontend::BipedPose::kWalkFrequency}) {
        const auto posed = drawn(t);
        const float l = ahead(posed, rest, left), r = ahead(posed, rest, right);
        EXPECT_GT(std::abs(l), 0.1f) << t;
        EXPECT_NEAR(l, -r, 0.02f) << t;
        EXPECT_LT(l * ahead(posed, rest, left_hand), 0.0f) << "the left arm swings against the left leg, at " << t;
        EXPECT_LT(r * ahead(posed, rest, right_hand), 0.0f) << t;
        // Feet swing about the hips: they rise a little, never sink.
        EXPECT_GE(at(posed, left).y, at(rest, left).y - 1e-4f);
    }
}

TEST_F(ActorPoseTest, ArmedPersonLowersRifleAndRaisesItToShoot) {
    const GameObject* barrel = part(*hunter, "Model/Rifle/Barrel");
    const GameObject* grip = part(*hunter, "Model/Rifle/Grip");
    const GameObject* hand = part(*hunter, "Model/Arm_R/Forearm_R/Arm_R_Hand");
    const auto rest = drawn(0, false);
    // Barrels lie along their part's long (y) axis.
    const auto carried = drawn(0.3);
    EXPECT_LT(up(carried, barrel).y, -0.4f) << "carried pointing down";
    EXPECT_NEAR(glm::distance(at(carried, hand), at(carried, grip)), glm::distance(at(rest, hand), at(rest, grip)), 1e-4f)
        << "the hand stays on the grip";

    walk(*hunter);  // walking: the legs stride, the rifle stays where the hands hold it
    const auto walking = drawn(0.3);
    EXPECT_NEAR(glm::distance(at(walking, hand), at(walking, grip)), glm::distance(at(rest, hand), at(rest, grip)), 1e-4f);

    auto* animator = hunter->get_component<bt::Animator>();
    animator->set_bool("Shoot", true);
    engine.run_frames(20);
    ASSERT_EQ(animator->current_state(), "Shoot");
    const auto shooting = drawn(0.3);
    EXPECT_NEAR(up(shooting, barrel).y, 0.0f, 0.05f) << "level at the shoulder";
    EXPECT_NEAR(glm::distance(at(shooting, hand), at(shooting, grip)), glm::distance(at(rest, hand), at(rest, grip)), 1e-4f);
}

TEST_F(ActorPoseTest, TheDeadFallAndLieOnTheGround) {
    struct Case { GameObject* actor; const char* trunk; };
    for (const Case& c : {Case{hunter, "Model/Torso"}, Case{fox, "Model/Body"}}) {
        const GameObject* trunk = part(*c.actor, c.trunk);
        const float standing_y = at(drawn(0, false), trunk).y;
        c.actor->get_component<bt::Animator>()->set_trigger("Die");
        EXPECT_NEAR(up(drawn(0.1), trunk).y, 1.0f, 1e-3f) << c.trunk << ": the fall starts upright";

        engine.run_frames(21);  // a third of a second into the fall
        const float falling = up(drawn(0.1), trunk).y;
        EXPECT_LT(falling, 0.99f) << c.trunk;
        EXPECT_GT(falling, 0.2f) << c.trunk;

        engine.run_frames(40);
        const auto lying = drawn(0.1);
        EXPECT_LT(std::abs(up(lying, trunk).y), 0.05f) << c.trunk << ": the up axis lies level";
        EXPECT_GT(at(lying, trunk).y, 0.0f) << c.trunk << ": on the ground, not in it";
        EXPECT_LT(at(lying, trunk).y, standing_y) << c.trunk;
        EXPECT_EQ(drawn(0.6).at(trunk), lying.at(trunk)) << c.trunk << ": and stays still";
    }
}
