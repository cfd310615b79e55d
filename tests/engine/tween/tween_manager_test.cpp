/*
 * Checks single tweens from creation to their end: loops, delays, scaled and real time, kills,
 * destroyed targets, rotation modes and refused settings. Most tests start a tween through the
 * manager, chain settings on the handle it returns, step the engine and compare the value with one
 * worked out by hand. The handle turns false once its tween has completed or been killed, or its
 * target has been destroyed. Times add up across the step calls of a test, and a tween left
 * running would keep writing, so tests that reuse an object let the earlier tween finish first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/reflect.h"
#include "tween_fixture.h"

using namespace bt;
using bt::test::angle_between;
using bt::test::TweenFixture;

namespace {

// Gives tweens a target that is a component rather than a transform, reached through a getter and
// a setter.
struct Dial : Component {
    BT_COMPONENT(Dial, Component)
    float value = 0;
};

}  // namespace

BT_REFLECT(Dial) { t.field("value", &Dial::value); }

namespace {

using TweenManagerTest = TweenFixture;

// The length of `expected` sets how many steps are run, so it must be 4 * loops for the 1 s tween:
// 12 values for 3 loops.
struct LoopCase {
    LoopType type;
    int loops;
    std::vector<float> expected;  // x after each quarter second
};

TEST_F(TweenManagerTest, LoopKindsPlaceTheValueAtKnownTimes) {
    const LoopCase cases[] = {
        // 0.25 .5  .75  1.0  1.25 1.5  1.75 2.0  2.25 ... 3.0
        {LoopType::Restart, 3, {.25f, .5f, .75f, 0, .25f, .5f, .75f, 0, .25f, .5f, .75f, 1}},
        {LoopType::Yoyo, 3, {.25f, .5f, .75f, 1, .75f, .5f, .25f, 0, .25f, .5f, .75f, 1}},
        {LoopType::Yoyo, 2, {.25f, .5f, .75f, 1, .75f, .5f, .25f, 0}},
        {LoopType::Incremental, 3, {.25f, .5f, .75f, 1, 1.25f, 1.5f, 1.75f, 2, 2.25f, 2.5f, 2.75f, 3}},
    };
    // At exactly 1 s a restart already shows the next loop's 0, yet the last loop stays on its end
    // value 1. Incremental loops build on each other: 1.25 s gives 1 + 0.25.
    for (const auto& c : cases) {
        tf.set_local_position({0, 0, 0});
        bool done = false;
        auto h = tweens.move_local_to(tf, {1, 0, 0}, 1.0f)
                     .set_ease(Ease::Linear)
                     .set_loops(c.loops, c.type)
                     .on_complete([&] { done = true; });
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            step();
            EXPECT_FLOAT_EQ(x(), c.expected[i]) << "loop type " << static_cast<int>(c.type) << " x" << c.loops
                                                << " at " << 0.25 * static_cast<double>(i + 1) << " s";
            // Completion belongs to the whole run: it must not be reported at the end of an
            // earlier loop.
            EXPECT_EQ(done, i + 1 == c.expected.size());
        }
        EXPECT_FALSE(h);
        step();
        EXPECT_FLOAT_EQ(x(), c.expected.back());  // a finished tween no longer writes
    }
}

TEST_F(TweenManagerTest, YoyoRunsBackwardsAndForeverNeverCompletes) {
    bool done = false;
    auto h = tweens.move_local_to(tf, {1, 0, 0}, 1.0f)
                 .set_ease(Ease::InQuad)
                 .set_loops(-1, LoopType::Yoyo)
                 .on_complete([&] { done = true; });
    step();
    EXPECT_FLOAT_EQ(x(), 0.0625f);  // forwards: InQuad(0.25)
    // Now at 1.25 s. The way back retraces the same curve, giving 0.75 squared; easing the return
    // afresh would give 1 - 0.0625 = 0.9375 instead.
    step(4);
    EXPECT_FLOAT_EQ(x(), 0.5625f);  // backwards at 0.25 into the loop: InQuad(0.75)
    step(400);
    EXPECT_TRUE(h.is_playing());
    EXPECT_FALSE(done);
    // 0.25 + 1 + 100 s: elapsed keeps growing across loops and does not start over with each.
    EXPECT_FLOAT_EQ(h.elapsed(), 101.25f);
}

TEST_F(TweenManagerTest, DelayPostponesMotionStartReadWhenItEnds) {
    auto h = tweens.move_local_to(tf, {20, 0, 0}, 1.0f).set_ease(Ease::Linear).set_delay(0.5f);
    step();
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_FLOAT_EQ(h.elapsed(), 0);
    tf.set_local_position({10, 0, 0});  // moved during the delay: the tween starts from here
    step();
    EXPECT_FLOAT_EQ(x(), 10);
    // Half way from 10 to 20 is 15. A start read at creation, when x was 0, would give 10 here.
    step(2);
    EXPECT_FLOAT_EQ(x(), 15);
    // One second has passed since creation, but the 0.5 s of delay is not counted.
    EXPECT_FLOAT_EQ(h.elapsed(), 0.5f);
    step(2);
    EXPECT_FLOAT_EQ(x(), 20);
    EXPECT_FALSE(h);
}

TEST_F(TweenManagerTest, RealTweensRunAtScaleZeroScaledOnesStall) {
    GameObject& other = engine.create_object("panel");
    auto scaled = tweens.move_local_to(tf, {1, 0, 0}, 1.0f).set_ease(Ease::Linear);
    auto real = tweens.move_local_to(other.transform(), {1, 0, 0}, 1.0f)
                    .set_ease(Ease::Linear)
                    .set_update(UpdateType::Unscaled);
    int calls_real = 0, calls_scaled = 0;
    // Without the last argument a delayed call runs on real time, so this one fires while the time
    // scale is 0.
    tweens.delayed_call(0.5f, [&] { ++calls_real; });
    tweens.delayed_call(0.5f, [&] { ++calls_scaled; }, /*unscaled=*/false);
    engine.time().set_time_scale(0);
    step(2);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_FLOAT_EQ(scaled.elapsed(), 0);
    EXPECT_FLOAT_EQ(other.transform().local_position().x, 0.5f);
    EXPECT_FLOAT_EQ(real.elapsed(), 0.5f);
    EXPECT_EQ(calls_real, 1);
    EXPECT_EQ(calls_scaled, 0);
    engine.time().set_time_scale(2);
    // Each 0.125 s frame counts as 0.25 s of scaled time, so the scaled tween reaches 0.5 and the
    // scaled call falls due. A single 0.25 s step would ask for 0.5 s and be cut to 1/3. The real
    // tween just gains 0.25.
    engine.step(0.125);  // two short frames: a frame counts at most 1/3 s of scaled time
    engine.step(0.125);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    EXPECT_FLOAT_EQ(other.transform().local_position().x, 0.75f);
    EXPECT_EQ(calls_scaled, 1);
    EXPECT_EQ(calls_real, 1);
}

