// The tween components at known moments: what each sets at enable, where it is part way, and
// that all of them run on real time behind a pause and after being disabled.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/effects/RectTweener.h"
#include "game/effects/TransformTweener.h"
#include "game/effects/TweenManager.h"

namespace {

// Counts how often a tween's completion list called it.
class CompletionCounter : public bt::Component {
    // The macro ties the class to the engine's component system. The test looks it up by this
    // class name from the strings in a ClickHandler.
    BT_COMPONENT(CompletionCounter, bt::Component)
public:
    int calls = 0;
    void done() { ++calls; }
};

}  // namespace

// Registers the method under the text "done". A handler stores its operation as a string, so this
// text and the handler's operation field must match.
BT_REFLECT(CompletionCounter) { t.op("done", &CompletionCounter::done); }

namespace {

struct TweenComponents : ::testing::Test {
    bt::Engine engine;
    // Filled from engine by its initialiser, so engine has to be declared above it; the same goes
    // for canvas.
    bt::TweenManager& tweens = engine.add_service<bt::TweenManager>();
    bt::GameObject& canvas = engine.create_object("Canvas");

    TweenComponents() {
        bt::Log::set_echo(false);
        bt::Log::clear_capture();
        canvas.add_component<bt::Canvas>();
    }
    // The echo switch is shared by the whole process, so it is turned back on for the tests that
    // follow.
    ~TweenComponents() override { bt::Log::set_echo(true); }

