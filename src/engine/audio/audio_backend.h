// AudioBackend: what the audio service asks of whatever makes the sound (the recording null
// backend headless and in tests, a mixer in the windowed build). Each source has one voice,
// addressed by its id, plus any number of one-shot voices that run to their own end.
#pragma once

#include <cstdint>

namespace bt {

class AudioClip;
using AudioSourceId = uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `clip` on the source's voice from its start, cutting whatever that voice played.
    virtual void play(AudioSourceId source, const AudioClip& clip, float pitch, float volume, bool loop) = 0;
    // An extra voice for the source; a later play() does not cut it, stop() does.
    virtual void play_one_shot(AudioSourceId source, const AudioClip& clip, float pitch, float volume) = 0;
    virtual void stop(AudioSourceId source) = 0;  // the voice and its one-shots
    virtual void set_volume(AudioSourceId source, float volume) = 0;
    virtual void set_pitch(AudioSourceId source, float pitch) = 0;
    // Off: voices go on playing (and ending) silently; on: they are heard again.
    virtual void set_listener(bool on) = 0;
    virtual void set_master_volume(float volume) = 0;
    // Suspended (the player has put the game away): nothing is heard and every voice holds
    // where it is, new ones too; resumed, they all go on from there.
    virtual void set_suspended(bool suspended) = 0;
};

}  // namespace bt
