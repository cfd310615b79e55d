// The game's audio service: music, click, end jingle and hit, each on its own channel (a child
// object with an audio source) so one never cuts another. Created in the menu scene and kept
// for the whole process; everything reaches it through `_instance`.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/core/GameSounds.h"

namespace bt {
class AudioSource;
}

class SoundManager_Script : public bt::Component {
    BT_COMPONENT(SoundManager_Script, bt::Component)
public:
    static inline bt::Ref<SoundManager_Script> _instance;

    // Channels by child position.
    static constexpr int kMusic = 0, kClick = 2, kJingle = 3, kHit = 5;
    // The event effects that belong to no object in the world (coins, rings, tasks, quests).
    static constexpr int kEffects = 6;

    bt::AudioClipPtr mmSound;        // menu music
    bt::AudioClipPtr gpSound;        // game music
    bt::AudioClipPtr buttonClick;
    bt::AudioClipPtr levelFail;
    bt::AudioClipPtr levelComplete;
    bt::AudioClipPtr hit_sound;
    bt::AudioClipPtr farmSound;      // the quest scene's music
    std::shared_ptr<const GameSounds> sounds;  // every effect by name

    void playMusic_Sound(const bt::AudioClipPtr& temp);
    void gp_Sound_Stop();
    void gp_Sound_Resume();
    void buttonClickSound();
    void levelFail_Or_CompleteSound(const bt::AudioClipPtr& temp);
    void Stop_levelFail_Or_CompleteSound();
    void play_hit_sound();

    // The audio listener on the service's object, which the game scenes switch on and off.
    void set_listener(bool on);

    // "Click" as every menu and panel button does it: only while the service exists.
    static void click();

    // The effect of that name, silent while there is no service.
    static const SoundEffect& effect(const std::string& name);
    // Plays it over the effects channel, at a fresh pitch and level; nothing without the service.
    static void play_effect(const std::string& name);

protected:
    void awake() override;

private:
    bt::AudioSource* channel(int position) const;
};
