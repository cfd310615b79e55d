/*
 * Checks the HUD side of the controller: the hit counter display, the dialog that steps and
 * secondary objectives share, and the names under which fields and operations can be looked up.
 * The HUD tests start level 1, create their own display or dialog object, hand it to the
 * controller and then call the controller directly. Those objects must be attached after start(),
 * because loading the scene makes a new controller. The last test reads only type information and
 * needs no scene.
 */
#include <gtest/gtest.h>

#include "destruction_fixture.h"
#include "engine/core/type_info.h"
#include "game/destruction/CollisionHandler.h"
#include "game/destruction/ObjectType.h"

namespace destruction_test {
namespace {

using Hud = DestructionTest;

// The line shows only the latest hit while the points add up: 40 for the crates and 15 for the
// cans give 55, but the text names the cans alone.
TEST_F(Hud, HitCountAddsUpPointsAndShowsTheDisplay) {
    start(1);
    bt::GameObject& display = engine.create_object("HitCount");
    display.set_active(false);
    bt::GameObject& line = display.create_child("Line");
    line.set_active(false);
    gsh().Hit_count_Object = bt::Ref<bt::GameObject>(&display);
    gsh().Total_count_collisons = bt::Ref<bt::Text>(&line.add_component<bt::Text>());
    gsh().Main_Total_count_collisons = bt::Ref<bt::Text>(&display.add_component<bt::Text>());
    gsh().Show_Total_collisions(3, 40, "Crates");
    gsh().Show_Total_collisions(2, 15, "Cans");
    EXPECT_EQ(gsh().Total_count_collisons->text, "Cans 2 X ");
    EXPECT_EQ(gsh().Main_Total_count_collisons->text, "55");
    EXPECT_EQ(gsh().Total_point_dummy, 55);
    // Both objects began hidden, and this holds only if the display and the line inside it were
    // switched on.
    EXPECT_TRUE(line.active_in_hierarchy());
}

// Six calls with task number 8, which has five steps: the first five open the dialog and the sixth
// only moves the counter.
TEST_F(Hud, StepCounterOpensTheDialogForItsFirstStepsOnly) {
    start(1);
    bt::GameObject& dialog = engine.create_object("SecObjective");
    dialog.set_active(false);
    dialog.create_child("Text").add_component<bt::Text>();
    gsh().secObjective_dailoug = bt::Ref<bt::GameObject>(&dialog);
    int opened = 0;
    for (int call = 0; call < 6; ++call) {
        // Closed before each call, so that a dialog still open from the last call is not counted
        // as a new opening.
        dialog.set_active(false);
        gsh().taskHandler(8);
        opened += dialog.active_self();
    }
    EXPECT_EQ(opened, 5);
    EXPECT_EQ(gsh().levelTasks, 6);
    // Numbers outside 1 to 10 are ignored altogether, so the counter stays at 6.
    gsh().taskHandler(0);
    gsh().taskHandler(11);
    EXPECT_EQ(gsh().levelTasks, 6);

    // One entry only: the first call shows it and the second finds nothing left, so the dialog
    // closed by the test stays closed.
    level().secObjective_mode2 = {"Find the ball"};
    dialog.set_active(false);
    level().ShowSecondaryObjective();
    EXPECT_TRUE(dialog.active_self());
    EXPECT_EQ(dialog.child(0)->get_component<bt::Text>()->text, "Find the ball");
    dialog.set_active(false);
    level().ShowSecondaryObjective();  // past the last entry: nothing
    EXPECT_FALSE(dialog.active_self());
}

// The scene builder and the scenario scripts reach these by name.
TEST(DestructionReflection, ModelFieldsAndOperationsAreRegistered) {
    const bt::TypeInfo& g = Gameplay_Script_Handler::static_type();
    for (const char* f : {"totalLevels_mode2", "selectedLevel_Prefs_mode2", "objectiveText_mode2", "Canvas_CF",
                          "rotatespeed", "Level_Coins", "Slogans", "Total_point_dummy", "level_complete_test",
                          "isCoins", "isSkipLevel", "coinstemp", "coinstemp1", "rate_page", "levelTasks"})
        EXPECT_NE(g.find_field(f), nullptr) << f;
    // These can be read by name but not set by name.
    for (const char* f : {"isCoins", "isSkipLevel", "coinstemp", "coinstemp1"})
        EXPECT_TRUE(g.find_field(f)->read_only) << f;
    EXPECT_NE(g.find_static("gsh"), nullptr);
    for (const char* op : {"pause_game_play", "resume_game_play", "level_complete_dailoug", "showRewardedAdforSkipLevel",
                           "next_button_pressed", "not_now_rate", "Ok_dailoug_pressed", "taskHandler"})
        EXPECT_NE(g.find_op(op), nullptr) << op;
    EXPECT_NE(Level_Model_Destruction::static_type().find_field("Tasks"), nullptr);
    EXPECT_NE(Level_Model_Destruction::static_type().find_static("instance"), nullptr);
    EXPECT_TRUE(Task_Model::static_type().find_field("currentTask")->read_only);
    EXPECT_NE(ObjectType::static_type().find_field("Reward"), nullptr);
    EXPECT_NE(CollisionHandler::static_type().find_field("Damage"), nullptr);
    EXPECT_NE(ListCreator::static_type().find_field("numberOfItems"), nullptr);
    EXPECT_NE(Objective::static_type().find_field("objectiveProgressFiller"), nullptr);
}

}  // namespace
}  // namespace destruction_test
