/*
 * Checks the game's sound service by loading a scene that holds it and reading back the events a
 * silent audio backend records. Calls go in through static functions or the shared instance, reach
 * the child audio sources for music and effects, and come out as play, one-shot and stop events in
 * order. The instance is static and outlives each test's engine, so it must be reset before the
 * scene is loaded.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/SoundManager_Script.h"
#include "game/shipped_sounds.h"
#include "scenes/prefabs/sound_manager_prefab.h"

using bt::AudioEvent;

namespace {

struct SoundManagerTest : ::testing::Test {
    bt::Engine engine;
    bt::NullAudioBackend* audio = nullptr;
    GameSounds sounds = shipped_sounds();
    void SetUp() override {
        bt::Log::set_echo(false);
        audio = engine.add_service<bt::AudioService>().null_backend();
        SoundManager_Script::_instance.reset();
        engine.register_scene(0, "Menu", [this](bt::Scene& s) { build_sound_manager(s, sounds); });
        engine.load_scene_now(0);
    }
    void TearDown() override { bt::Log::set_echo(true); }
    // "Play clip" / "Stop clip" in order.
    std::vector<std::string> history() const {
        std::vector<std::string> out;
        // Only Stop is told apart; one-shots and looping starts both read as play.
        for (const AudioEvent& e : audio->plays())
            out.push_back(std::string(e.kind == AudioEvent::Kind::Stop ? "stop " : "play ") + e.clip);
        return out;
    }
};

TEST_F(SoundManagerTest, ChannelsDoNotCutEachOtherAndClicksRestart) {
    auto& sm = *SoundManager_Script::_instance;
    sm.playMusic_Sound(sm.mmSound);
    SoundManager_Script::click();
    SoundManager_Script::click();
    sm.play_hit_sound();
    // The exact list shows there is no stop between the two clicks, and none for the music when a
    // click or a hit is played.
    EXPECT_EQ(history(), (std::vector<std::string>{"play menu", "play click", "play click", "play hit"}));
    auto* music = sm.game_object().child(SoundManager_Script::kMusic)->get_component<bt::AudioSource>();
    EXPECT_TRUE(music->is_playing());
    engine.run_frames(600);
    EXPECT_TRUE(music->is_playing()) << "the music channel loops";
}

TEST_F(SoundManagerTest, ResumeRestartsMusicSecondServiceLeaves) {
    auto* first = SoundManager_Script::_instance.get();
    first->playMusic_Sound(first->gpSound);
    first->gp_Sound_Stop();
    first->gp_Sound_Resume();
    EXPECT_EQ(history().back(), "play town");
    engine.load_scene_now(0);  // a second visit to the menu makes a second service
    engine.step(0);
    EXPECT_EQ(SoundManager_Script::_instance.get(), first);
    EXPECT_EQ(engine.find_components(SoundManager_Script::static_type(), true).size(), 1u);
}

}  // namespace

namespace {

// Each play of an event's effect strays a little in pitch and level, within the effect's
// spreads, so no two in a row sound the same; the music plays on its own bus.
TEST_F(SoundManagerTest, EffectsWanderInPitchAndLevelWithinTheirSpreads) {
    const SoundEffect& step = SoundManager_Script::effect("step");
    ASSERT_TRUE(step.clip);
    // With a spread of 0 the pitch could not vary and the comparison of neighbours below would
    // fail for the wrong reason.
    ASSERT_GT(step.pitch_spread, 0.0f);
    for (int i = 0; i < 8; ++i) SoundManager_Script::play_effect("step");
    std::vector<AudioEvent> steps;
    for (const AudioEvent& e : audio->plays())
        if (e.clip == "step") steps.push_back(e);
    ASSERT_EQ(steps.size(), 8u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].kind, AudioEvent::Kind::OneShot);
        // The pitch may stray both ways, the level only downwards from 1: spreads of 0.1 would
        // allow pitches of 0.9 to 1.1 and levels of 0.9 to 1. The small margin absorbs float
        // rounding.
        EXPECT_LE(std::abs(steps[i].pitch - 1), step.pitch_spread + 1e-6f) << i;
        EXPECT_LE(steps[i].volume, 1.0f) << i;
        EXPECT_GE(steps[i].volume, 1 - step.level_spread - 1e-6f) << i;
        if (i > 0) {
            // Only neighbours are compared; a pitch may return later in the run.
            EXPECT_NE(steps[i].pitch, steps[i - 1].pitch) << i;
        }
    }
    auto& sm = *SoundManager_Script::_instance;
    auto* music = sm.game_object().child(SoundManager_Script::kMusic)->get_component<bt::AudioSource>();
    EXPECT_EQ(music->bus, bt::AudioBus::Music);
    EXPECT_EQ(sm.game_object().child(SoundManager_Script::kEffects)->get_component<bt::AudioSource>()->bus,
              bt::AudioBus::Effects);
}

TEST_F(SoundManagerTest, AnUnknownEffectIsSilentAndWithoutTheServiceNothingPlays) {
    const std::size_t before = audio->plays().size();
    SoundManager_Script::play_effect("kazoo");
    EXPECT_FALSE(SoundManager_Script::effect("kazoo").clip);
    // Dropping the handle leaves the component in the scene, yet the static calls must now play
    // nothing and return an effect without a clip.
    SoundManager_Script::_instance.reset();
    SoundManager_Script::play_effect("coin");
    EXPECT_FALSE(SoundManager_Script::effect("coin").clip);
    EXPECT_EQ(audio->plays().size(), before);
}

}  // namespace