TEST_F(TweenManagerTest, KillByTargetStopsOnlyItsTweensUncompleted) {
    GameObject& other = engine.create_object("other");
    auto& dial = obj.add_component<Dial>();
    int completions = 0;
    auto count = [&] { ++completions; };
    tweens.move_local_to(tf, {1, 0, 0}, 1.0f).set_ease(Ease::Linear).on_complete(count);
    tweens.scale_local_to(tf, 3.0f, 1.0f).on_complete(count);
    tweens.to(Ref<Object>(&dial), [&] { return dial.value; }, [&](float v) { dial.value = v; }, 1.0f, 1.0f)
        .set_ease(Ease::Linear)
        .on_complete(count);
    auto untouched = tweens.move_local_to(other.transform(), {1, 0, 0}, 1.0f).on_complete(count);
    step(2);
    // The move and the scale. The dial's tween is bound to the component and is not counted,
    // although the dial sits on this object.
    EXPECT_EQ(tweens.count_tweens_of(obj), 2);
    EXPECT_EQ(tweens.kill_tweens_of(tf), 2);  // the transform's: its game object's
    const float frozen = x();
    // Takes the clock to 1.5 s, past the 1 s length of all four tweens, so the survivors complete
    // and the killed ones had time to show any further movement.
    step(4);
    EXPECT_FLOAT_EQ(x(), frozen);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    EXPECT_FLOAT_EQ(dial.value, 1.0f);  // the component's own tween went on
    EXPECT_EQ(completions, 2);          // the dial's and the other object's
    EXPECT_FALSE(untouched);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweenManagerTest, KillWithCompleteJumpsToEndCallsBackOnce) {
    int completions = 0;
    auto h = tweens.move_local_to(tf, {4, 0, 0}, 2.0f).set_loops(3, LoopType::Incremental).on_complete([&] {
        ++completions;
    });
    step();
    h.kill(/*complete=*/true);
    // Three incremental loops of 4 end at 12, although just 0.25 s of the first has been played.
    EXPECT_FLOAT_EQ(x(), 12);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h);
    // The handle is already empty, so this kill must neither write nor call back again.
    h.kill(true);
    step(20);
    EXPECT_EQ(completions, 1);

    // Looping forever: completing means the end of the current loop.
    tf.set_local_position({0, 0, 0});
    auto pulse = tweens.scale_local_to(tf, 2.0f, 1.0f).set_ease(Ease::Linear).set_loops(-1, LoopType::Yoyo);
    step(5);  // into the second, backwards, loop
    pulse.kill(true);
    // The loop in progress runs from 2 back to 1, so its end is the starting scale; a kill during
    // the first loop would have left 2.
    EXPECT_FLOAT_EQ(tf.local_scale().x, 1.0f);
}

