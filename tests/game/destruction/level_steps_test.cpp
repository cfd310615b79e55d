// The level steps: the step counter and its dialog, the secondary objectives, the checkpoints,
// the hook on a checkpoint and the ring's look.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "destruction_fixture.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/destruction/CheckpointRing.h"
#include "game/destruction/LevelStepHook.h"
#include "game/destruction/LevelTaskHandler.h"

namespace destruction_test {
namespace {

// Adds a dialog with known texts to a level in play, so a test can read from the dialog which step
// number was used. LevelSteps tests call the controller directly; the Checkpoints tests below
// build on this and reach it through physics triggers.
class LevelSteps : public DestructionTest {
protected:
    // Belongs to the engine's scene and is valid from start_steps() until the next scene load.
    bt::GameObject* dialog = nullptr;

    // Level 1 played, with a dialog of our own whose text is "before" and a text for every
    // secondary objective number: "step N".
    void start_steps() {
        // The level must be running before the dialog is attached, because the load creates the
        // controller that receives it.
        play(1);
        dialog = &engine.create_object("SecObjective");
        dialog->create_child("Text").add_component<bt::Text>().text = "before";
        dialog->set_active(false);
        gsh().secObjective_dailoug = bt::Ref<bt::GameObject>(dialog);
        // Replaces the controller's own texts. The index is the step number, and the highest one
        // used is 21, so 22 entries are needed, 0 to 21.
        gsh().stepObjectives.clear();
        for (int n = 0; n <= 21; ++n) gsh().stepObjectives.push_back("step " + std::to_string(n));
    }
    std::string shown_text() const { return dialog->child(0)->get_component<bt::Text>()->text; }
    // One call with the dialog closed first: the text it opened with, or "" when it stayed shut.
    std::string opened_by(int32_t task) {
        // Without this a dialog left open by the previous call would look like a new opening.
        dialog->set_active(false);
        gsh().taskHandler(task);
        return dialog->active_self() ? shown_text() : std::string();
    }
};

// ---------------------------------------------------------------- the step counter

TEST_F(LevelSteps, EachTaskNumberOpensTheDialogWithItsOwnTexts) {
    // A step number is the task's first number plus the counter. Task 7 starts at 10, so counters
    // 0, 1 and 2 give steps 10, 11 and 12; from 3 on the task has no step left and nothing opens,
    // but the counter still rises.
    struct Case {
        int32_t task;
        std::vector<std::string> texts;  // what six calls from a fresh counter open, in order
    };
    const Case cases[] = {
        {1, {"step 2"}},
        {2, {"step 3"}},
        {3, {"step 4"}},
        {4, {"step 5", "step 6"}},
        {5, {"step 7", "step 8"}},
        {6, {"step 20", "step 21"}},
        {7, {"step 10", "step 11", "step 12"}},
        {8, {"step 13", "step 14", "step 15", "step 16", "step 17"}},
        {9, {"step 18", "step 19"}},
        {10, {"step 9"}},
    };
    start_steps();
    for (const Case& c : cases) {
        SCOPED_TRACE("task number " + std::to_string(c.task));
        // The counter is shared between tasks, so it goes back to 0 before each case to start from
        // the first step.
        gsh().levelTasks = 0;
        std::vector<std::string> opened;
        for (int call = 0; call < 6; ++call)
            if (std::string t = opened_by(c.task); !t.empty()) opened.push_back(t);
        EXPECT_EQ(opened, c.texts);
        EXPECT_EQ(gsh().levelTasks, 6) << "every call counts";
    }
    // Outside 1 to 10 a call neither opens the dialog nor counts, unlike a call for a valid task
    // whose steps have run out.
    for (int32_t outside : {0, 11, -1, 1000}) {
        gsh().levelTasks = 0;
        EXPECT_EQ(opened_by(outside), "") << outside;
        EXPECT_EQ(gsh().levelTasks, 0) << outside;
    }
}

// Shows what follows from one counter for the whole level: a task called later begins partway
// through its own steps, or has none left.
TEST_F(LevelSteps, TheCounterIsSharedByEveryTaskNumberOfTheLevel) {
    start_steps();
    EXPECT_EQ(opened_by(1), "step 2");
    // Task 4 starts at step 5, and with the counter at 1 this gives step 6; its first step is
    // never shown.
    EXPECT_EQ(opened_by(4), "step 6") << "the counter is at 1, below task 4's two steps";
    EXPECT_EQ(opened_by(4), "") << "the counter is at 2";
    // Task 8 starts at step 13, and 13 + 3 is 16. The refused call just before also counted, which
    // is how the counter got to 3.
    EXPECT_EQ(opened_by(8), "step 16") << "the counter is at 3";
    EXPECT_EQ(gsh().levelTasks, 4);

    // A new level (a scene load) starts from 0.
    gsh().restart_game_play();
    // The reload happens within a frame, so one has to run before gsh() is asked for the new
    // controller. The dialog pointer must not be used after this.
    engine.step(kFrame);
    EXPECT_EQ(gsh().levelTasks, 0);
}

TEST_F(LevelSteps, AStepWithoutATextKeepsWhatTheDialogShows) {
    start_steps();
    // Leaves three entries with text only at index 2, so steps 10 and 11 lie beyond the end of the
    // list.
    gsh().stepObjectives.assign(3, "");
    gsh().stepObjectives[2] = "only two";
    gsh().ShowSecondaryObjective("Find the ball");
    // The dialog opens all the same and keeps the text from the earlier call.
    EXPECT_EQ(opened_by(7), "Find the ball") << "number 10 has no text";
    EXPECT_EQ(opened_by(7), "Find the ball") << "number 11 has no text";
    // Two calls have moved the counter to 2, where task 1 has no step left; from 0 it gives step
    // 2.
    gsh().levelTasks = 0;
    EXPECT_EQ(opened_by(1), "only two");
}

// ---------------------------------------------------------------- the dialog

TEST_F(LevelSteps, OpeningsCloseAfterEightRealSecondsRegardless) {
    start_steps();
    engine.time().set_time_scale(0);  // the horn-panel kind of stop: real time goes on
    // The sound list covers the whole test, so the checks below count from here: one click for an
    // opening, two for OK and one for a timed closing.
    const int clicks = plays_of("click");
    gsh().ShowSecondaryObjective("first");
    EXPECT_TRUE(dialog->active_self());
    EXPECT_EQ(plays_of("click"), clicks + 1);
    run_seconds(3);
    gsh().ShowSecondaryObjective("second");
    // OK hides the dialog but leaves both closing timers running: the first is due 8 s after the
    // start, the second at 11 s.
    gsh().Ok_dailoug_pressedSec();
    EXPECT_FALSE(dialog->active_self());
    EXPECT_EQ(plays_of("click"), clicks + 4) << "two openings and OK's two clicks";
    // Opened by hand, past the controller, so it adds no click and no third timer.
    dialog->set_active(true);
    // 3 + 4.9 is 7.9 s after the first opening; the next 0.2 s passes the 8 s mark.
    run_seconds(4.9);
    EXPECT_TRUE(dialog->active_self()) << "OK ends no routine";
    run_seconds(0.2);
    EXPECT_FALSE(dialog->active_self()) << "8 s after the first opening";
    EXPECT_EQ(plays_of("click"), clicks + 5);
    dialog->set_active(true);
    // Now at 10.9 s, just short of the second timer's 11 s.
    run_seconds(2.8);
    EXPECT_TRUE(dialog->active_self());
    run_seconds(0.2);
    EXPECT_FALSE(dialog->active_self()) << "8 s after the second";
    EXPECT_EQ(plays_of("click"), clicks + 6);
    EXPECT_EQ(shown_text(), "second");
}

TEST_F(LevelSteps, SecondaryObjectivesShowInOrderNothingPastLast) {
    start_steps();
    level().secObjective_mode2 = {"Ring one", "Ring two", "Ring three"};
    // Four calls for three texts. The repeated "Ring three" is only what the closed dialog still
    // holds, which is why the dialog's state is checked after the loop.
    for (const char* expected : {"Ring one", "Ring two", "Ring three", "Ring three"}) {
        dialog->set_active(false);
        level().ShowSecondaryObjective();
        EXPECT_EQ(shown_text(), expected);
    }
    EXPECT_FALSE(dialog->active_self()) << "the fourth call shows nothing";
    // The index stops at the number of texts and does not run on with further calls.
    EXPECT_EQ(level().secObjID, 3);
}

// ---------------------------------------------------------------- checkpoints and hooks

class Checkpoints : public LevelSteps {
protected:
    // Pointers to the parts of one checkpoint, owned by the scene; they let a test set options and
    // look at the trigger box and the hook separately.
    struct Spot {
        bt::GameObject* object;
        bt::BoxCollider* box;
        LevelStepHook* hook;
        LevelTaskHandler* checkpoint;
    };
    // Two bodies of the same shape, of which only this one carries the "Player" tag. The other
    // shows that a checkpoint does not react to just anything.
    bt::GameObject* player = nullptr;
    bt::GameObject* stranger = nullptr;

