// NullAudioBackend: makes no sound and writes down every play and stop, in order, with the
// clip's name and the real time it happened, so tests and scenario scripts can check what
// the game would have played. Plays that happen while no listener is on are marked muted.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace bt {

struct AudioEvent {
    enum class Kind { Play, OneShot, Stop };
    Kind kind = Kind::Play;
    AudioSourceId source = 0;
    std::string clip;       // Stop: the clip the source's voice last played ("" if none)
    double time = 0;        // the engine's real time, 0 without an engine
    float pitch = 1;
    float volume = 1;
    bool loop = false;
    bool muted = false;     // no listener was on when it started
};

class NullAudioBackend : public AudioBackend {
public:
    void play(AudioSourceId source, const AudioClip& clip, float pitch, float volume, bool loop) override;
    void play_one_shot(AudioSourceId source, const AudioClip& clip, float pitch, float volume) override;
    void stop(AudioSourceId source) override;
    void set_volume(AudioSourceId source, float volume) override;
    void set_pitch(AudioSourceId source, float pitch) override;
    void set_listener(bool on) override { listener_on_ = on; }
    void set_master_volume(float volume) override { master_volume_ = volume; }
    void set_suspended(bool suspended) override { suspended_ = suspended; }

    const std::vector<AudioEvent>& plays() const { return events_; }  // plays, one-shots and stops
    void clear() { events_.clear(); }
    bool listener_on() const { return listener_on_; }
    bool suspended() const { return suspended_; }
    float master_volume() const { return master_volume_; }
    float volume_of(AudioSourceId source) const;  // the last volume sent for the source's voice
    float pitch_of(AudioSourceId source) const;

private:
    struct Voice {
        std::string clip;
        float pitch = 1;
        float volume = 1;
    };
    AudioEvent& record(AudioEvent::Kind kind, AudioSourceId source, std::string clip);

    std::vector<AudioEvent> events_;
    std::map<AudioSourceId, Voice> voices_;
    bool listener_on_ = false;
    bool suspended_ = false;
    float master_volume_ = 1;
};

}  // namespace bt
