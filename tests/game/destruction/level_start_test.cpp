/*
 * Checks how a destruction level starts, from the stored level number to the dog standing in the
 * scene with its controls. A test sets up layouts or texts, calls start(), and then steps through
 * the loading overlay, the objective dialog and an optional cutscene by calling the controller's
 * button methods directly. Delays are checked from both sides, for example at 1.9 and 2.1 seconds
 * around a wait of 2. Tests that load several levels in one engine depend on the scene being
 * rebuilt at each start().
 */
#include <gtest/gtest.h>

#include "destruction_fixture.h"

namespace destruction_test {
namespace {

using LevelStart = DestructionTest;

TEST_F(LevelStart, ChosenLevelIsCopiedAndObjectiveFollowsOverlay) {
    // A scale other than 1 before the load shows that starting a level sets it back to 1, as
    // checked below.
    engine.time().set_time_scale(0.5f);
    start(3);
    EXPECT_EQ(log_lines("Coming in the Gameplay"), 1);
    EXPECT_EQ(log_lines("coming in mode 2::0"), 1);
    EXPECT_EQ(gsh().selectedLevel_Prefs_mode2, 3);
    EXPECT_FLOAT_EQ(time_scale(), 1.0f);
    EXPECT_EQ(stored("ChartBoastPart", -1), 1);
    EXPECT_EQ(events("Destruction_Level_Started_3"), 1);
    EXPECT_TRUE(shown("/TotalCoinsObj") && shown("/LevelCoinsObj") && shown("/ObjectiveObj"));
    EXPECT_EQ(plays_of("town"), 1);

    bt::GameObject& parent = find("/LevelParent");
    ASSERT_EQ(parent.child_count(), 1u);
    bt::GameObject& copy = *parent.child(0);
    EXPECT_EQ(copy.name(), "Level3");
    EXPECT_TRUE(copy.active_in_hierarchy());
    EXPECT_FALSE(find("/Levels/Level3").active_self()) << "the table entry stays a template";
    // The template carries the same component as its copy, so comparing addresses shows which of
    // the two is registered as the current level.
    EXPECT_EQ(&level().game_object(), &copy);
    EXPECT_NEAR(copy.transform().position().y, 0.6f, 1e-5f);

    EXPECT_TRUE(shown("/Loading"));
    EXPECT_FALSE(shown("/Objective"));
    // start() has already run one frame, so this ends at about 1.92 s, just before the overlay
    // closes. The next 0.2 s goes past the 2 s mark.
    run_seconds(1.9);
    EXPECT_FALSE(shown("/Objective"));
    run_seconds(0.2);
    EXPECT_FALSE(shown("/Loading"));
    ASSERT_TRUE(shown("/Objective"));
    EXPECT_EQ(find("/Objective/Frame/Text").get_component<bt::Text>()->text, "Objective 3");
}

TEST_F(LevelStart, OkClosesInTwoClicksShowsControlsPlacesTheDog) {
    start(4);
    run_seconds(2.1);
    // Clicks made before OK must not count, so the two expected ones are measured from here.
    const int clicks = plays_of("click");
    gsh().Ok_dailoug_pressed();
    EXPECT_EQ(plays_of("click"), clicks + 2);
    EXPECT_FALSE(shown("/Objective"));
    EXPECT_TRUE(shown("/Dog") && shown("/DogCam") && shown("/Hud/Tasks"));
    EXPECT_NEAR(find("/Dog").transform().position().x, 4.0f, 1e-5f) << "at child 1 of table entry 4";
    EXPECT_NEAR(find("/Dog").transform().position().z, 5.0f, 1e-5f);
    // The controls have their own 2 s wait, which begins at OK and not at the start of the level.
    run_seconds(1.9);
    EXPECT_FALSE(shown("/gp_1"));
    run_seconds(0.2);
    EXPECT_TRUE(shown("/gp_1") && shown("/gp_2") && shown("/gp_3"));
    bt::GameObject& played = Level_Model_Destruction::instance->game_object();
    // The fixture creates Finish as the last child of an entry, and the copy keeps that order.
    bt::GameObject& finish = *played.child(played.child_count() - 1);
    EXPECT_FALSE(finish.active_self());
    gsh().enableLevelCompleteTrigger();
    EXPECT_TRUE(finish.active_in_hierarchy()) << "the last child of the played copy of entry 4";
    EXPECT_FALSE(find("/Levels/Level4/Finish").active_self()) << "the template stays as it was";
}

// Values a player may have put in the store: no level, no crash, a clear line.
TEST_F(LevelStart, EditedStoredLevelCreatesNothing) {
    // The values cover the empty entry 0, a negative number, the first index past the 11 entries
    // and one far beyond.
    for (int edited : {0, -3, 11, 400}) {
        SCOPED_TRACE(edited);
        // Each round looks for exactly one line of each kind, so lines from the previous round
        // have to go.
        bt::Log::clear_capture();
        start(edited);
        EXPECT_EQ(find("/LevelParent").child_count(), 0u);
        EXPECT_FALSE(Level_Model_Destruction::instance);
        EXPECT_EQ(log_lines("Gameplay_Script_Handler: no level " + std::to_string(edited) +
                            " in the level table of 11 entries"), 1);
        run_seconds(2.1);
        EXPECT_EQ(log_lines("Gameplay_Script_Handler: no objective text for level " + std::to_string(edited) +
                            " (10 texts); the objective is left empty"), 1);
        EXPECT_EQ(find("/Objective/Frame/Text").get_component<bt::Text>()->text, "");
        gsh().Ok_dailoug_pressed();  // finds no level: starts nothing
        gsh().enableLevelCompleteTrigger();
        // The fail dialog opens without a level too, and it is checked below with no frame in
        // between.
        gsh().level_fail_dailoug(0);
        EXPECT_FALSE(shown("/Hud/Tasks"));
        EXPECT_TRUE(shown("/Fail"));
    }
}

TEST_F(LevelStart, MissingObjectiveTextLeavesTheDialogEmpty) {
    // Has to happen before start(), which copies the list. Level 7 needs index 6, and with four
    // texts the last index is 3.
    objective_texts.resize(4);
    start(7);
    run_seconds(2.1);
    EXPECT_EQ(log_lines("Gameplay_Script_Handler: no objective text for level 7 (4 texts); the objective is left empty"), 1);
    EXPECT_TRUE(shown("/Objective"));
    EXPECT_EQ(find("/Objective/Frame/Text").get_component<bt::Text>()->text, "");
    EXPECT_TRUE(Level_Model_Destruction::instance) << "the level itself is there";
}

TEST_F(LevelStart, EndedCutsceneSetsFarClipASkippedOneDoesNot) {
    levels[1].isCutscene = true;
    levels[1].Cutscene_delay = 3;
    // Copied after both cutscene fields are set, so the two rounds differ only in how the cutscene
    // ends.
    levels[2] = levels[1];
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "played out");
        start(skip ? 2 : 1);
        run_seconds(2.1);
        gsh().Ok_dailoug_pressed();
        bt::GameObject& cutscene = *level().Cutscene;
        EXPECT_TRUE(cutscene.active_self());
        EXPECT_TRUE(shown("/Skip"));
        // During the cutscene the HUD is made transparent by its alpha, which returns to 1 when
        // the cutscene ends either way.
        EXPECT_FLOAT_EQ(gsh().Canvas->alpha(), 0.0f);
        EXPECT_FALSE(shown("/Dog"));
        if (skip) {
            // One second is well inside the 3 s cutscene, so it is the skip that ends it.
            run_seconds(1);
            gsh().Skip_button();
        } else {
            engine.time().set_time_scale(0.001f);  // the cutscene counts real time
            run_seconds(3.1);
        }
        EXPECT_FALSE(cutscene.active_self());
        EXPECT_FALSE(shown("/Skip"));
        EXPECT_FLOAT_EQ(gsh().Canvas->alpha(), 1.0f);
        EXPECT_FLOAT_EQ(gsh().Canvas_CF->alpha(), 1.0f);
        EXPECT_TRUE(shown("/Dog"));
        // A cutscene that plays out sets the far clip plane to 350. After a skip the camera still
        // has the 1000 it started with.
        EXPECT_FLOAT_EQ(gsh().DogCameraObj->far_clip_plane, skip ? 1000.0f : 350.0f);
        engine.time().set_time_scale(1);
    }
}

