// The mixer backend on SDL's dummy audio driver (no sound card needed), and the resampler
// it plays clips through.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "frontend/audio/mixer_audio_backend.h"
#include "frontend/audio/resampler.h"

namespace bt::test {
namespace {

using frontend::PcmView;
using frontend::resample_stereo;

TEST(Resampler, PitchAndRateSetTheLengthAndMonoIsCopiedToBothSides) {
    std::vector<int16_t> ramp(1000);
    for (int i = 0; i < 1000; ++i) ramp[i] = static_cast<int16_t>(i * 10);
    PcmView mono{ramp.data(), 1000, 1, 24000};
    struct Case {
        int out_rate;
        float pitch;
        std::size_t frames;
    } cases[] = {{24000, 1, 1000}, {48000, 1, 2000}, {24000, 2, 500}, {48000, 0.5f, 4000}};
    for (const Case& c : cases) {
        auto out = resample_stereo(mono, c.out_rate, c.pitch);
        EXPECT_EQ(out.size(), c.frames * 2) << c.out_rate << " Hz, pitch " << c.pitch;
    }
    auto doubled = resample_stereo(mono, 48000, 1);
    EXPECT_EQ(doubled[0], 0);
    EXPECT_EQ(doubled[1], 0);
    EXPECT_EQ(doubled[2], 5) << "halfway between the first two frames";
    EXPECT_EQ(doubled[3], 5);
    EXPECT_EQ(doubled[200 * 2], 1000);
    EXPECT_TRUE(resample_stereo(mono, 48000, 0).empty()) << "pitch 0 makes nothing";
}

TEST(Resampler, StereoKeepsItsSidesAndALoopPicksUpWhereItWas) {
    std::vector<int16_t> lr;
    for (int i = 0; i < 100; ++i) {
        lr.push_back(static_cast<int16_t>(i));
        lr.push_back(static_cast<int16_t>(-i));
    }
    PcmView stereo{lr.data(), 100, 2, 100};
    auto rest = resample_stereo(stereo, 100, 1, 60);
    ASSERT_EQ(rest.size(), 40u * 2);
    EXPECT_EQ(rest[0], 60);
    EXPECT_EQ(rest[1], -60);
    auto wrapped = resample_stereo(stereo, 100, 1, 60, true);
    ASSERT_EQ(wrapped.size(), 100u * 2);
    EXPECT_EQ(wrapped[40 * 2], 0) << "round to the start";
    EXPECT_EQ(wrapped[99 * 2], 59);
}

struct MixerTest : ::testing::Test {
    std::unique_ptr<frontend::MixerAudioBackend> mixer;
    AudioClipPtr tone;
    void SetUp() override {
        Log::set_echo(false);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        mixer = frontend::MixerAudioBackend::open(why);
        ASSERT_NE(mixer, nullptr) << why;
        std::vector<float> s(22050 * 3);  // three seconds: long enough to still be playing
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = (i / 50 % 2) ? 0.3f : -0.3f;
        tone = AudioClip::from_float("tone", s, 22050, 1);
        mixer->set_listener(true);
    }
    void TearDown() override {
        mixer.reset();
        Log::set_echo(true);
    }
};

TEST_F(MixerTest, PlaysAndStopsEachSourceOnItsOwn) {
    EXPECT_FALSE(mixer->playing(1));
    mixer->play(1, *tone, 1, 1, false);
    mixer->play(2, *tone, 1.5f, 0.5f, true);
    EXPECT_TRUE(mixer->playing(1));
    EXPECT_TRUE(mixer->playing(2));
    mixer->stop(1);
    EXPECT_FALSE(mixer->playing(1));
    EXPECT_TRUE(mixer->playing(2)) << "the other source plays on";
    mixer->set_pitch(2, 0.75f);
    mixer->set_volume(2, 0.2f);
    EXPECT_TRUE(mixer->playing(2)) << "a pitch change carries on from where it was";
    mixer->set_pitch(2, 0);
    EXPECT_TRUE(mixer->playing(2)) << "pitch 0 holds the voice";
    mixer->set_pitch(2, 1);
    EXPECT_TRUE(mixer->playing(2));
    mixer->stop(2);
    EXPECT_FALSE(mixer->playing(2));
}

TEST_F(MixerTest, OneShotsRunBesideTheVoiceAndStopWithIt) {
    mixer->play(3, *tone, 1, 1, false);
    mixer->play_one_shot(3, *tone, 1, 1);
    mixer->play(3, *tone, 1, 1, false);  // restarts the voice, keeps the one-shot
    mixer->stop(4);                      // someone else's stop
    EXPECT_TRUE(mixer->playing(3));
    mixer->stop(3);
    EXPECT_FALSE(mixer->playing(3));
    // More voices than the first channels: the mixer makes room.
    for (AudioSourceId id = 10; id < 60; ++id) mixer->play(id, *tone, 1, 1, true);
    for (AudioSourceId id = 10; id < 60; ++id) EXPECT_TRUE(mixer->playing(id)) << id;
    EXPECT_GE(mixer->channel_count(), 50);
}

TEST_F(MixerTest, SuspendedNothingIsMixedAndEveryVoiceHoldsItsPlace) {
    mixer->play(1, *tone, 1, 1, true);
    mixer->play_one_shot(2, *tone, 1, 1);
    mixer->play(3, *tone, 0, 1, false);  // held by its pitch
    EXPECT_EQ(mixer->audible_channels(), 2);
    mixer->set_suspended(true);
    EXPECT_EQ(mixer->audible_channels(), 0);
    mixer->play(4, *tone, 1, 1, false);  // started while away: waits too
    mixer->set_pitch(1, 0.5f);           // a restarted voice stays quiet
    mixer->set_pitch(3, 1);              // a held voice let go stays quiet
    EXPECT_EQ(mixer->audible_channels(), 0);
    for (AudioSourceId id : {1, 2, 3, 4}) EXPECT_TRUE(mixer->playing(id)) << id << " is kept for the return";
    mixer->set_suspended(false);
    EXPECT_EQ(mixer->audible_channels(), 4);
    mixer->set_pitch(3, 0);
    mixer->set_suspended(true);
    mixer->set_suspended(false);
    EXPECT_EQ(mixer->audible_channels(), 3) << "a voice held by its pitch stays held after the return";
}

}  // namespace
}  // namespace bt::test
