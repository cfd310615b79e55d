// AudioBackend: what the audio service asks of whatever makes the sound (the recording backend
// headless and in tests, which mixes into memory; a device's in the windowed build). Each
// source has one voice, addressed by its id, plus any number of one-shot voices that run to
// their own end. Both kinds of backend mix through the same Mixer.
#pragma once

#include <cstdint>

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/voice_mix.h"

namespace bt {

using AudioSourceId = uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `clip` on the source's voice from its start; whatever that voice played fades out.
    virtual void play(AudioSourceId source, const AudioClipPtr& clip, float pitch, float volume, bool loop,
                      const VoiceMix& mix) = 0;
    // An extra voice for the source; a later play() does not cut it, stop() does.
    virtual void play_one_shot(AudioSourceId source, const AudioClipPtr& clip, float pitch, float volume,
                               const VoiceMix& mix) = 0;
    virtual void stop(AudioSourceId source) = 0;  // the voice and its one-shots
    virtual void set_volume(AudioSourceId source, float volume) = 0;
    virtual void set_pitch(AudioSourceId source, float pitch) = 0;
    virtual void place(AudioSourceId source, float pan, float gain) = 0;  // a world sound moved
    // Off: voices go on playing (and ending) silently; on: they are heard again.
    virtual void set_listener(bool on) = 0;
    virtual void set_master_volume(float volume) = 0;
    virtual void set_bus_volume(AudioBus bus, float volume) = 0;
    // Suspended (the player has put the game away): nothing is heard and every voice holds
    // where it is, new ones too; resumed, they all go on from there.
    virtual void set_suspended(bool suspended) = 0;
    // Each frame with the engine's real time: a backend with no device mixes up to it.
    virtual void advance(double real_time) { (void)real_time; }
};

}  // namespace bt