TEST_F(LevelStart, SkyIsSetAfterItsDelayUnlessSkippedFirst) {
    // With both flags set, the evening sky and light win and the rain object stays hidden.
    levels[1].isEvening = levels[1].isRaining = true;  // evening comes first
    levels[2].isRaining = true;
    levels[3] = levels[2];
    levels[3].isCutscene = true;
    // Ten seconds is longer than this test waits, so the cutscene of level 3 cannot end by itself.
    levels[3].Cutscene_delay = 10;
    levels[4] = LevelLayout{};  // no sky flag
    // The sky is a pointer to one of the fixture's materials and is compared by identity. The
    // flags give the expected state of the three lights and of the rain object.
    struct Case { int level; bool skip; const bt::MaterialPtr* sky; bool sun, eve, rain, storm; };
    const Case cases[] = {
        {1, false, &evening, false, true, false, false},
        {2, false, &raining, false, false, true, true},
        {3, true, &scene_sky, true, true, true, false},
        {4, false, &scene_sky, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        start(c.level);
        if (c.skip) {
            // The skip comes right after the first frame, before the sky's delay is over. The
            // pending change is dropped, so level 3 keeps the scene's sky and its three lights.
            gsh().Ok_dailoug_pressed();
            gsh().Skip_button();
        }
        // With the frame from start() this reaches about 3.02 s, still short of 3.2. The following
        // 0.3 s leads to about 3.32 s.
        run_seconds(3.0);
        EXPECT_EQ(bt::RenderSettings::current()->skybox, scene_sky) << "3.2 s of game time first";
        run_seconds(0.3);
        EXPECT_EQ(bt::RenderSettings::current()->skybox, *c.sky);
        EXPECT_EQ(gsh().Directional_light_Sunny->get_component<bt::Light>()->enabled(), c.sun);
        EXPECT_EQ(gsh().Directional_light_evening->get_component<bt::Light>()->enabled(), c.eve);
        EXPECT_EQ(gsh().Directional_light_raining->get_component<bt::Light>()->enabled(), c.rain);
        EXPECT_EQ(shown("/Rain"), c.storm);
    }
}

TEST_F(LevelStart, SkyTurnsWithGameTime) {
    start(1);
    run_seconds(1.0);
    const float expected = static_cast<float>(engine.time().fixed_time()) * 0.4f;
    // The sky turns by 0.4 per second of fixed time. The tolerance allows the stored value to be
    // 0.021 s behind or ahead, which is 0.0084.
    EXPECT_NEAR(scene_sky->get_float("_Rotation"), expected, 0.4f * 0.021f);
    // Shows that the sky really turned, since two values near zero would also pass the check
    // above.
    EXPECT_GT(scene_sky->get_float("_Rotation"), 0.35f);
}

TEST_F(LevelStart, WithoutDestructionModeOnlyTheSharedStepsRun) {
    // SetUp turned the mode on, so it is switched off before the scene loads.
    GameConstants::Mode2 = false;
    start(3);
    EXPECT_EQ(find("/LevelParent").child_count(), 0u);
    EXPECT_FALSE(shown("/TotalCoinsObj"));
    EXPECT_EQ(events("Destruction_Level_Started_0") + events("Destruction_Level_Started_3"), 0);
    EXPECT_TRUE(shown("/Loading"));
    EXPECT_EQ(plays_of("town"), 1);
    run_seconds(2.1);
    EXPECT_FALSE(shown("/Objective"));
    // The start of level 3 would put the dog at x = 3, so an x that stays 7 shows that no table
    // entry was used.
    find("/Dog").transform().set_position({7, 0, 7});
    gsh().Dog_spawn();
    EXPECT_TRUE(shown("/Dog") && shown("/DogCam"));
    EXPECT_NEAR(find("/Dog").transform().position().x, 7.0f, 1e-5f) << "left where the scene put it";
}

TEST_F(LevelStart, FadeShowsThenAnimatesThenHides) {
    start(1);
    bt::GameObject& fade = engine.create_object("Fade");
    fade.set_active(false);
    auto& animator = fade.add_component<bt::Animator>();
    // The fixture leaves this field unset, so the test connects its own object after the scene has
    // started.
    gsh().fadeToBlack = bt::Ref<bt::GameObject>(&fade);
    gsh().initFadeToBlack(1);
    EXPECT_TRUE(fade.active_self());
    EXPECT_FALSE(animator.get_bool("fadeToBlack"));
    // The fade has two waits of 2 s in a row: the first ends by setting the animator flag, the
    // second by hiding the object. Each 2.05 s run passes one of them.
    run_seconds(2.05);
    EXPECT_TRUE(animator.get_bool("fadeToBlack"));
    EXPECT_TRUE(fade.active_self());
    run_seconds(2.05);
    EXPECT_FALSE(fade.active_self());
    gsh().initFadeToBlack(0.5f);  // any other value: nothing
    EXPECT_FALSE(fade.active_self());
}

}  // namespace
}  // namespace destruction_test