    // A hidden UI element; the test sets up its component and then shows it.
    bt::GameObject& element(const char* name) {
        bt::GameObject& o = canvas.create_child(name);
        o.add_component<bt::RectTransform>();
        // Components start their tweens when they are enabled. Staying hidden until the test calls
        // set_active(true) lets it set the fields first.
        o.set_active(false);
        return o;
    }
    bt::RectTransform& rect(bt::GameObject& o) { return *o.get_component<bt::RectTransform>(); }
    // Real seconds pass while the game is paused.
    void paused_for(double seconds) {
        // Time scale 0 stops game time, so whatever moves during the step moves on real time. The
        // whole period passes as one long frame, not as many short ones.
        engine.time().set_time_scale(0);
        engine.step(seconds);
    }
};

TEST_F(TweenComponents, TweenManagerMovesOnlyTheChosenAxisInRealTime) {
    bt::GameObject& o = element("Panel");
    rect(o).set_anchored_position({30, 70});
    auto& tm = o.add_component<TweenManager>();
    tm.startY = -200;
    tm.endY = 100;
    o.set_active(true);
    EXPECT_EQ(rect(o).anchored_position(), glm::vec2(30, -200)) << "the start is applied at enable";
    paused_for(0.5);
    // The way from -200 to 100 is 300 units and the run lasts one second, so half a second gives
    // -200 + 150 = -50.
    EXPECT_NEAR(rect(o).anchored_position().y, -50, 1e-3) << "linear by default, half way after half a second";
    EXPECT_FLOAT_EQ(rect(o).anchored_position().x, 30) << "the horizontal position is left alone";
    paused_for(1.0);
    // 1.5 s have passed for a one-second run: the value stops exactly at the end and does not
    // overshoot.
    EXPECT_NEAR(rect(o).anchored_position().y, 100, 1e-3);
    EXPECT_EQ(tweens.count(), 0u) << "one run, then done";
}

// An untouched component still moves the vertical position, from 0 to 0. The element's own y of 40
// is lost at enable while x stays 12. The samples at 0.3, 0.6 and 1.2 s cover the run and the time
// after its end.
TEST_F(TweenComponents, FreshManagerPinsOnlyVerticalPositionToZero) {
    bt::GameObject& o = element("Panel");
    rect(o).set_anchored_position({12, 40});
    o.add_component<TweenManager>();
    o.set_active(true);
    for (double t : {0.3, 0.3, 0.6}) {
        engine.step(t);
        EXPECT_EQ(rect(o).anchored_position(), glm::vec2(12, 0));
    }
}

TEST_F(TweenComponents, ScalePulseUsesDefaultEaseOutlivesComponent) {
    bt::GameObject& o = element("Level 1");
    auto& tm = o.add_component<TweenManager>();
    tm.isPosition = false;
    tm.isScale = true;
    tm.isScaleLoop = true;
    // Set on purpose to an ease the scale must ignore: the expected values are worked out with
    // kDefaultEase.
    tm.ease = bt::Ease::Linear;  // not used by the scale
    o.set_active(true);
    EXPECT_FLOAT_EQ(o.transform().local_scale().x, 2.0f);
    paused_for(1.5);  // half way through the second run: loops restart from the start
    // The scale goes from 2 to 1 in one second. After 1.5 s the second run is at 0.5, so the value
    // is 2 minus the eased half. A loop that ran back and forth would match here only by its
    // symmetry, and the later sample at 0.75 tells the two apart.
    const float expected = 2.0f - bt::evaluate_ease(bt::kDefaultEase, 0.5f);
    EXPECT_NEAR(o.transform().local_scale().x, expected, 1e-4);
    EXPECT_NEAR(o.transform().local_scale().z, expected, 1e-4);
    // The tween belongs to the manager service, not to the component, so disabling the component
    // does not stop it. Another 0.25 s takes the run to 0.75.
    tm.set_enabled(false);
    paused_for(0.25);
    EXPECT_NEAR(o.transform().local_scale().y, 2.0f - bt::evaluate_ease(bt::kDefaultEase, 0.75f), 1e-4)
        << "disabling leaves the pulse running";
    tm.set_enabled(true);
    EXPECT_FLOAT_EQ(o.transform().local_scale().x, 2.0f) << "a new enable starts again from the start";
    // Without the replacement two pulses would write the same scale on every frame.
    EXPECT_EQ(tweens.count_tweens_of(o), 1) << "and replaces the old pulse";
}

TEST_F(TweenComponents, FadeWaitsItsDelayAndIsSkippedWithoutAGroup) {
    bt::GameObject& o = element("Notice");
    auto& group = o.add_component<bt::CanvasGroup>();
    auto& tm = o.add_component<TweenManager>();
    tm.isPosition = false;
    tm.isFade = true;
    tm.startFadeVal = 0.2f;
    tm.endFadeVal = 1.0f;
    tm.fadeDelay = 0.5f;
    o.set_active(true);
    // The start value is applied at enable, before the delay, so the element does not flash at
    // full opacity while it waits.
    EXPECT_FLOAT_EQ(group.alpha(), 0.2f);
    paused_for(0.5);
    EXPECT_NEAR(group.alpha(), 0.2f, 1e-4) << "still waiting";
    paused_for(0.5);
    // The delay used up the first half second. The next is half of the one-second fade: 0.2 + 0.8
    // / 2 = 0.6.
    EXPECT_NEAR(group.alpha(), 0.6f, 1e-4);

    // This element has no CanvasGroup. The fade then starts no tween at all and does not fail.
    bt::GameObject& bare = element("Bare");
    auto& fade = bare.add_component<TweenManager>();
    fade.isPosition = false;
    fade.isFade = true;
    bare.set_active(true);
    EXPECT_EQ(tweens.count_tweens_of(bare), 0);
}

TEST_F(TweenComponents, RectTweenerAwaitsRealDelayReenableRestarts) {
    bt::GameObject& o = element("Badge");
    auto& rt = o.add_component<RectTweener>();
    rt.tweenType = TweenType::Position;
    rt.delay = 1.0f;
    rt.startVector = {0, 0, 0};
    rt.endVector = {100, 0, 5};
    // A place that is neither the start nor the end, so it is visible when the component first
    // writes to the element.
    rect(o).anchored_position3 = {-50, -50, 0};
    o.set_active(true);
    paused_for(0.5);
    EXPECT_EQ(rect(o).anchored_position3, glm::vec3(-50, -50, 0)) << "nothing is applied before the setup";
    o.set_active(false);
    o.set_active(true);  // a second setup, due 1 s from now
    paused_for(0.5);     // the first setup runs even though the object was hidden meanwhile
    EXPECT_EQ(rect(o).anchored_position3, glm::vec3(0, 0, 0));
    paused_for(0.5);     // the first run is half way when the second setup restarts it
    EXPECT_EQ(rect(o).anchored_position3, glm::vec3(0, 0, 0));
    // The second setup replaced the first run; two tweens on the same position would fight over
    // it.
    EXPECT_EQ(tweens.count_tweens_of(o), 1);
    paused_for(0.5);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(rect(o).anchored_position3, glm::vec3(50, 0, 2.5f), 1e-3f)));
}

