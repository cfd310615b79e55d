// The dog on flat ground: the speeds it is asked for, turning, standing, jumping, the animator
// it drives, and its body meeting trigger volumes and biting.
#include <gtest/gtest.h>

#include <cmath>

#include "animal_world.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/core/value.h"
#include "engine/physics/rigidbody.h"
#include "sdk/animal/animal_animator.h"
#include "sdk/animal/animal_stats.h"
#include "sdk/animal/attack_trigger.h"
#include "sdk/animal/damage_receiver.h"

namespace bt::test {
namespace {

class DogOnGround : public AnimalWorld {
protected:
    // The scene has to be loaded first, because spawn_dog builds into the active scene. The dog
    // starts 2 cm above the ground, and 25 steps of 0.02 s give it half a second to settle.
    void SetUp() override {
        AnimalWorld::SetUp();
        load();
        spawn_dog({0, 0.02f, 0});
        steps(25);  // settle on the ground
    }
    glm::vec3 pos() const { return dog->transform().position(); }
};

struct Gait {
    const char* name;
    glm::vec2 input;
    bool run;
    float speed;  // expected signed speed along the dog's forward, m/s (walk 2, run 5)
};

TEST_F(DogOnGround, MovesAtTheSpeedItIsAskedFor) {
    // Speed scales with the stick, so 0.5 of a 2 m/s walk is 1 m/s. Backwards, the run flag has no
    // effect and the dog keeps to walking speed.
    const Gait gaits[] = {
        {"walk", {0, 1}, false, 2.0f},
        {"run", {0, 1}, true, 5.0f},
        {"half stick walk", {0, 0.5f}, false, 1.0f},
        {"back, never running", {0, -1}, true, -2.0f},
    };
    for (const Gait& g : gaits) {
        SCOPED_TRACE(g.name);
        // Going back to the origin for each gait keeps the distances from adding up, so the dog
        // stays well within the ground, which ends 20 m out.
        dog->get_component<Rigidbody>()->move_to({0, 0.02f, 0});
        controller->set_input({0, 0});
        steps(25);
        controller->set_input(g.input);
        controller->set_run(g.run);
        steps(25);  // up to speed
        // Measured from here so that speeding up is left out. The 50 steps of 0.02 s make one
        // second, and the metres covered equal the speed in m/s.
        const glm::vec3 start = pos();
        steps(50);  // one second
        const glm::vec3 d = pos() - start;
        EXPECT_NEAR(d.z, g.speed, 0.02f * std::abs(g.speed)) << "metres along +z in one second";
        EXPECT_NEAR(d.x, 0.0f, 0.01f) << "no drift sideways";
        EXPECT_NEAR(pos().y, 0.0f, 0.03f) << "feet on the ground";
        EXPECT_TRUE(controller->grounded());
        // speed() carries no sign, so walking backwards at -2 is compared with 2.
        EXPECT_NEAR(controller->speed(), std::abs(g.speed), 0.06f * std::abs(g.speed));
    }
}

TEST_F(DogOnGround, TurnsAtTurnSpeedOnTheSpot) {
    struct Turn { float x; float seconds; float degrees; };
    // The expected angles follow from 180 degrees per second at full input: 1 × 0.5 s gives 90,
    // -0.5 × 1 s gives -90 and 1 × 1.5 s gives 270.
    for (const Turn t : {Turn{1, 0.5f, 90}, Turn{-0.5f, 1, -90}, Turn{1, 1.5f, 270}}) {
        SCOPED_TRACE(t.x);
        dog->transform().set_rotation(glm::quat(1, 0, 0, 0));
        const glm::vec3 start = pos();
        controller->set_input({t.x, 0});
        // Rounded rather than cut off, so a float product just below a whole number does not lose
        // a step.
        steps(static_cast<int>(std::lround(t.seconds * 50)));
        controller->set_input({0, 0});
        steps(1);
        // Headings wrap, so both sides are brought into -180 to 180 before they are compared: 270
        // becomes -90.
        const float turned = std::remainder(controller->yaw(), 360.0f);
        EXPECT_NEAR(turned, std::remainder(t.degrees, 360.0f), 1.0f);
        EXPECT_LT(glm::length(pos() - start), 0.02f) << "turning in place does not walk";
        const glm::vec3 up = dog->transform().up();
        EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "only the yaw changes";
    }
}

TEST_F(DogOnGround, ForwardFollowsHeadingAndInputIsClampedToOne) {
    // A quarter turn about +y takes the forward direction from +z to +x, so the walk below has to
    // show up in x.
    dog->transform().set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    controller->set_input({0, 3});
    EXPECT_FLOAT_EQ(controller->input().y, 1.0f);
    // The vector is scaled as a whole: (3, 4) has length 5 and becomes (0.6, 0.8), which keeps its
    // direction. Clamping each axis separately would give (1, 1).
    controller->set_input({3, 4});
    EXPECT_NEAR(glm::length(controller->input()), 1.0f, 1e-6f);
    EXPECT_NEAR(controller->input().x, 0.6f, 1e-6f);
    // One bad component refuses the whole input. The earlier 0.6 stays in place, and a single log
    // line reports it.
    controller->set_input({NAN, 1});
    EXPECT_NEAR(controller->input().x, 0.6f, 1e-6f) << "a non-finite input is refused";
    EXPECT_EQ(lines_starting("AnimalController: refused the input").size(), 1u);

    controller->set_input({0, 1});
    const glm::vec3 start = pos();
    steps(50);
    // At 2 m/s a second gives nearly 2 m, and the bound of 1.5 leaves room for speeding up from
    // rest.
    EXPECT_GT(pos().x - start.x, 1.5f) << "faces +x, so walks along +x";
    EXPECT_NEAR(pos().z - start.z, 0.0f, 0.02f);
}

TEST_F(DogOnGround, ScriptsDriveItByName) {
    const TypeInfo& type = AnimalController::static_type();
    // The calls go through the reflected type by name, so renaming one of these registered methods
    // breaks this test even though the C++ still compiles.
    ASSERT_TRUE(type.call(*controller, "set_input_y", Value(1.0)));
    ASSERT_TRUE(type.call(*controller, "set_run", Value(true)));
    EXPECT_EQ(controller->input(), glm::vec2(0, 1));
    EXPECT_TRUE(controller->running());
    steps(50);
    EXPECT_NEAR(controller->speed(), controller->run_speed, 0.3f);
    // Sets x alone and leaves y at 1. The pair (0.5, 1) would have length 1.12, so it has to be
    // scaled back to 1.
    ASSERT_TRUE(type.call(*controller, "set_input_x", Value(0.5)));
    ASSERT_TRUE(type.call(*controller, "jump"));
    ASSERT_TRUE(type.call(*controller, "attack"));
    steps(1);
    EXPECT_EQ(controller->jumps(), 1);
    EXPECT_EQ(controller->attacks(), 1);
    EXPECT_NEAR(glm::length(controller->input()), 1.0f, 1e-5f) << "x and y together still kept to length 1";
}

TEST_F(DogOnGround, StandsAndLandsWithoutSinkingThroughTheGround) {
    steps(150);  // three seconds at rest
    EXPECT_NEAR(pos().y, 0.0f, 0.02f);
    EXPECT_TRUE(controller->grounded());

    // The fall from 3 m takes about 0.78 s, or 39 steps. Of the 100 steps below, about 60 are left
    // for running on the ground, and at 5 m/s the dog stays within its 20 m.
    dog->get_component<Rigidbody>()->move_to({0, 3, 0});
    steps(2);
    EXPECT_FALSE(controller->grounded()) << "three metres up";
    controller->set_input({0, 1});
    controller->set_run(true);
    steps(100);
    EXPECT_NEAR(pos().y, 0.0f, 0.03f) << "fell, landed and ran on";
    EXPECT_TRUE(controller->grounded());
}

TEST_F(DogOnGround, JumpsOnlyFromTheGroundAndLands) {
    Animator* anim = dog->get_component<Animator>();
    ASSERT_NE(anim, nullptr);
    controller->jump();
    float top = 0;
    bool left_ground = false;
    int frames = 0;
    steps(1);
    EXPECT_EQ(anim->current_state(), AnimalAnim::kJumpState);
    controller->jump();  // in the air: ignored
    // Capped at 200 steps, four seconds, so a dog that never lands fails the checks instead of
    // hanging the test.
    for (; frames < 200; ++frames) {
        steps(1);
        top = std::max(top, pos().y);
        left_ground = left_ground || !controller->grounded();
        // Being grounded ends the loop only after the dog has been seen off the ground. Otherwise
        // a first step that still counts as grounded would pass for a landing.
        if (left_ground && controller->grounded()) break;
    }
    EXPECT_TRUE(left_ground);
    // The second jump() came in the air, so it must neither count now nor be saved up for the
    // landing.
    EXPECT_EQ(controller->jumps(), 1);
    // v² / 2g for 5 m/s under 9.81 m/s².
    EXPECT_NEAR(top, 25.0f / (2 * 9.81f), 0.08f);
    // Up and down at 5 m/s takes 2 × 5 / 9.81 = 1.02 s, about 51 steps. The tolerance of 0.1 s
    // allows five steps either way.
    EXPECT_NEAR(frames * 0.02f, 2 * 5.0f / 9.81f, 0.1f) << "in the air for the time a throw takes";
    steps(30);
    EXPECT_NEAR(pos().y, 0.0f, 0.02f);
    EXPECT_EQ(anim->current_state(), AnimalAnim::kIdleState) << "back on the ground";
}

TEST_F(DogOnGround, DrivesTheAnimatorStates) {
    Animator* anim = dog->get_component<Animator>();
    ASSERT_NE(anim, nullptr);
    struct Step { glm::vec2 input; bool run; const char* state; };
    for (const Step s : {Step{{0, 1}, false, "Walk"}, Step{{0, 1}, true, "Run"}, Step{{0, 0}, false, "Idle"}}) {
        controller->set_input(s.input);
        controller->set_run(s.run);
        // Half a second lets both the speed and the animator's state settle before they are read.
        steps(25);
        EXPECT_EQ(anim->current_state(), s.state);
        EXPECT_NEAR(anim->get_float(AnimalAnim::kSpeed), controller->speed(), 1e-4f);
        EXPECT_TRUE(anim->get_bool(AnimalAnim::kGrounded));
    }
    // The input stays held through the attack, so the state to return to is Walk and not Idle.
    controller->set_input({0, 1});
    steps(25);
    controller->attack();
    steps(1);
    EXPECT_EQ(anim->current_state(), AnimalAnim::kAttackState);
    steps(25);
    EXPECT_EQ(anim->current_state(), AnimalAnim::kWalkState) << "back to what it was doing";
}

TEST_F(DogOnGround, ItsColliderEntersATriggerItWalksIntoOnce) {
    // The trigger covers z from 2.5 to 3.5. At 2 m/s for three seconds the dog passes right
    // through it, so both entering and leaving happen.
    GameObject& crate = box("Crate", {0, 0.5f, 3}, {1, 1, 1}, true);
    auto& crate_log = crate.add_component<TriggerLog>();
    auto& dog_log = dog->add_component<TriggerLog>();
    controller->set_input({0, 1});
    steps(150);  // walks 3 m into it and 3 m out the other side
    EXPECT_GT(pos().z, 4.5f) << "a trigger does not stop it";
    // Comparing the whole list also checks the number of calls: a second enter from the same
    // crossing would add a second name.
    EXPECT_EQ(crate_log.entered, std::vector<std::string>{"TP_Dog_control"});
    EXPECT_EQ(dog_log.entered, std::vector<std::string>{"Crate"}) << "the dog's own handlers hear it";
}

TEST_F(DogOnGround, TheBiteIsOutBrieflyInFrontAndHurtsOnlyOthers) {
    ASSERT_TRUE(controller->bite);
    GameObject& bite = *controller->bite;
    EXPECT_FALSE(bite.active_self()) << "hidden until an attack";
    auto* teeth = bite.get_component<AttackTrigger>();
    ASSERT_NE(teeth, nullptr);
    EXPECT_TRUE(teeth->damage_on_contact) << "the teeth hurt what they close on";
    // With full health at 100, one hit of 15 leaves the 85 checked below, and a second hit in the
    // same bite would leave 70.
    teeth->modifier.value = 15;
    std::vector<std::string> bitten;
    teeth->on_hit = [&](Transform& t) { bitten.push_back(t.game_object().name()); };

    // A cat just in front of the snout (its body, a solid static box) and one behind the dog.
    GameObject& front = box("Cat", {0, 0.5f, 1.05f}, {0.3f, 0.6f, 0.3f});
    GameObject& back = box("Other_cat", {0, 0.5f, -1.1f}, {0.3f, 0.6f, 0.3f});
    // Both cats get the same components, so only where they stand can explain why one is hurt and
    // the other is not.
    for (GameObject* cat : {&front, &back}) {
        cat->add_component<AnimalStats>();
        cat->add_component<DamageReceiver>();
    }
    auto& dog_log = dog->add_component<TriggerLog>();

    controller->attack();
    // Asked for while the first bite is still out, so it is dropped and not queued: the count
    // stays at 1.
    controller->attack();  // one bite at a time
    EXPECT_EQ(controller->attacks(), 1);
    steps(1);
    EXPECT_TRUE(bite.active_self());
    // Together with the step before, this makes 26 steps or 0.52 s, past the 0.4 s that the bite
    // stays out.
    steps(25);  // 0.4 s out, then back
    EXPECT_FALSE(bite.active_self());
    EXPECT_FALSE(controller->attacking());

    // The teeth stay out for many steps but report the cat once, so a bite hits a body one time
    // only.
    EXPECT_EQ(bitten, std::vector<std::string>{"Cat"});
    EXPECT_FLOAT_EQ(front.get_component<AnimalStats>()->health(), 85.0f);
    EXPECT_FLOAT_EQ(back.get_component<AnimalStats>()->health(), 100.0f);
    EXPECT_FLOAT_EQ(dog->get_component<AnimalStats>()->health(), 100.0f) << "never its own dog";
    EXPECT_TRUE(dog_log.entered.empty()) << "the bite's contacts are the bite's, not the dog's";

    // Counted at once, with no step in between, because attacking() has already gone back to
    // false.
    controller->attack();
    EXPECT_EQ(controller->attacks(), 2) << "the next bite once the first is back";
}

}  // namespace
}  // namespace bt::test
