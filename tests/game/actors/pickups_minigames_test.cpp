/*
 * Plays two small interactions through: a pad that starts a five-jump game from a HUD button, and
 * objects that vanish some time after the dog touches them. Both run frame by frame and check just
 * before and just after a delay is due. The pad is built by hand after start(), because it borrows
 * the HUD's jump button.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/actors/Disable.h"
#include "game/actors/jumpupword.h"
#include "pickups_fixture.h"

namespace pickups_test {
namespace {

class JumpPad : public PickupsTest {
protected:
    // Plain pointers into the running scene, null until build_pad() fills them.
    jumpupword* pad = nullptr;
    bt::Rigidbody* body = nullptr;
    bt::Animator* jumper = nullptr;

    void build_pad() {
        bt::GameObject& o = engine.create_object("Pad");
        o.transform().set_position({10, 0, 0});
        o.add_component<bt::BoxCollider>().is_trigger = true;
        pad = &o.add_component<jumpupword>();
        // Every jump has its own force and wait, so using the wrong index gives a wrong speed or a
        // wrong end time.
        pad->jumpForece = {3, 4, 5, 6, 7};
        pad->waitTime = {0.5f, 1.0f, 1.5f, 2.0f, 2.5f};
        bt::GameObject& character = engine.create_object("Jumper");
        // Far from both the pad and the dog's path, so the jumper's own body does not set off the
        // trigger.
        character.transform().set_position({0, 0, 30});
        character.set_active(false);
        jumper = &character.add_component<bt::Animator>();
        body = &character.add_component<bt::Rigidbody>();
        // Without gravity the vertical speed after a step is exactly the force given and can be
        // compared directly.
        body->set_use_gravity(false);
        pad->rigid = bt::Ref<bt::Rigidbody>(body);
        pad->animator = bt::Ref<bt::Animator>(jumper);
        pad->jumpbtn = hud().jumpbtn;
        bt::GameObject& popup = engine.create_object("Wao");
        pad->wao = bt::Ref<bt::GameObject>(&popup);
        // Set up like a scene's pad: enabled once its fields are in place.
        o.set_active(false);
        o.set_active(true);
    }
    int32_t gold() { return engine.store().get_int("GoldCollected", 0); }
};

TEST_F(JumpPad, FiveJumpsEachWithItsOwnForceAndWaitCompleteTheQuest) {
    start();
    build_pad();
    // Both were created visible, so it is the pad that hides them when it is enabled.
    EXPECT_FALSE(shown("/Hud/JumpButton"));
    EXPECT_FALSE(shown("/Wao"));
    move_dog({10, 0, 0});
    EXPECT_TRUE(shown("/Hud/JumpButton"));
    move_dog({0, 0, 0});
    EXPECT_FALSE(shown("/Hud/JumpButton")) << "hidden on leaving before the game starts";

    move_dog({10, 0, 0});
    pad->jumpscalingpresed();
    EXPECT_TRUE(pad->once);
    EXPECT_FALSE(find("/Pad").get_component<bt::BoxCollider>()->enabled());
    EXPECT_TRUE(shown("/Hud/Fade"));
    EXPECT_TRUE(shown("/Jumper"));
    move_dog({0, 0, 0});
    EXPECT_TRUE(shown("/Hud/JumpButton")) << "once started the button stays";
    EXPECT_EQ(body->velocity(), glm::vec3(0)) << "the first press only starts the game";

    for (int n = 1; n <= jumpupword::kJumps; ++n) {
        SCOPED_TRACE(n);
        // Hidden again each round, so finding it shown means this very jump brought it up, as the
        // third and fourth do.
        find("/Wao").set_active(false);
        pad->jumpscalingpresed();
        pad->jumpscalingpresed();  // a second tap during the jump is not another jump
        EXPECT_FALSE(shown("/Hud/JumpButton"));
        engine.step(kFrame);
        EXPECT_FLOAT_EQ(body->velocity().y, pad->jumpForece[n - 1]);
        EXPECT_TRUE(jumper->get_bool("jump"));
        run_seconds(0.15);
        EXPECT_FALSE(jumper->get_bool("jump"));
        // One frame, 0.15 s and this stretch come to the wait plus 1/60 s, and the jump is still
        // on; 0.15 s later it must be over. For the first jump that is about 0.517 s and 0.667 s.
        run_seconds(pad->waitTime[n - 1] - 0.15);
        EXPECT_EQ(pad->temp, n - 1) << "still waiting";
        EXPECT_FALSE(shown("/Hud/JumpButton"));
        run_seconds(0.15);
        EXPECT_EQ(pad->temp, n);
        EXPECT_EQ(shown("/Wao"), n == 3 || n == 4);
        EXPECT_EQ(shown("/Hud/JumpButton"), n < jumpupword::kJumps);
        // Gold is paid once, at the fifth jump; until then the quest stays current.
        EXPECT_EQ(gold(), n < jumpupword::kJumps ? 0 : QuestManager::kQuestGold);
        if (n < jumpupword::kJumps) {
            EXPECT_TRUE(QuestManager::instance->currentQuest);
        }
    }
    EXPECT_FALSE(QuestManager::instance->currentQuest) << "OnQuestCompleted ended the quest";

    pad->jumpscalingpresed();  // after the fifth jump the game is over
    run_seconds(4);
    EXPECT_EQ(pad->temp, jumpupword::kJumps);
    EXPECT_EQ(gold(), QuestManager::kQuestGold) << "completed once";
}

TEST_F(JumpPad, ShortArraysAreReportedAndTheJumpStillEnds) {
    start();
    build_pad();
    pad->jumpForece = {3};
    pad->waitTime = {0.5f};
    // The first press only starts the game and the second makes jump 1, which uses the single
    // entry in each array. The next press is the one that reads index 1.
    pad->jumpscalingpresed();
    pad->jumpscalingpresed();
    run_seconds(1);
    ASSERT_EQ(pad->temp, 1);
    // A recognisable speed of -1 shows that the missing force leaves the body alone instead of
    // setting it to zero.
    body->set_velocity(glm::vec3(0, -1, 0));
    pad->jumpscalingpresed();
    engine.step(kFrame);
    EXPECT_TRUE(logged_containing("jumpForece[1] is out of range"));
    EXPECT_EQ(body->velocity(), glm::vec3(0, -1, 0)) << "no speed to give";
    // With no wait to read, the jump ends almost at once, so the button is back and the game is
    // not stuck.
    run_seconds(0.2);
    EXPECT_TRUE(logged_containing("waitTime[1] is out of range"));
    EXPECT_EQ(pad->temp, 2);
    EXPECT_TRUE(shown("/Hud/JumpButton"));
}

class Removal : public PickupsTest {};

TEST_F(Removal, TouchRemovesAfterThreeSecondsOrFourForFood) {
    for (bool food : {false, true}) {
        SCOPED_TRACE(food ? "food" : "other");
        start();
        bt::GameObject& o = engine.create_object("Bone");
        o.transform().set_position({10, 0, 0});
        o.add_component<bt::BoxCollider>().is_trigger = true;
        o.add_component<Disable>().isFood = food;
        // The cat has the same collider and body as the dog but no Player tag. It rests on the
        // object for 5 s, longer than either delay, and must not set off the removal.
        bt::GameObject& cat = engine.create_object("Cat");
        cat.add_component<bt::SphereCollider>().radius = 0.5f;
        cat.add_component<bt::Rigidbody>().set_kinematic(true);
        cat.transform().set_position({10, 0, 0});
        bt::Ref<bt::GameObject> bone(&o);
        run_seconds(5);
        ASSERT_TRUE(bone) << "only the dog's touch counts";

        move_dog({10, 0, 0});
        move_dog({0, 0, 0});
        move_dog({10, 0, 0});  // a second touch does not put the removal off
        const double delay = food ? Disable::kFoodDelay : Disable::kDelay;
        // Timed from the first touch: the three moves take 0.15 s, so without food the checks fall
        // at about 2.85 s and 3.15 s, either side of the 3 s delay.
        run_seconds(delay - 0.3);
        EXPECT_TRUE(bone);
        run_seconds(0.3);
        EXPECT_FALSE(bone);
    }
}

}  // namespace
}  // namespace pickups_test
