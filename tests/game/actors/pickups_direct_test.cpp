/*
 * Checks collectables that count by themselves, without the tongue, once a set wait has passed
 * since the dog touched them. Each test loads the scene with start(), puts a collectable at x =
 * 10, away from the dog, moves the dog onto it and reads the quest count after a measured stretch
 * of frames.
 */
#include <gtest/gtest.h>

#include "pickups_fixture.h"

namespace pickups_test {
namespace {

class DirectCount : public PickupsTest {};

TEST_F(DirectCount, CountsOnceAWaitAfterFirstTouchEvenAfterLeaving) {
    for (bool box : {true, false}) {
        SCOPED_TRACE(box ? "box volume" : "sphere volume");
        start();
        bt::GameObject& look = engine.create_object("Food");
        look.transform().set_position({10, 0, 0});
        bt::GameObject& volume = look.create_child("Volume");
        if (box) volume.add_component<bt::BoxCollider>().is_trigger = true;
        else volume.add_component<bt::SphereCollider>().is_trigger = true;
        volume.add_component<AnimalType>().Animtype = Animals::FootBall;
        auto& food = volume.add_component<FootBallTriger>();
        food.directCounting = true;
        food.directwaitTime = 2;

        move_dog({10, 0, 0});
        if (box) {
            EXPECT_FALSE(volume.get_component<bt::BoxCollider>()->enabled()) << "the touch ends the contact";
        }
        move_dog({0, 0, 0});
        // The two moves take 0.1 s at most after the touch, so this ends by 1.9 s, short of the 2
        // s wait; the 0.3 s below passes it.
        run_seconds(1.8);
        EXPECT_EQ(counted(), 0);
        EXPECT_TRUE(shown("/Food"));
        EXPECT_FALSE(shown("/Hud/TongueButton")) << "direct counting never offers the tongue";
        run_seconds(0.3);
        EXPECT_EQ(counted(), 1);
        EXPECT_FALSE(shown("/Food"));
        run_seconds(3);
        EXPECT_EQ(counted(), 1) << "one count per collectable, however long the contact lasted";
    }
}

TEST_F(DirectCount, TheWaitIsGameTimeAndStallsAtTimeScaleZero) {
    start();
    collectable("Food", {10, 0, 0}, true).directwaitTime = 1;
    move_dog({10, 0, 0});
    // Stopped after the touch, so a wait already running has to freeze. Five seconds of frames
    // would otherwise outlast it easily.
    engine.time().set_time_scale(0);
    run_seconds(5);
    EXPECT_EQ(counted(), 0);
    EXPECT_TRUE(shown("/Food"));
    engine.time().set_time_scale(1);
    run_seconds(1.1);
    EXPECT_EQ(counted(), 1);
}

TEST_F(DirectCount, OnlyTheFoodAndTicketQuestsAdvanceTheHint) {
    struct Case {
        int32_t stored;
        bool advances;
    };
    for (Case c : {Case{19, false}, Case{20, true}, Case{21, true}, Case{3, false}}) {
        SCOPED_TRACE(c.stored);
        start(c.stored);
        // Drops the log lines of earlier cases, which would otherwise add to the count of "enter".
        bt::Log::clear_capture();
        collectable("Ticket", {10, 0, 0}, true).directwaitTime = 0.5f;
        move_dog({10, 0, 0});
        run_seconds(0.6);
        EXPECT_EQ(counted(), 1);
        EXPECT_EQ(log_lines("enter"), c.advances ? 1 : 0);
        EXPECT_EQ(hud().tempcount, c.advances ? 1 : 0) << "setTask ran only in quests 20 and 21";
        EXPECT_EQ(shown("/Hud/Hint"), c.advances);
    }
}

}  // namespace
}  // namespace pickups_test