TEST_F(TweenManagerTest, ZeroDurationSetsEndCompletesFirstUpdate) {
    int completions = 0;
    tf.set_local_scale(glm::vec3(5));
    tweens.scale_local_to(tf, {1, 2, 3}, 0.0f).on_complete([&] { ++completions; });
    EXPECT_EQ(tf.local_scale(), glm::vec3(5));  // not inside the call: the setters still apply
    step();
    EXPECT_EQ(tf.local_scale(), glm::vec3(1, 2, 3));
    EXPECT_EQ(completions, 1);

    tweens.move_local_to(tf, {7, 0, 0}, 0.0f).set_delay(0.5f).on_complete([&] { ++completions; });
    step();
    EXPECT_FLOAT_EQ(x(), 0);
    // At 0.5 s the delay is over, and the end value and the callback come in that same frame, not
    // one later.
    step();
    EXPECT_FLOAT_EQ(x(), 7);
    EXPECT_EQ(completions, 2);
}

// A component whose start makes a zero-length tween: it completes in that same frame.
struct Popper : Component {
    BT_COMPONENT(Popper, Component)
    int completions = 0;
    void start() override {
        // The callback captures `this`, so it relies on the component outliving the tween; with
        // zero duration that is the same frame.
        Engine::get().service<TweenManager>()->scale_local_to(transform(), 2.0f, 0.0f).on_complete([this] {
            ++completions;
        });
    }
};

}  // namespace

BT_REFLECT(Popper) {}

namespace {

TEST_F(TweenManagerTest, ZeroDurationFromComponentEndsSameFrame) {
    GameObject& popup = engine.create_object("popup");
    auto& p = popup.add_component<Popper>();
    engine.step(0.25);  // start, then the components' updates, then the tween manager's
    EXPECT_EQ(popup.transform().local_scale(), glm::vec3(2));
    EXPECT_EQ(p.completions, 1);
}

TEST_F(TweenManagerTest, DestroyedTargetEndsItsTweensQuietly) {
    auto& dial = obj.add_component<Dial>();
    Dial* raw = &dial;  // the setter holds a plain pointer: the manager must never call it late
    int completions = 0;
    auto move = tweens.move_local_to(tf, {1, 0, 0}, 1.0f).on_complete([&] { ++completions; });
    auto turn = tweens.rotate_local_to(tf, {0, 90, 0}, 1.0f).on_complete([&] { ++completions; });
    auto value = tweens.to(Ref<Object>(raw), [raw] { return raw->value; }, [raw](float v) { raw->value = v; }, 1.0f,
                           1.0f)
                     .on_complete([&] { ++completions; });
    // Nothing inside this sequence touches the object; the target passed here is the sole tie that
    // ends it.
    auto seq = tweens.sequence(Ref<Object>(&obj));
    seq.append_interval(1.0f).append_callback([&] { ++completions; });
    step();
    destroy(obj);  // and its dial with it
    step();  // the destroys happen at the end of this frame
    EXPECT_TRUE(move);
    // Well past the 1 s lengths: any tween still alive would have completed and raised the count,
    // or called the dial's setter through the dangling pointer.
    step(8);
    EXPECT_FALSE(move);
    EXPECT_FALSE(turn);
    EXPECT_FALSE(value);
    EXPECT_FALSE(seq);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.count(), 0u);
    EXPECT_TRUE(Log::captured().empty());
    // A newly made object must not answer for tweens that were bound to the destroyed one.
    EXPECT_EQ(tweens.kill_tweens_of(engine.create_object("new")), 0);
}

