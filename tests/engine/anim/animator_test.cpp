// Animator parameters, the state table's transitions, and what scripts see of it.
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace bt;

namespace {

using Cond = AnimatorCondition::Test;

// Looks for a part of any captured line. Lines stay captured until cleared, so a match may come
// from anything logged earlier in the test.
bool logged(std::string_view part) {
    const auto& lines = Log::captured();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

class AnimatorTest : public ::testing::Test {
protected:
    // The log is shared by the whole process; without the clearing, a line from an earlier test
    // could satisfy logged().
    AnimatorTest() {
        Log::set_echo(false);
        Log::clear_capture();
    }
    ~AnimatorTest() override { Log::set_echo(true); }

    // Idle <-> Walk on "Speed"; an "Attack" trigger swings from anywhere and returns after 0.5 s.
    Animator& dog() {
        // Idle is added first, which makes it the default state. "Attack" names both a trigger and
        // a state. The last transition has no conditions; its final true makes it wait for the
        // state's 0.5 s to run out.
        Animator& a = engine.create_object("Dog").add_component<Animator>();
        a.add_parameter("Speed", AnimatorParamKind::Float);
        a.add_parameter("Attack", AnimatorParamKind::Trigger);
        a.add_state("Idle");
        a.add_state("Walk", 1.0f);
        a.add_state("Attack", 0.5f);
        a.add_transition({"Idle", "Walk", {{"Speed", Cond::Greater, 0.1f}}});
        a.add_transition({"Walk", "Idle", {{"Speed", Cond::Less, 0.1f}}});
        a.add_transition({AnimatorTransition::kAnyState, "Attack", {{"Attack", Cond::If}}});
        a.add_transition({"Attack", AnimatorTransition::kPreviousState, {}, true});
        return a;
    }

    Engine engine;
};

TEST_F(AnimatorTest, ParametersKeepTheirKind) {
    Animator& a = engine.create_object("A").add_component<Animator>();
    // A setter declares a name not seen before, and the first one used fixes the kind: Walk stays
    // a bool from here on.
    a.set_bool("Walk", true);
    a.set_integer("Lives", 3);
    a.set_float("Speed", 2.5f);
    a.set_trigger("Die");
    EXPECT_TRUE(a.get_bool("Walk"));
    EXPECT_EQ(a.get_integer("Lives"), 3);
    EXPECT_FLOAT_EQ(a.get_float("Speed"), 2.5f);
    EXPECT_TRUE(a.get_bool("Die")) << "a set trigger reads as true";

    // Another kind on a declared name changes nothing and says so.
    a.set_float("Walk", 0.0f);
    a.set_bool("Die", false);
    a.set_integer("Speed", 9);
    EXPECT_TRUE(a.get_bool("Walk"));
    EXPECT_TRUE(a.get_bool("Die"));
    EXPECT_FLOAT_EQ(a.get_float("Speed"), 2.5f);
    EXPECT_TRUE(logged("parameter 'Walk' is a bool, not a float"));
    EXPECT_TRUE(logged("parameter 'Speed' is a float, not an int"));

    EXPECT_FALSE(a.get_bool("Missing"));
    EXPECT_EQ(a.get_integer("Missing"), 0);
    EXPECT_FALSE(a.has_parameter("Missing")) << "reading does not declare";
    EXPECT_FLOAT_EQ(a.get_float("Lives"), 3.0f) << "other kinds read converted";

    a.reset_trigger("Die");
    EXPECT_FALSE(a.get_bool("Die"));
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionUsesIt) {
    Animator& a = dog();
    // dog() does not declare Jump and no transition tests it, so ten frames leave it set until it
    // is reset by hand.
    a.set_trigger("Jump");  // nothing uses it
    engine.run_frames(10);
    EXPECT_TRUE(a.get_bool("Jump"));
    EXPECT_EQ(a.current_state(), "Idle");
    a.reset_trigger("Jump");
    EXPECT_FALSE(a.get_bool("Jump"));
}

TEST_F(AnimatorTest, FloatConditionWalksAndStops) {
    Animator& a = dog();
    engine.step(1.0 / 60);
    EXPECT_EQ(a.current_state(), "Idle") << "the first state is the default, entered on awake";
    // Exactly the threshold: both conditions are strict, so 0.1 neither starts nor stops the walk.
    a.set_float("Speed", 0.1f);
    engine.step(1.0 / 60);
    EXPECT_EQ(a.current_state(), "Idle") << "0.1 is not above 0.1";
    a.set_float("Speed", 0.5f);
    engine.step(1.0 / 60);
    EXPECT_EQ(a.current_state(), "Walk");
    a.set_float("Speed", 0.0f);
    engine.step(1.0 / 60);
    EXPECT_EQ(a.current_state(), "Idle");
}

TEST_F(AnimatorTest, AttackTriggerSwingsAndReturnsToThePreviousState) {
    Animator& a = dog();
    a.set_float("Speed", 1.0f);
    // One step is enough to enter Idle and move on to Walk, since Speed is already above 0.1.
    engine.step(1.0 / 60);
    ASSERT_EQ(a.current_state(), "Walk");

    a.set_trigger("Attack");
    engine.step(1.0 / 60);
    EXPECT_EQ(a.current_state(), "Attack");
    EXPECT_EQ(a.previous_state(), "Walk");
    EXPECT_FALSE(a.get_bool("Attack")) << "the transition consumed the trigger";

    engine.run_frames(27);  // 0.45 s into the swing
    EXPECT_EQ(a.current_state(), "Attack");
    // 31 frames in all, about 0.517 s. Speed is still 1, so Walk is not left again for Idle.
    engine.run_frames(4);  // past 0.5 s
    EXPECT_EQ(a.current_state(), "Walk") << "back to what the dog was doing";
    engine.run_frames(60);
    EXPECT_EQ(a.current_state(), "Walk") << "the consumed trigger does not swing again";
}

// returns says whether the swing should be over after 60 frames at a nearly stopped time scale.
struct ClockCase {
    const char* name;
    bool unscaled;
    bool returns;
};

class AnimatorClock : public AnimatorTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(AnimatorClock, StateFollowsScaledOrRealTime) {
    Animator& a = dog();
    a.unscaled_time = GetParam().unscaled;
    a.set_trigger("Attack");
    engine.step(1.0 / 60);
    ASSERT_EQ(a.current_state(), "Attack");
    // Sixty frames now add only 0.001 s of scaled time but a full second of real time, so only the
    // unscaled animator gets past the 0.5 s swing.
    engine.time().set_time_scale(0.001f);  // behind the pause panel
    engine.run_frames(60);
    EXPECT_EQ(a.current_state() == "Idle", GetParam().returns);
}

// The lambda turns name into the test's suffix, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Clocks, AnimatorClock,
                         ::testing::Values(ClockCase{"Scaled", false, false}, ClockCase{"Unscaled", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsState) {
    Animator& a = dog();
    engine.step(1.0 / 60);
    a.set_enabled(false);
    // The parameter is still stored while the animator is disabled; the first step after enabling
    // acts on it.
    a.set_float("Speed", 1.0f);
    engine.run_frames(5);
    EXPECT_EQ(a.current_state(), "Idle");
    a.set_enabled(true);
    engine.step(1.0 / 60);
    EXPECT_EQ(a.current_state(), "Walk");
}

TEST_F(AnimatorTest, PlayEntersAStateByNameAndRestartsItsClock) {
    Animator& a = dog();
    engine.run_frames(30);
    EXPECT_GT(a.state_time(), 0.4f);
    // Takes effect at once, without an engine step and without any transition's condition being
    // met.
    a.play("Walk");
    EXPECT_EQ(a.current_state(), "Walk");
    EXPECT_EQ(a.state_time(), 0.0f);
    EXPECT_EQ(a.previous_state(), "Idle");

    a.play("Death");  // not in the table: entered bare, logged
    EXPECT_EQ(a.current_state(), "Death");
    EXPECT_TRUE(logged("has no state 'Death'"));
    // Speed 0 would take Walk to Idle, so this shows that the bare state does not keep the rules
    // of the state before it.
    a.set_float("Speed", 0.0f);
    engine.run_frames(30);
    EXPECT_EQ(a.current_state(), "Death") << "no transitions leave a bare state";

    // Removes the line logged for Death, so the empty check below covers only the animator without
    // a table.
    Log::clear_capture();
    Animator& plain = engine.create_object("Fader").add_component<Animator>();
    EXPECT_EQ(plain.current_state(), "");
    plain.play("FadeOut");
    EXPECT_EQ(plain.current_state(), "FadeOut");
    EXPECT_TRUE(Log::captured().empty()) << "an animator without a table plays any name quietly";
}

TEST_F(AnimatorTest, CopyTakesTheTableButStartsInTheDefaultState) {
    Animator& a = dog();
    a.set_float("Speed", 1.0f);
    engine.step(1.0 / 60);
    ASSERT_EQ(a.current_state(), "Walk");
    GameObject& copy = engine.instantiate(a.game_object());
    Animator& b = *copy.get_component<Animator>();
    // Parameters are copied but the current state is not: the copy begins in Idle and reaches Walk
    // a step later because its copied Speed is 1.
    EXPECT_EQ(b.current_state(), "Idle");
    EXPECT_FLOAT_EQ(b.get_float("Speed"), 1.0f);
    engine.step(1.0 / 60);
    EXPECT_EQ(b.current_state(), "Walk");
}

TEST_F(AnimatorTest, ScriptsReadTheStateAndCallOpsByName) {
    Animator& a = dog();
    engine.step(1.0 / 60);
    const TypeInfo* owner = nullptr;
    const FieldInfo* state = Animator::static_type().find_field("current_state", &owner);
    ASSERT_NE(state, nullptr);
    // Fields are read through an untyped pointer, so the animator must first be cast to the type
    // that find_field reported as the owner.
    void* self = owner->cast(&a);
    EXPECT_EQ(state->read(self).as<std::string>(), "Idle");
    std::string err;
    EXPECT_FALSE(state->write(self, Value("Walk"), err)) << "the current state is read-only";

    const OpInfo* trigger = Animator::static_type().find_op("set_trigger", &owner);
    ASSERT_NE(trigger, nullptr);
    trigger->call(owner->cast(&a), Value("Attack"));
    engine.step(1.0 / 60);
    EXPECT_EQ(state->read(self).as<std::string>(), "Attack");
    // self was cast for the owner of current_state, so this call relies on play being declared by
    // that same type.
    Animator::static_type().find_op("play")->call(self, Value("Walk"));
    EXPECT_EQ(a.current_state(), "Walk");
}

}  // namespace
