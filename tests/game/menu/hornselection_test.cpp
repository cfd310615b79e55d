/*
 * Opens the horn panel, presses a horn button by index and checks the dog's active horns, the time
 * scale and the visible panels together. The first two tests open the panel through the HUD, which
 * stops time, so a scale of 1 afterwards shows that the press resumed the game. The last test has
 * no HUD and sets up the stopped, open state by hand.
 */
#include <gtest/gtest.h>

#include "game/actors/pickups_fixture.h"
#include "game/menu/hornselection.h"

namespace pickups_test {
namespace {

class HornChoice : public PickupsTest {
protected:
    hornselection& panel() { return *find("/Hud/HornPanel").get_component<hornselection>(); }
    // Gives one flag per entry of the dog's horns, in list order, so comparing with a
    // three-element vector also checks the number of horns.
    std::vector<bool> worn() {
        std::vector<bool> out;
        for (const auto& horn : dog().horns) out.push_back(horn->active_self());
        return out;
    }
};

TEST_F(HornChoice, ChosenHornIsWornAndTheGameResumesWithAttackHint) {
    start();
    EXPECT_EQ(worn(), (std::vector<bool>{true, false, false}));
    hud().hornSelection();
    ASSERT_TRUE(shown("/Hud/HornPanel"));
    ASSERT_EQ(engine.time().time_scale(), 0.0f);
    EXPECT_FALSE(shown("/Hud/Hint"));

    panel().hornButtonPressed(2);
    EXPECT_EQ(worn(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(engine.time().time_scale(), 1.0f);
    EXPECT_EQ(hud().nexttaskupdate->msg->text, "Now attack human with your horns");
    EXPECT_TRUE(shown("/Hud/Hint"));
    EXPECT_FALSE(shown("/Hud/HornPanel"));

    hud().hornSelection();
    panel().hornButtonPressed(1);
    EXPECT_EQ(worn(), (std::vector<bool>{false, true, false})) << "one set of horns at a time";
}

TEST_F(HornChoice, UnownedHornNumberKeepsTheHornsButResumes) {
    start();
    hud().hornSelection();
    panel().hornButtonPressed(7);
    EXPECT_TRUE(logged_containing("horn index 7 is out of range"));
    EXPECT_EQ(worn(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(engine.time().time_scale(), 1.0f);
    EXPECT_FALSE(shown("/Hud/HornPanel"));

    dog().horns.clear();
    hud().hornSelection();
    panel().hornButtonPressed(0);  // a dog without horns: nothing to wear, the game still resumes
    EXPECT_EQ(engine.time().time_scale(), 1.0f);
}

TEST_F(HornChoice, WithoutTheHudThePanelStillResumesAndCloses) {
    start();
    hornselection& p = panel();
    // The panel is detached first because destroying the HUD object would take its children along.
    // The reference p must stay usable after the step that follows.
    find("/Hud/HornPanel").set_parent(nullptr);
    engine.destroy(find("/Hud"));
    engine.step(kFrame);
    ASSERT_FALSE(GamePlayUIHandler::GPH);
    engine.time().set_time_scale(0);
    p.game_object().set_active(true);
    p.hornButtonPressed(1);
    EXPECT_EQ(engine.time().time_scale(), 1.0f);
    EXPECT_FALSE(p.game_object().active_self());
}

}  // namespace
}  // namespace pickups_test
