/*
 * Drives the dog's tongue pickup on simulated frames, from the touch and the HUD button through
 * the carry to the dropped copy, and checks the HUD, the mouth's displays, the tongue line and the
 * quest count along the way. A carry needs both a touch and a press, in either order. The tests
 * call start() first, then add collectables, move the dog and step the engine. The collectable is
 * hidden while a display of it shows in the mouth, and it counts when the carry ends, not when it
 * begins.
 */
#include <gtest/gtest.h>

#include "pickups_fixture.h"

namespace pickups_test {
namespace {

class Tongue : public PickupsTest {
protected:
    // The copies the dog has dropped: free objects of the scene named after a carried display.
    int dropped(const char* display) {
        int n = 0;
        // Roots alone are searched, so the display of the same name under /Dog/Mouth/Carried does
        // not count as a dropped copy. The comparison adds 0 or 1.
        for (const auto& o : engine.active_scene()->roots()) n += o->name() == display;
        return n;
    }
    // Gives the last match in root order, or null when there is none, so callers check dropped()
    // before they dereference the result.
    bt::GameObject* last_dropped(const char* display) {
        bt::GameObject* found = nullptr;
        for (const auto& o : engine.active_scene()->roots())
            if (o->name() == display) found = o.get();
        return found;
    }
    // Runs single frames until the carried object is dropped (at most `seconds`).
    void run_until_dropped(double seconds) {
        // Carrying is tested before each step, so the loop ends right after the frame that drops,
        // while the copy's force is still pending. It also ends when the time is used up, so a
        // return does not prove a drop and the caller has to check.
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && dog().carrying(); ++i) engine.step(kFrame);
    }
};

TEST_F(Tongue, ButtonPickupCarryAndDropCountTheCollectableOnce) {
    start();
    FootBallTriger& ball = collectable("Football", {10, 0, 0}, false, 0);
    // The scale is set to a half so that the copy's scale can be traced to the collectable when it
    // is checked after the drop.
    ball.scale = {0.5f, 0.5f, 0.5f};
    collectable("Football2", {20, 0, 0}, false, 0);
    EXPECT_FALSE(shown("/Hud/TongueButton")) << "hidden when the HUD starts";

    move_dog({10, 0, 0});
    EXPECT_TRUE(shown("/Hud/TongueButton"));
    EXPECT_FALSE(hud().ispickup) << "only shown until the button is pressed";
    move_dog({0, 0, 0});
    EXPECT_FALSE(shown("/Hud/TongueButton")) << "hidden on leaving";

    move_dog({10, 0, 0});
    // The press comes while the dog is touching the ball; the button hides at once, before a frame
    // has run.
    hud().tougebuttonPressed();
    EXPECT_FALSE(shown("/Hud/TongueButton"));
    engine.run_frames(2, kFrame);
    EXPECT_TRUE(hud().ispickup);
    EXPECT_TRUE(dog().carrying());
    EXPECT_FALSE(shown("/Football")) << "the visible collectable goes into the mouth";
    EXPECT_TRUE(shown("/Dog/Mouth/Carried/Ball"));
    EXPECT_FALSE(shown("/Dog/Mouth/Carried/Snack"));
    EXPECT_EQ(dog().pickupchar.get(), &ball.game_object());
    EXPECT_TRUE(dog().animatorfortounge->enabled());
    bt::LineRenderer& line = *dog().tongueLine;
    EXPECT_TRUE(line.enabled());
    ASSERT_EQ(line.position_count(), 2);
    // Point 0 of the line is the mouth and point 1 the shown display, both compared as world
    // positions.
    EXPECT_EQ(line.get_position(0), find("/Dog/Mouth").transform().position());
    EXPECT_EQ(line.get_position(1), find("/Dog/Mouth/Carried/Ball").transform().position());
    EXPECT_EQ(counted(), 0) << "a carried ball counts when it is dropped";

    move_dog({20, 0, 0});
    EXPECT_TRUE(shown("/Football2")) << "a second collectable is ignored while carrying";
    EXPECT_FALSE(shown("/Hud/TongueButton"));
    EXPECT_EQ(dog().pickupchar.get(), &ball.game_object());

    // The half second past ten is slack for the carry timer; the loop stops sooner, on the frame
    // of the drop.
    run_until_dropped(10.5);  // the tongue button's carry runs out and drops
    ASSERT_FALSE(dog().carrying());
    // Asserted, not expected, because last_dropped() would give null here and the next line
    // dereferences it.
    ASSERT_EQ(dropped("Ball"), 1);
    bt::GameObject& copy = *last_dropped("Ball");
    EXPECT_TRUE(copy.active_self());
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_EQ(copy.transform().local_scale(), glm::vec3(0.5f));
    EXPECT_NE(copy.get_component<bt::BoxCollider>(), nullptr);
    bt::Rigidbody* body = copy.get_component<bt::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Must be read before the next step, which turns the pending force into velocity.
    EXPECT_EQ(body->pending_force(), glm::vec3(0, CharacterPickup::kDropForce, 0)) << "a force, not an impulse";
    // 500 N for 0.02 s on 1 kg adds 10 m/s, the middle of the range below; the same number taken
    // as an impulse would give about 500 m/s.
    engine.step(kFrame);
    EXPECT_GT(body->velocity().y, 5.0f);
    EXPECT_LT(body->velocity().y, 15.0f) << "500 N over one 0.02 s step on 1 kg, not a 500 N·s kick";
    EXPECT_EQ(counted(), 1);
    EXPECT_FALSE(shown("/Dog/Mouth/Carried/Ball"));
    EXPECT_FALSE(dog().animatorfortounge->enabled());
    EXPECT_FALSE(line.enabled());
    EXPECT_FALSE(dog().pickupchar);
    EXPECT_FALSE(hud().ispickup);
    EXPECT_FALSE(hud().isToungeButtonPressed);

    // The timer runs out with nothing in the mouth: nothing is dropped or counted again.
    move_dog({0, 0, 0});
    // The first carry left the button released, so this press starts a fresh timer. The dog stands
    // at the origin, away from Football2, and the timer ends with the counts still at 1.
    hud().tougebuttonPressed();
    run_seconds(10.5);
    EXPECT_FALSE(hud().isToungeButtonPressed);
    EXPECT_EQ(dropped("Ball"), 1);
    EXPECT_EQ(counted(), 1);
}

TEST_F(Tongue, PressAwayFromPickupsStaysArmedForTheNextTouch) {
    start();
    // The fourth argument picks the display: 0 shows Ball in the other tests, 1 shows Snack here.
    collectable("Snackbox", {10, 0, 0}, false, 1, Animals::FootBall);
    hud().tougebuttonPressed();
    run_seconds(3);
    EXPECT_FALSE(hud().ispickup);
    move_dog({10, 0, 0});
    EXPECT_TRUE(hud().ispickup) << "picked up at once";
    EXPECT_TRUE(shown("/Dog/Mouth/Carried/Snack"));
    EXPECT_FALSE(shown("/Hud/TongueButton"));
    // With the 3 s before the touch this makes 10.5 s since the press, but just 7.5 s since the
    // pickup, so waiting for a touch uses up carry time.
    run_seconds(7.5);
    EXPECT_EQ(dropped("Snack"), 1);
    EXPECT_EQ(counted(), 1);
}

TEST_F(Tongue, WithoutTheTongueAnimationOnlyTheDisplayShows) {
    start();
    // The flag is read from the collectable, not the dog, so one dog can carry some objects with
    // the animation and others without it.
    collectable("Ticket", {10, 0, 0}).isusedanimator = false;
    move_dog({10, 0, 0});
    hud().tougebuttonPressed();
    engine.run_frames(2, kFrame);
    ASSERT_TRUE(dog().carrying());
    EXPECT_TRUE(shown("/Dog/Mouth/Carried/Ball"));
    EXPECT_FALSE(dog().animatorfortounge->enabled());
}

TEST_F(Tongue, ADisplayIndexOutOfRangeCarriesAndCountsWithoutACopy) {
    start();
    // The dog's mouth has displays 0 and 1, so 5 matches none. The index must be logged and
    // skipped, not used to reach past the list.
    collectable("Odd", {10, 0, 0}, false, 5);
    move_dog({10, 0, 0});
    hud().tougebuttonPressed();
    engine.run_frames(2, kFrame);
    EXPECT_TRUE(dog().carrying());
    EXPECT_TRUE(logged_containing("indexopenobject 5 is out of range"));
    EXPECT_FALSE(shown("/Dog/Mouth/Carried/Ball"));
    EXPECT_FALSE(shown("/Dog/Mouth/Carried/Snack"));
    EXPECT_FALSE(dog().tongueLine->enabled());
    run_seconds(10.5);
    // Counting belongs to the end of the carry and not to the making of a copy, so it happens even
    // with nothing to copy.
    EXPECT_EQ(counted(), 1);
    EXPECT_EQ(dropped("Ball") + dropped("Snack"), 0);
}

TEST_F(Tongue, EnablingHidesDisplaysWearsHornZeroFootballToungs) {
    // 18 and 20 sit on either side of 19, which shows that the toungs depend on that exact stored
    // value and not on reaching it.
    for (int32_t stored : {18, 19, 20}) {
        SCOPED_TRACE(stored);
        start(stored);
        EXPECT_EQ(shown("/Dog/Toungs"), stored == 19);
        EXPECT_FALSE(shown("/Dog/Mouth/Carried/Ball"));
        EXPECT_FALSE(shown("/Dog/Mouth/Carried/Snack"));
        EXPECT_TRUE(shown("/Dog/Horns/Horn0"));
        EXPECT_FALSE(shown("/Dog/Horns/Horn1"));
        EXPECT_FALSE(dog().animatorfortounge->enabled());
        EXPECT_FALSE(dog().tongueLine->enabled());
    }
}

TEST_F(Tongue, WithoutHudOrQuestTheStepsThatNeedThemAreSkipped) {
    start();
    FootBallTriger& ball = collectable("Football", {10, 0, 0});
    FootBallTriger& food = collectable("Food", {20, 0, 0}, true);
    // This collectable is taken by standing on it, without the button; 1.2 s of standing below
    // covers the 1 s wait.
    food.directwaitTime = 1;
    engine.destroy(find("/Hud"));
    engine.destroy(find("/Quests"));
    // The step lets the destruction take effect; the asserts then make sure that the two statics
    // read as empty before the dog touches anything.
    engine.step(kFrame);
    ASSERT_FALSE(GamePlayUIHandler::GPH);
    ASSERT_FALSE(QuestManager::instance);

    move_dog({10, 0, 0});
    EXPECT_TRUE(shown("/Football")) << "no HUD, no tongue";
    move_dog({20, 0, 0});
    run_seconds(1.2);
    EXPECT_FALSE(shown("/Food")) << "collected, with no quest to count it";

    // Called directly, because without the HUD a touch cannot start a carry.
    dog().enableLineRenderObject(0, ball.game_object(), glm::vec3(1), true);
    engine.destroy(find("/Football"));  // the carried collectable is gone before the drop
    engine.step(kFrame);
    dog().disableLineRenderObject();
    // The copy is made from the display in the mouth, so it does not need the collectable, which
    // is already destroyed.
    EXPECT_EQ(dropped("Ball"), 1) << "dropping still happens";
    EXPECT_FALSE(dog().carrying());
}

}  // namespace
}  // namespace pickups_test
