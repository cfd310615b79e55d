// The sequencer's grid: where each note starts, how long a looping and a one-off tune last,
// the tails that ring over a loop's start, and the finished mix's peak.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/sequencer.h"

namespace {

using namespace bt::synth;

// A click with a sharp front, so a note's first sample shows where it starts.
SynthVoice click() {
    SynthVoice v;
    v.kind = VoiceKind::Drum;
    v.attack = 0;
    v.decay = 0.01f;
    v.sustain = 0;
    v.release = 0.002f;
    v.sweep = 1;
    v.pitch = 1000;
    return v;
}

std::size_t first_sound(const std::vector<float>& s, std::size_t from = 0) {
    for (std::size_t i = from; i < s.size(); ++i)
        if (s[i] != 0.0f) return i;
    return s.size();
}

struct GridCase {
    double step;     // seconds
    int rate;
    int note_step;
    std::size_t frame;  // where the note must begin
};

class SequencerGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(SequencerGrid, ANoteStartsOnTheFrameOfItsStep) {
    const GridCase& c = GetParam();
    Tune t;
    t.name = "grid";
    t.step = c.step;
    t.steps = c.note_step + 4;
    t.parts = {{"percussion", "click", 1, {{c.note_step, 1, 0}}}};
    const VoiceList voices{{"click", click()}};
    EXPECT_EQ(step_frame(t, c.note_step, c.rate), c.frame);
    const std::vector<float> s = render_tune_samples(t, voices, c.rate);
    // The first sample of a sine from phase 0 is 0; the note's sound begins the frame after.
    EXPECT_EQ(first_sound(s), c.frame + 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, SequencerGrid,
                         ::testing::Values(GridCase{0.125, 22050, 0, 0},       // the very start
                                           GridCase{0.125, 22050, 3, 8269},    // 8268.75 rounds up
                                           GridCase{0.3, 8000, 7, 16800},      // exact
                                           // 120 bpm at 3 steps a beat: 1/6 s, 3675 frames a step,
                                           // step 1000 exactly at 166.67 s: no drift over a long tune
                                           GridCase{1.0 / 6.0, 22050, 1000, 3675000},
                                           GridCase{60.0 / 116 / 4, 22050, 257, 732782}));

TEST(Sequencer, ALoopIsExactlyItsGridAndItsLastTailRingsOverTheStart) {
    SynthVoice long_tail = click();
    long_tail.sustain = 0.5f;
    long_tail.release = 0.2f;  // rings 0.2 s past its note
    const VoiceList voices{{"v", long_tail}};
    Tune t;
    t.name = "loop";
    t.step = 0.1;
    t.steps = 10;  // 1 s
    t.loop = true;
    t.parts = {{"percussion", "v", 1, {{9, 1, 0}}}};  // the last step
    const std::vector<float> s = render_tune_samples(t, voices, 8000);
    ASSERT_EQ(s.size(), 8000u);
    // Nothing is played at the start but the tail of the last note.
    EXPECT_NE(s[100], 0.0f);
    t.loop = false;
    const std::vector<float> once = render_tune_samples(t, voices, 8000);
    // 0.9 s in, held 0.1 s, released over 0.2 s.
    EXPECT_GE(once.size(), 9600u);
    EXPECT_LE(once.size(), 9601u);
    EXPECT_EQ(once[100], 0.0f);
}

TEST(Sequencer, TheMixPeaksAtTheTunesLevelHoweverManyVoicesPileUp) {
    SynthVoice loud;
    loud.kind = VoiceKind::Fm;
    const VoiceList voices{{"v", loud}};
    Tune t;
    t.name = "pile";
    t.step = 0.05;
    t.steps = 8;
    t.level = 0.8f;
    SeqPart part{"harmony", "v", 1, {}};
    for (int i = 0; i < 12; ++i) part.notes.push_back({0, 8, 220.0f * static_cast<float>(i + 1)});
    t.parts = {part};
    const std::vector<float> s = render_tune_samples(t, voices, 22050);
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::abs(x));
    EXPECT_NEAR(peak, 0.8f, 1e-5f);
}

TEST(Sequencer, APartOnAVoiceTheListLacksRendersNothing) {
    Tune t;
    t.name = "lost";
    t.step = 0.1;
    t.steps = 4;
    t.parts = {{"bass", "tuba", 1, {{0, 1, 110}}}};
    EXPECT_TRUE(render_tune_samples(t, {{"click", click()}}, 22050).empty());
    EXPECT_EQ(render_tune(t, {{"click", click()}}, 22050), nullptr);
}

}  // namespace
