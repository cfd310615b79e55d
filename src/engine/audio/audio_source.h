// AudioSource: one voice on a game object that plays a clip, plus fire-and-forget one-shots.
//
// Playing follows real time, as a phone's mixer does: a source that is not looping stops
// "playing" once length / |pitch| seconds of real time have passed since play() (a pitch
// change part-way rescales what is left; pitch 0 holds it), whatever the time scale. play()
// restarts from the start; with no clip it stops and plays nothing. A disabled or hidden
// source cannot play (logged) and stops when it is disabled. play_on_awake plays the clip each
// time it is enabled. The clip field takes effect at the next play(). is_playing() also counts
// one-shots still running. Needs an AudioService; without one it logs once and stays silent.
// A spatial source is a world sound: panned and faded by where it is from the ears when each
// voice starts (play_one_shot_at places one anywhere, for a source that plays for many objects).
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/voice_mix.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace bt {

class AudioService;

class AudioSource : public Component {
    BT_COMPONENT(AudioSource, Component)
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);  // settings only; the copy is silent

    AudioClipPtr clip;
    bool loop = false;
    bool play_on_awake = true;
    AudioBus bus = AudioBus::Effects;  // music sources say so; read at play()
    bool spatial = false;              // a world sound; read at play()

    void play();
    void stop();
    void play_one_shot(const AudioClipPtr& one_shot, float volume_scale = 1);
    // A one-shot heard as if made at `position`, whether or not the source is spatial.
    void play_one_shot_at(const AudioClipPtr& one_shot, const glm::vec3& position, float volume_scale = 1);
    bool is_playing() const;
    double time() const;  // seconds into the clip at pitch 1 (0 when not playing)

    float pitch() const { return pitch_; }
    void set_pitch(float pitch);    // NaN and infinities refused
    float volume() const { return volume_; }
    void set_volume(float volume);  // clamped to 0..1

    // By name through the audio service's clip list ("" clears it); for content and scripts.
    std::string clip_name() const { return clip ? clip->name() : std::string(); }
    void set_clip_name(std::string name);

    AudioSourceId id() const;

protected:
    void on_enable() override;
    void on_disable() override;

private:
    AudioService* audio();
    bool ready_to_play(const char* what);
    double now() const;
    VoiceMix mix() const;
    void start_one_shot(const AudioClipPtr& one_shot, float volume_scale, const VoiceMix& mix);

    float pitch_ = 1;
    float volume_ = 1;
    bool warned_ = false;
    // The voice: playing since base_real_ (real time) from base_position_ (clip seconds).
    bool playing_ = false;
    double length_ = 0;
    double base_position_ = 0;
    double base_real_ = 0;
    double one_shots_until_ = -1;  // real time the last one-shot ends
};

}  // namespace bt