TEST_F(TweenComponents, RectTweenerSoundPlaysOnACompletedMoveOnly) {
    engine.add_service<bt::AudioService>();
    const bt::AudioClipPtr chime = bt::synth::tone("Chime", bt::synth::Wave::Sine, 880, 30);
    struct Case {
        TweenType type;
        bool loop;
        bool plays;
    };
    for (Case c : {Case{TweenType::Position, false, true}, Case{TweenType::Rotation, false, true},
                   Case{TweenType::Scale, false, false}, Case{TweenType::Position, true, false}}) {
        bt::GameObject& o = element("Sounding");
        auto& source = o.add_component<bt::AudioSource>();
        // Keeps the source silent on being shown, so that a playing source can only be the
        // tweener's doing.
        source.play_on_awake = false;
        source.clip = chime;
        auto& rt = o.add_component<RectTweener>();
        rt.tweenType = c.type;
        rt.isLoop = c.loop;
        rt.isSound = true;
        rt.duration = 0.5f;
        rt.endVector = {1, 1, 1};
        o.set_active(true);
        // Two seconds make four times the duration. The looping case therefore passes the end of
        // several runs and must still be silent.
        for (int i = 0; i < 4; ++i) paused_for(0.5);
        EXPECT_EQ(source.is_playing(), c.plays) << "tween type " << static_cast<int>(c.type) << " loop " << c.loop;
        bt::destroy(o);
        engine.step(0.01);
    }
}

TEST_F(TweenComponents, ZeroLengthTweenerJumpsAfterDelayRaisesList) {
    bt::GameObject& receiver = engine.create_object("Receiver");
    auto& counter = receiver.add_component<CompletionCounter>();
    bt::GameObject& prop = engine.create_object("Prop");
    prop.set_active(false);
    auto& tt = prop.add_component<TransformTweener>();
    tt.tweenType = TweenType::Position;
    tt.delay = 0.5f;
    // Unlike RectTweener, this component applies its start at enable and lets only the move wait
    // for the delay.
    tt.startVector = {1, 2, 3};
    tt.endVector = {4, 5, 6};
    bt::ClickHandler h;
    h.target = bt::Ref<bt::Component>(&counter);
    // The handler finds its method by two strings, the class name and the name registered with
    // BT_REFLECT above.
    h.class_name = "CompletionCounter";
    h.operation = "done";
    tt.OnCompleted.push_back(h);
    prop.set_active(true);
    EXPECT_EQ(prop.transform().local_position(), glm::vec3(1, 2, 3));
    paused_for(0.25);
    EXPECT_EQ(prop.transform().local_position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(counter.calls, 0);
    // The clock passes 0.5 s within this step. With no length to travel the object goes straight
    // to its end, and the completion list is raised in the same step.
    paused_for(0.5);
    EXPECT_EQ(prop.transform().local_position(), glm::vec3(4, 5, 6));
    EXPECT_EQ(counter.calls, 1);
    // A further second checks that the list is raised once per run and not on each later frame.
    paused_for(1.0);
    EXPECT_EQ(counter.calls, 1);
}

TEST_F(TweenComponents, TransformTweenerEasesMovesButNotScales) {
    struct Case {
        TweenType type;
        float expected;  // the x value half way from 0 to 10
    };
    // Half way through its two seconds InQuad gives 0.5 x 0.5 = 0.25, so the position is at 2.5.
    // The scale ignores the chosen ease and follows kDefaultEase.
    for (Case c : {Case{TweenType::Position, 10 * bt::evaluate_ease(bt::Ease::InQuad, 0.5f)},
                   Case{TweenType::Scale, 10 * bt::evaluate_ease(bt::kDefaultEase, 0.5f)}}) {
        bt::GameObject& o = engine.create_object("Mover");
        o.set_active(false);
        auto& tt = o.add_component<TransformTweener>();
        tt.tweenType = c.type;
        tt.duration = 2;
        tt.ease = bt::Ease::InQuad;
        tt.endVector = {10, 10, 10};
        o.set_active(true);
        paused_for(1.0);
        const glm::vec3 v = c.type == TweenType::Scale ? o.transform().local_scale() : o.transform().local_position();
        EXPECT_NEAR(v.x, c.expected, 1e-3) << "tween type " << static_cast<int>(c.type);
    }
}

}  // namespace