TEST_F(TweenManagerTest, EmptyTargetMakesNoTweenAndSaysSo) {
    Ref<GameObject> gone(&engine.create_object("gone"));
    destroy(*gone);
    // Destruction takes effect at the end of a frame, so a step is needed before the reference is
    // empty.
    step();
    auto h = tweens.to(Ref<Object>(gone), [] { return 0.0f; }, [](float) { FAIL() << "wrote to a destroyed target"; }, 1.0f, 1.0f);
    EXPECT_FALSE(h);
    ASSERT_EQ(Log::captured().size(), 1u);
    EXPECT_NE(Log::captured()[0].find("target"), std::string::npos);
    // Longer than the tween would have lasted; the setter fails the test if it is ever called.
    step(8);
}

TEST_F(TweenManagerTest, RotationModes) {
    using glm::quat;
    using glm::vec3;
    const auto rot = [](vec3 e) { return Transform::from_euler(e); };

    // Fast takes the short way: 350 to 10 degrees of yaw passes through 0.
    tf.set_local_euler_angles({0, 350, 0});
    tweens.rotate_local_to(tf, {0, 10, 0}, 1.0f, RotateMode::Fast).set_ease(Ease::Linear);
    step(2);
    EXPECT_LT(angle_between(tf.local_rotation(), rot({0, 0, 0})), 0.01f);
    // Plays the tween out, so that it does not write over the angles set for the next case.
    step(2);

    // FastBeyond360 interpolates the angles themselves: 350 to 10 goes the long way round.
    tf.set_local_euler_angles({0, 350, 0});
    tweens.rotate_local_to(tf, {0, 10, 0}, 1.0f, RotateMode::FastBeyond360).set_ease(Ease::Linear);
    step(2);
    EXPECT_LT(angle_between(tf.local_rotation(), rot({0, 180, 0})), 0.01f);
    step(2);

    // 0 to 720: Fast does not move at all, FastBeyond360 spins twice.
    tf.set_local_euler_angles({0, 0, 0});
    tweens.rotate_local_to(tf, {0, 720, 0}, 1.0f, RotateMode::Fast).set_ease(Ease::Linear);
    // 720 degrees is the same orientation as 0, so the short way is no way at all; a quarter of a
    // real double spin would show 180 here.
    step();
    EXPECT_LT(angle_between(tf.local_rotation(), quat(1, 0, 0, 0)), 0.01f);
    step(3);
    std::vector<float> yaw_path;
    tweens.rotate_local_to(tf, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).set_ease(Ease::Linear);
    for (int i = 0; i < 8; ++i) {
        engine.step(0.125);
        yaw_path.push_back(angle_between(tf.local_rotation(), quat(1, 0, 0, 0)));
    }
    // 720 degrees a second is 90 a step. angle_between measures the shortest turn, never above
    // 180, so 270 reads as 90 and 360 as 0.
    const std::vector<float> expected = {90, 180, 90, 0, 90, 180, 90, 0};  // half turns each 0.25 s
    // Close to a match acos is steep: a dot product one float step below 1 already reads as about
    // 0.04 degrees, which the 0.05 tolerance takes in.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(yaw_path[i], expected[i], 0.05f) << i;

    // The add modes turn about the world axes or the object's own, under a turned parent.
    GameObject& parent = engine.create_object("parent");
    parent.transform().set_local_euler_angles({0, 90, 0});
    GameObject& a = parent.create_child("a");
    GameObject& b = parent.create_child("b");
    a.transform().set_local_euler_angles({0, 0, 30});
    b.transform().set_local_euler_angles({0, 0, 30});
    const quat start = rot({0, 0, 30});
    tweens.rotate_local_to(a.transform(), {90, 0, 0}, 1.0f, RotateMode::WorldAxisAdd).set_ease(Ease::Linear);
    tweens.rotate_local_to(b.transform(), {90, 0, 0}, 1.0f, RotateMode::LocalAxisAdd).set_ease(Ease::Linear);
    step(2);
    // A world-axis turn multiplies from the left, in front of the parent's 90 degree yaw; the
    // local one below multiplies from the right and leaves the parent out of it. Half way, both
    // have added 45 of the 90 degrees.
    EXPECT_LT(angle_between(a.transform().rotation(), rot({45, 0, 0}) * rot({0, 90, 0}) * start), 0.01f);
    EXPECT_LT(angle_between(b.transform().local_rotation(), start * rot({45, 0, 0})), 0.01f);
    step(2);
    EXPECT_LT(angle_between(a.transform().rotation(), rot({90, 0, 0}) * rot({0, 90, 0}) * start), 0.01f);
    EXPECT_LT(angle_between(b.transform().local_rotation(), start * rot({90, 0, 0})), 0.01f);
    // Guards against both modes doing the same thing: from equal starts they must end in clearly
    // different orientations.
    EXPECT_GT(angle_between(a.transform().rotation(), b.transform().rotation()), 10.0f);
}

