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
