// The device backend on SDL's dummy audio driver (no sound card needed): the device pulls the
// mix on its own thread while the game starts and stops voices.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "frontend/audio/mixer_audio_backend.h"

namespace bt::test {
namespace {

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
    // Waits (a bounded while) for the device to have mixed `seconds` more.
    bool mixes(double seconds) {
        const double until = mixer->mixed_seconds() + seconds;
        for (int i = 0; i < 400 && mixer->mixed_seconds() < until; ++i) SDL_Delay(5);
        return mixer->mixed_seconds() >= until;
    }
};

TEST_F(MixerTest, PlaysAndStopsEachSourceOnItsOwn) {
    EXPECT_FALSE(mixer->playing(1));
    mixer->play(1, tone, 1, 1, false, {});
    mixer->play(2, tone, 1.5f, 0.5f, true, {});
    EXPECT_TRUE(mixer->playing(1));
    EXPECT_TRUE(mixer->playing(2));
    mixer->stop(1);
    ASSERT_TRUE(mixes(0.05));
    EXPECT_FALSE(mixer->playing(1)) << "faded out and gone";
    EXPECT_TRUE(mixer->playing(2)) << "the other source plays on";
    mixer->set_pitch(2, 0);
    ASSERT_TRUE(mixes(0.05));
    EXPECT_TRUE(mixer->playing(2)) << "pitch 0 holds the voice";
    EXPECT_GT(mixer->heard("tone"), 0u);
}

TEST_F(MixerTest, TheDeviceMixesWhatItPlaysAndWritesItToAFile) {
    const auto file = std::filesystem::path(::testing::TempDir()) / "device_mix.wav";
    std::string why;
    ASSERT_TRUE(mixer->write_to(file.string(), why)) << why;
    for (AudioSourceId id = 10; id < 30; ++id) mixer->play(id, tone, 1, 1, true, {});
    ASSERT_TRUE(mixes(0.2));
    EXPECT_GT(mixer->peak_over(0.1), 0.5f) << "twenty voices are loud";
    EXPECT_LE(mixer->peak_over(10), 1.0f) << "and never pass full scale";
    mixer.reset();  // closes the file
    EXPECT_GT(std::filesystem::file_size(file), 44u + 4u * 48000u / 10u);
}

TEST_F(MixerTest, SuspendedNothingIsMixedAndEveryVoiceHoldsItsPlace) {
    mixer->play(1, tone, 1, 1, true, {});
    ASSERT_TRUE(mixes(0.02));
    mixer->set_suspended(true);
    SDL_Delay(30);  // a callback under way when it paused may still finish
    const double held = mixer->mixed_seconds();
    mixer->play(4, tone, 1, 1, false, {});  // started while away: waits too
    SDL_Delay(60);
    EXPECT_EQ(mixer->mixed_seconds(), held) << "nothing is mixed while away";
    EXPECT_TRUE(mixer->playing(1));
    EXPECT_TRUE(mixer->playing(4));
    mixer->set_suspended(false);
    EXPECT_TRUE(mixes(0.02));
}

}  // namespace
}  // namespace bt::test