TEST_F(TweenManagerTest, RelativeEndsAreOffsetsFromTheStart) {
    tf.set_local_position({5, 1, 0});
    tweens.move_local_to(tf, {1, 0, 0}, 0.5f).set_relative();
    tf.set_local_euler_angles({0, 10, 0});
    tweens.rotate_local_to(tf, {0, 400, 0}, 0.5f, RotateMode::FastBeyond360).set_relative();
    // The position ends at 5 + 1 = 6 with y kept at 1. The yaw ends at 10 + 400 = 410 degrees,
    // which is the same orientation as 50.
    step(2);
    EXPECT_EQ(tf.local_position(), glm::vec3(6, 1, 0));
    EXPECT_LT(angle_between(tf.local_rotation(), Transform::from_euler({0, 50, 0})), 0.01f);
    // A delayed call has no end value: refused with a line.
    tweens.delayed_call(1, [] {}).set_relative();
    ASSERT_EQ(Log::captured().size(), 1u);
    EXPECT_NE(Log::captured()[0].find("set_relative"), std::string::npos);
}

TEST_F(TweenManagerTest, WorldPositionAndFreeValueTweens) {
    GameObject& parent = engine.create_object("parent");
    parent.transform().set_position({100, 0, 0});
    GameObject& child = parent.create_child("child");
    tweens.move_to(child.transform(), {0, 0, 0}, 1.0f).set_ease(Ease::Linear);
    std::vector<float> seen;
    glm::vec3 colour{0};
    tweens.value(10.0f, 20.0f, 1.0f, [&](float v) { seen.push_back(v); }).set_ease(Ease::InQuad);
    tweens.value(glm::vec3(0), glm::vec3(1, 2, 4), 1.0f, [&](const glm::vec3& v) { colour = v; })
        .set_ease(Ease::Linear)
        .set_delay(0.5f);
    step(2);
    // The world position goes from 100 to 0, so half way is 50; under a parent at 100 that is -50
    // locally.
    EXPECT_FLOAT_EQ(child.transform().position().x, 50);
    EXPECT_FLOAT_EQ(child.transform().local_position().x, -50);
    EXPECT_EQ(colour, glm::vec3(0));
    step(2);
    // 10 + 10 * t * t at each quarter: 0.25 gives 10.625. Four entries for four steps also show
    // that the setter is not called at creation.
    EXPECT_EQ(seen, (std::vector<float>{10.625f, 12.5f, 15.625f, 20}));
    // Its 0.5 s delay leaves it half way when the first tween ends.
    EXPECT_EQ(colour, glm::vec3(0.5f, 1, 2));
}

TEST_F(TweenManagerTest, PauseHoldsATweenAndBadSettingsAreLogged) {
    auto h = tweens.move_local_to(tf, {1, 0, 0}, 1.0f).set_ease(Ease::Linear);
    step();
    h.pause();
    EXPECT_FALSE(h.is_playing());
    step(4);
    EXPECT_FLOAT_EQ(x(), 0.25f);
    h.play();
    // The second spent paused does not count: motion resumes from 0.25 and reaches 0.5, with no
    // jump.
    step();
    EXPECT_FLOAT_EQ(x(), 0.5f);

    auto bad = tweens.move_local_to(tf, {0, 0, 0}, -3.0f).set_loops(0).set_delay(-1.0f);
    EXPECT_EQ(Log::captured().size(), 3u);  // duration, loop count, delay
    // The refused duration of -3 reads as 0, and the handle can still be used.
    EXPECT_FLOAT_EQ(bad.duration(), 0);
    bad.set_ease(static_cast<Ease>(99));
    EXPECT_EQ(Log::captured().size(), 4u);
}

// A plain TEST, because the fixture would hold an engine of its own while this one needs one
// engine gone before the next begins.
TEST(TweenHandleLifetimeTest, HandlesFromAnEarlierEngineReadEmpty) {
    TweenHandle old;
    {
        Engine first;
        auto& tweens = first.add_service<TweenManager>();
        old = tweens.delayed_call(10, [] {});
        EXPECT_TRUE(old);
    }
    EXPECT_FALSE(old);
    Engine second;
    auto& tweens = second.add_service<TweenManager>();
    auto fresh = tweens.delayed_call(10, [] {});  // takes the same slot
    EXPECT_TRUE(fresh);
    EXPECT_FALSE(old);
    // A stale handle shares its slot with the new tween, so the slot alone must not decide what
    // gets killed.
    old.kill();
    EXPECT_TRUE(fresh);
}

}  // namespace