    void start_checkpoints() {
        start_steps();
        // Both are parked high above the ground where the checkpoints stand, and at different
        // heights so they do not touch.
        player = &body("Player", {0, 50, 0});
        player->set_tag("Player");
        stranger = &body("Ball", {0, 60, 0});
    }
    bt::GameObject& body(const char* name, glm::vec3 at) {
        bt::GameObject& o = engine.create_object(name);
        o.transform().set_position(at);
        o.add_component<bt::SphereCollider>().radius = 0.4f;
        // Kinematic, so gravity does not pull them down and they stay where a test puts them.
        o.add_component<bt::Rigidbody>().set_kinematic(true);
        return o;
    }
    bt::GameObject& marker(const char* name, bool shown) {
        bt::GameObject& o = engine.create_object(name);
        o.set_active(shown);
        return o;
    }
    // A checkpoint as the scene builds one: the trigger, the hook, then the checkpoint.
    Spot spot(const char* name, glm::vec3 at, bool shown = true) {
        bt::GameObject& o = engine.create_object(name);
        o.transform().set_position(at);
        auto& box = o.add_component<bt::BoxCollider>();
        box.is_trigger = true;
        // Reaches 1 unit from its centre, so with spots 10 or more apart a body of radius 0.4
        // touches one at a time.
        box.size = glm::vec3(2);
        auto& hook = o.add_component<LevelStepHook>();
        auto& checkpoint = o.add_component<LevelTaskHandler>();
        o.set_active(shown);
        return {&o, &box, &hook, &checkpoint};
    }
    void move(bt::GameObject& who, glm::vec3 to) {
        who.transform().set_position(to);
        // Triggers are noticed by the physics step, not by setting a position, so a few frames
        // must pass before a test checks the result.
        engine.run_frames(3, kFrame);
    }
};

// Each case first sends the ball, which must change nothing, and then the player, which spends the
// checkpoint. Next, extra and earlier are switched only at a middle checkpoint that has them set;
// a final one leaves them alone even when they are set.
TEST_F(Checkpoints, ReachingOneHandsOverOnceAndOnlyToThePlayer) {
    struct Case {
        const char* name;
        bool final_spot;
        bool with_objects;  // next checkpoint, object to show and object to hide all set
    };
    const Case cases[] = {
        {"middle, all set", false, true},
        {"middle, none set", false, false},
        {"final, all set", true, true},
    };
    start_checkpoints();
    // Earlier checkpoints stay in the scene, so each case gets a place of its own at x = 20, 40
    // and 60.
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 20;
        Spot s = spot(c.name, {x, 0, 0});
        bt::GameObject& next = marker("Next", false);
        bt::GameObject& extra = marker("Extra", false);
        bt::GameObject& earlier = marker("Earlier", true);
        s.checkpoint->finalSpot = c.final_spot;
        if (c.with_objects) {
            s.checkpoint->spawnNextTrigger = bt::Ref<bt::GameObject>(&next);
            s.checkpoint->NextobjEnable = bt::Ref<bt::GameObject>(&extra);
            s.checkpoint->PreviousDisable = bt::Ref<bt::GameObject>(&earlier);
        }

        move(*stranger, {x, 0, 0});
        EXPECT_TRUE(s.box->enabled()) << "not the player: still armed";
        EXPECT_TRUE(s.object->active_self());
        // Moved away before the player arrives, so that what follows can only come from the
        // player.
        move(*stranger, {0, 60, 0});

        move(*player, {x, 0, 0});
        EXPECT_FALSE(s.box->enabled()) << "spent";
        EXPECT_EQ(s.object->active_self(), c.final_spot) << "a final spot stays; others go";
        // True for the first case only. The second case also shows that empty references are
        // passed over without trouble.
        const bool handed_over = c.with_objects && !c.final_spot;
        EXPECT_EQ(next.active_self(), handed_over);
        EXPECT_EQ(extra.active_self(), handed_over);
        EXPECT_EQ(earlier.active_self(), !handed_over);
        // Holds for the final case too, because completesLevel is left off there: being final does
        // not by itself complete the level.
        EXPECT_FALSE(s.checkpoint->levelCompleted);
        // Back to the parking place, so the next entry starts from outside.
        move(*player, {0, 50, 0});
    }
}

TEST_F(Checkpoints, AChainIsArmedOneAtATimeAndItsHooksRunAlongIt) {
    start_checkpoints();
    level().secObjective_mode2 = {"to the second", "all done"};
    // Only the first is active at the start. The others are hidden until the checkpoint before
    // them switches them on, so the chain cannot be taken out of order.
    Spot first = spot("First", {10, 0, 0});
    Spot second = spot("Second", {20, 0, 0}, false);
    Spot last = spot("Last", {30, 0, 0}, false);
    first.checkpoint->spawnNextTrigger = bt::Ref<bt::GameObject>(second.object);
    second.checkpoint->spawnNextTrigger = bt::Ref<bt::GameObject>(last.object);
    last.checkpoint->finalSpot = true;
    first.hook->showSecondaryObjective = true;
    // This hook drives the step counter while the other two show the level's secondary objectives,
    // so both kinds run in a single chain.
    second.hook->taskNumber = 4;
    last.hook->showSecondaryObjective = true;

    move(*player, {30, 0, 0});  // the last one is not armed yet
    EXPECT_FALSE(last.hook->fired);
    EXPECT_FALSE(dialog->active_self());

    move(*player, {10, 0, 0});
    EXPECT_FALSE(first.object->active_self());
    EXPECT_TRUE(second.object->active_self());
    EXPECT_TRUE(first.hook->fired) << "the hook runs before the checkpoint switches the volume off";
    EXPECT_EQ(shown_text(), "to the second");
    // The first hook has no task number, so the counter has not moved yet.
    EXPECT_EQ(gsh().levelTasks, 0);

    move(*player, {20, 0, 0});
    EXPECT_EQ(gsh().levelTasks, 1);
    EXPECT_EQ(shown_text(), "step 5") << "task number 4's first step";
    EXPECT_TRUE(last.object->active_self());

    move(*player, {30, 0, 0});
    EXPECT_EQ(shown_text(), "all done");
    EXPECT_FALSE(last.box->enabled());
    EXPECT_TRUE(last.object->active_self());
    EXPECT_EQ(level().secObjID, 2);

    // Spent all along: back through the chain, nothing more happens.
    move(*player, {10, 0, 0});
    move(*player, {30, 0, 0});
    // A repeated hook would raise these numbers, so unchanged values show that no spent spot fired
    // again.
    EXPECT_EQ(level().secObjID, 2);
    EXPECT_EQ(gsh().levelTasks, 1);
}

// With no checkpoint beside it nothing switches the volume off, so the hook's own fired flag has
// to stop it the second time.
TEST_F(Checkpoints, AHookFiresOnceForThePlayerAndSkipsWhatIsMissing) {
    start_checkpoints();
    level().secObjective_mode2 = {"one", "two"};
    bt::GameObject& volume = engine.create_object("Volume");
    volume.add_component<bt::BoxCollider>().is_trigger = true;  // a hook alone: the volume stays on
    auto& hook = volume.add_component<LevelStepHook>();
    hook.showSecondaryObjective = true;
    hook.taskNumber = 1;
    volume.transform().set_position({10, 0, 0});

    move(*stranger, {10, 0, 0});
    EXPECT_FALSE(hook.fired);
    move(*player, {10, 0, 0});
    EXPECT_TRUE(hook.fired);
    EXPECT_EQ(level().secObjID, 1);
    EXPECT_EQ(gsh().levelTasks, 1);
    // Leaving and returning makes a true second entry into a volume that is still active.
    move(*player, {0, 50, 0});
    move(*player, {10, 0, 0});
    EXPECT_EQ(level().secObjID, 1) << "once";
    EXPECT_EQ(gsh().levelTasks, 1);

    // Without a level or a controller the hook's steps are skipped.
    LevelStepHook& orphan = engine.create_object("Orphan").add_component<LevelStepHook>();
    orphan.showSecondaryObjective = true;
    orphan.taskNumber = 2;
    // Clears only the static references, as if no level or controller had been made. The objects
    // are still in the scene.
    Level_Model_Destruction::instance.reset();
    Gameplay_Script_Handler::gsh.reset();
    // Called directly with the player's collider, so the hook needs no volume of its own and no
    // frame has to run. It counts as fired although both of its steps were skipped.
    orphan.on_trigger_enter(*player->get_component<bt::SphereCollider>());
    EXPECT_TRUE(orphan.fired);
}

// Runs at half speed to tell game time from real time. The cutscene delay of 1.5 s and the
// following 2 s wait take twice as long in real time, while the last second before the panel is
// real time and is not stretched.
TEST_F(Checkpoints, FinalSpotRunsTheCompletionSequenceOnGameTime) {
    start_checkpoints();
    Spot s = spot("Finish", {10, 0, 0});
    bt::GameObject& cutscene = marker("Cutscene", false);
    s.checkpoint->finalSpot = true;
    s.checkpoint->completesLevel = true;
    s.checkpoint->CutScenes = {bt::Ref<bt::GameObject>(&cutscene)};
    s.checkpoint->delay_cutscene = 1.5f;
    gsh().show_all_game_play_buttons();
    // Makes sure the HUD is on now, so that finding it off later means something.
    ASSERT_TRUE(gsh().Canvas->game_object().active_self());
    engine.time().set_time_scale(0.5f);

    move(*player, {10, 0, 0});
    EXPECT_TRUE(cutscene.active_self());
    EXPECT_TRUE(s.object->active_self());
    run_seconds(2.8);  // 1.4 s of game time
    EXPECT_FALSE(s.checkpoint->levelCompleted);
    EXPECT_TRUE(gsh().gp_1->active_self());
    // In total 3.1 real seconds, or 1.55 s of game time, which is past the 1.5 s delay.
    run_seconds(0.3);
    EXPECT_TRUE(s.checkpoint->levelCompleted);
    EXPECT_FALSE(gsh().gp_1->active_self()) << "the controls go";
    run_seconds(3.6);  // under 2 s of game time since
    EXPECT_TRUE(gsh().Canvas->game_object().active_self());
    // Brings the time since completion to just over 2 s of game time.
    run_seconds(0.5);
    EXPECT_FALSE(gsh().Canvas->game_object().active_self()) << "level_complete_dailoug hides the HUD";
    run_seconds(1.1);
    EXPECT_TRUE(gsh().level_complete->active_self()) << "its panel 1 s of real time later";
}

// ---------------------------------------------------------------- the ring's look

TEST_F(Checkpoints, ARingTurnsWhileArmedAndShrinksAwayOnceSpent) {
    start_checkpoints();
    Spot s = spot("Ring", {10, 0, 0});
    s.checkpoint->finalSpot = true;  // stays shown, so the look can be watched going
    bt::GameObject& look = s.object->create_child("Look");
    // Turned away from the world axes so that the spin is tested properly: a turn about the
    // parent's axis would swing forward around, and the check below would fail.
    look.transform().set_local_euler_angles({0, 90, 0});
    bt::GameObject& glow = s.object->create_child("Glow");
    glow.transform().set_local_scale({3, 0.01f, 3});
    bt::GameObject& trail = s.object->create_child("Trail");
    auto& ring = s.object->add_component<CheckpointRing>();
    ring.look = bt::Ref<bt::GameObject>(&look);
    ring.glow = bt::Ref<bt::GameObject>(&glow);
    ring.trail = bt::Ref<bt::GameObject>(&trail);
    // The same box that the checkpoint disables when the player arrives, so the ring and the
    // checkpoint share one sign of being spent.
    ring.trigger = bt::Ref<bt::Collider>(s.box);
    ring.spinSpeed = 90;
    // One frame first, so the ring has started before its direction is recorded.
    engine.step(kFrame);

    const glm::vec3 axis = look.transform().forward();
    const glm::vec3 up = look.transform().up();
    run_seconds(1);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(look.transform().forward(), axis, 1e-3f))) << "turns about its own axis";
    // 90 degrees per second for one second puts the new up at a right angle to the old one, where
    // the dot product is 0. The tolerance of 0.05 is about 3 degrees, or two frames of turning.
    EXPECT_NEAR(glm::dot(look.transform().up(), up), 0.0f, 0.05f) << "a quarter turn in a second";
    // Stopped game time must stop the spin as well, although a full second of frames still runs.
    engine.time().set_time_scale(0);
    const glm::vec3 paused = look.transform().up();
    run_seconds(1);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(look.transform().up(), paused, 1e-4f))) << "still behind a pause";
    engine.time().set_time_scale(1);
    EXPECT_NE(glow.transform().local_scale().x, 3.0f) << "the glow breathes";

    // Takes three frames, about 0.05 s, so the trail is checked soon after the contact.
    move(*player, {10, 0, 0});
    EXPECT_TRUE(ring.spent());
    EXPECT_FALSE(trail.active_self()) << "the way here goes at once";
    run_seconds(0.1);
    EXPECT_GT(look.transform().local_scale().x, 1.0f) << "swells first";
    // Roughly 0.75 s after the contact, when the shrinking has ended and both parts are switched
    // off.
    run_seconds(0.6);
    EXPECT_FALSE(look.active_self());
    EXPECT_FALSE(glow.active_self());
    EXPECT_TRUE(s.object->active_self()) << "a final spot's object itself stays";
}

