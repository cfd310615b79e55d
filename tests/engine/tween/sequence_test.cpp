/*
 * Checks how a sequence lays tweens, gaps and calls on one timeline and how loops, nesting,
 * pausing and killing act on the whole of it. The tests build a sequence, advance the engine in
 * quarter-second steps and compare the object's position or scale, the recorded events or the
 * number of log lines. Events carry the clock time of the frame in which they fired, not their
 * place on the timeline: a call placed at 0 is recorded at 0.25, after the first step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tween_fixture.h"

using namespace bt;
using bt::test::TweenFixture;

namespace {

struct SequenceTest : TweenFixture {
    std::vector<std::string> events;
    double t0 = 0;  // events are timed from here
    auto note(std::string what) {
        return [this, what] { events.push_back(what + "@" + std::to_string(engine.time().time() - t0)); };
    }
    float scale() const { return tf.local_scale().x; }
};

TEST_F(SequenceTest, AppendPlaysAfterAndJoinPlaysAlongside) {
    auto seq = tweens.sequence();
    auto first = tweens.move_local_to(tf, {1, 0, 0}, 1.0f).set_ease(Ease::Linear);
    seq.append(first)
        .join(tweens.scale_local_to(tf, 3.0f, 0.5f).set_ease(Ease::Linear))
        .append(tweens.move_local_to(tf, {3, 0, 0}, 1.0f).set_ease(Ease::Linear))
        .append_interval(0.5f)
        .append_callback(note("call"));
    seq.on_complete(note("done"));
    // 1 s for the first move, 1 s for the second and 0.5 s of gap; the joined 0.5 s scale runs
    // beneath the first move and adds nothing.
    EXPECT_FLOAT_EQ(seq.content_length(), 2.5f);
    // x, scale after each quarter second: the join ends at 0.5 s, the second move starts
    // at 1 s from where the first ended.
    const float xs[] = {.25f, .5f, .75f, 1, 1.5f, 2, 2.5f, 3, 3, 3};
    const float scales[] = {2, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    for (int i = 0; i < 10; ++i) {
        step();
        EXPECT_FLOAT_EQ(x(), xs[i]) << "at " << 0.25 * (i + 1);
        EXPECT_FLOAT_EQ(scale(), scales[i]) << "at " << 0.25 * (i + 1);
        EXPECT_EQ(static_cast<bool>(first), i < 9);  // held by the sequence until it ends
    }
    // Both fall on the last frame; the timeline's own call comes before the sequence's completion.
    EXPECT_EQ(events, (std::vector<std::string>{"call@2.500000", "done@2.500000"}));
    EXPECT_FALSE(seq);
}

TEST_F(SequenceTest, InnerDelaysCountInTheTimelineCallsFireOnce) {
    auto seq = tweens.sequence();
    seq.append_callback(note("start"))
        .append(tweens.move_local_to(tf, {1, 0, 0}, 0.5f).set_ease(Ease::Linear).set_delay(0.5f).on_complete(
            note("moved")))
        .join(tweens.delayed_call(0.25f, note("inner call")))
        .append_callback(note("end"));
    // The move takes 0.5 s of delay plus 0.5 s of motion. The joined call sits at 0.25 s inside
    // that span, and "end" lands at 1 s.
    EXPECT_FLOAT_EQ(seq.content_length(), 1.0f);
    step(2);
    EXPECT_FLOAT_EQ(x(), 0);
    step();
    EXPECT_FLOAT_EQ(x(), 0.5f);
    // Runs on to 1.5 s, half a second past the end, so a call that fired twice would show up in
    // the list.
    step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"start@0.250000", "inner call@0.250000", "moved@1.000000",
                                                "end@1.000000"}));
}

TEST_F(SequenceTest, LoopsRestartOrYoyoTheWholeTimeline) {
    struct Case {
        LoopType type;
        std::vector<float> xs;  // after each quarter second, 2 loops of 1 s
        std::vector<std::string> events;
    };
    // Calls fire while playing forwards: at the top of both loops of a restart (the second
    // exactly at 1 s), only in the first loop of a yoyo.
    const Case cases[] = {
        {LoopType::Restart, {.5f, 1, 1, 0, .5f, 1, 1, 1}, {"top@0.250000", "top@1.000000", "done@2.000000"}},
        {LoopType::Yoyo, {.5f, 1, 1, 1, 1, 1, .5f, 0}, {"top@0.250000", "done@2.000000"}},
    };
    for (const auto& c : cases) {
        // The restart case leaves x at 1, and a move starts from wherever the object is, so
        // position, clock origin and events are reset for each case.
        tf.set_local_position({0, 0, 0});
        t0 = engine.time().time();
        events.clear();
        auto seq = tweens.sequence();
        seq.append_callback(note("top"))
            .append(tweens.move_local_to(tf, {1, 0, 0}, 0.5f).set_ease(Ease::Linear))
            .append_interval(0.5f);
        seq.set_loops(2, c.type).on_complete(note("done"));
        // Backwards, the yoyo meets the 0.5 s gap first: x holds at 1 until 1.5 s, then passes .5
        // on its way to 0.
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            step();
            EXPECT_FLOAT_EQ(x(), c.xs[i]) << "type " << static_cast<int>(c.type) << " at " << 0.25 * (i + 1);
        }
        EXPECT_FALSE(seq);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(SequenceTest, ASequenceNestsInASequenceAndRewindsWithIt) {
    auto inner = tweens.sequence();
    inner.append(tweens.move_local_to(tf, {1, 0, 0}, 0.5f).set_ease(Ease::Linear)).append_callback(note("inner"));
    auto outer = tweens.sequence();
    outer.append(inner).append(tweens.move_local_to(tf, {2, 0, 0}, 0.5f).set_ease(Ease::Linear));
    outer.set_loops(2, LoopType::Restart);
    // One outer loop is 0.5 s of inner plus a 0.5 s move. At 1 s x is back at 0, because the
    // restart also rewinds the inner move, and the inner call fires again at 1.5 s.
    const float xs[] = {.5f, 1, 1.5f, 0, .5f, 1, 1.5f, 2};
    for (int i = 0; i < 8; ++i) {
        step();
        EXPECT_FLOAT_EQ(x(), xs[i]) << "at " << 0.25 * (i + 1);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"inner@0.500000", "inner@1.500000"}));
    EXPECT_FALSE(outer);
    EXPECT_FALSE(inner);
}

TEST_F(SequenceTest, RealTimeSequenceKilledByTargetKillsInnerTweens) {
    auto seq = tweens.sequence(Ref<Object>(&obj));
    auto inner = tweens.move_local_to(tf, {1, 0, 0}, 1.0f).set_ease(Ease::Linear).on_complete(note("inner"));
    seq.append(inner).on_complete(note("seq"));
    seq.set_unscaled();
    engine.time().set_time_scale(0);
    step();
    EXPECT_FLOAT_EQ(x(), 0.25f);
    EXPECT_TRUE(inner.is_playing());
    seq.pause();
    EXPECT_FALSE(inner.is_playing());  // paused with its sequence
    seq.play();
    // One, not two: the inner tween goes with its sequence and is not counted separately.
    EXPECT_EQ(tweens.kill_tweens_of(obj), 1);
    EXPECT_FALSE(seq);
    EXPECT_FALSE(inner);
    // Two more seconds would have finished the 1 s move, so silence here means that neither
    // completion callback survived the kill.
    step(8);
    EXPECT_FLOAT_EQ(x(), 0.25f);
    EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, WhatCannotGoInASequenceIsRefusedWithALine) {
    auto loose = tweens.move_local_to(tf, {1, 0, 0}, 1.0f);
    step();  // it has begun on its own
    auto seq = tweens.sequence();
    seq.append(loose);
    EXPECT_EQ(Log::captured().size(), 1u);
    EXPECT_TRUE(loose);  // left running where it was
    auto inner = tweens.scale_local_to(tf, 2.0f, 1.0f);
    seq.append(inner);
    inner.set_delay(3);  // timing is fixed inside
    seq.set_ease(Ease::InQuad);  // a sequence has no ease
    seq.append(seq);
    auto other = tweens.sequence();
    other.append(inner);  // already in one
    // One line for the loose tween, then one each for the delay, the ease, the sequence appended
    // to itself and the inner tween offered to a second sequence.
    EXPECT_EQ(Log::captured().size(), 5u);
    // Just the inner tween's second; had the refused delay of 3 been taken, this would be 4.
    EXPECT_FLOAT_EQ(seq.content_length(), 1.0f);
    step();
    seq.append_interval(1);  // playing: fixed
    EXPECT_EQ(Log::captured().size(), 6u);
    EXPECT_FLOAT_EQ(seq.content_length(), 1.0f);
}

TEST_F(SequenceTest, DelayedCallsCanBeCancelledOrBoundToAnOwner) {
    GameObject& manager = engine.create_object("quest manager");
    int fired = 0;
    tweens.delayed_call(0.5f, [&] { ++fired; });
    auto cancelled = tweens.delayed_call(0.5f, [&] { fired += 10; });
    tweens.delayed_call(0.75f, [&] { fired += 100; }).set_target(Ref<Object>(&manager));
    engine.time().set_time_scale(0);
    step();
    cancelled.kill();
    destroy(manager);  // leaving the scene drops its pending call
    step(4);
    // The calls add 1, 10 and 100, so the sum tells which ran: 1 means the plain call alone, even
    // though 1.25 s have passed and the time scale is 0.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(tweens.count(), 0u);
}

}  // namespace