// With a duration of 1 the time is also the share of the animation. The scale rises from 1 to its
// peak at 0.3 and falls to 0 at 1, so 0.15 and 0.65 are the midpoints of the two parts. Times
// before the start give 1 and times after the end give 0.
TEST(CheckpointRingLook, VanishScaleSwellsThenShrinksToNothing) {
    CheckpointRing ring;
    ring.vanishSeconds = 1;
    const struct {
        float t, scale;
    } cases[] = {{-1, 1}, {0, 1}, {0.15f, 1 + CheckpointRing::kSwell * 0.5f}, {0.3f, 1 + CheckpointRing::kSwell},
                 {0.65f, (1 + CheckpointRing::kSwell) * 0.5f}, {1, 0}, {5, 0}};
    for (const auto& c : cases) EXPECT_NEAR(ring.vanish_scale(c.t), c.scale, 1e-4f) << c.t;
    // A duration of zero must give a plain 0, even at time 0, where the normal answer is 1.
    ring.vanishSeconds = 0;
    EXPECT_EQ(ring.vanish_scale(0), 0) << "no time to vanish: gone at once";
}

// Looks fields and operations up by their text names, so renaming a member without its
// registration fails here. The fired flag and the objective index must also stay read-only.
TEST(LevelStepsReflection, ClassesAndFieldsAreRegisteredByName) {
    const bt::TypeInfo& c = LevelTaskHandler::static_type();
    for (const char* f : {"finalSpot", "spawnNextTrigger", "NextobjEnable", "PreviousDisable", "CutScenes",
                          "delay_cutscene", "levelCompleted"})
        EXPECT_NE(c.find_field(f), nullptr) << f;
    EXPECT_TRUE(LevelStepHook::static_type().find_field("fired")->read_only);
    EXPECT_NE(Gameplay_Script_Handler::static_type().find_field("stepObjectives"), nullptr);
    for (const char* op : {"ShowSecondaryObjective", "openSecondaryObjective", "Ok_dailoug_pressedSec"})
        EXPECT_NE(Gameplay_Script_Handler::static_type().find_op(op), nullptr) << op;
    EXPECT_TRUE(Level_Model_Destruction::static_type().find_field("secObjID")->read_only);
}

}  // namespace
}  // namespace destruction_test
