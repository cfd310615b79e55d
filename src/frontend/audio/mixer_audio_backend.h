// MixerAudioBackend: the windowed game's sound, over SDL2_mixer. Each source's voice gets a
// mixer channel of its own while it plays, and each one-shot another; the channel count grows
// when all are busy. Clips are resampled to the device's rate and stereo, at the voice's pitch
// (so pitch changes speed and tone together, as on a phone); a pitch change part-way picks up
// from where the voice has got to. Looping voices loop in the mixer. A pitch of 0 holds the
// voice. Volume per channel is the source's volume times the master volume, and 0 while no
// listener is on (voices go on, silently). Suspended, every channel is paused and silent, and
// the voices' clock stands still, so a pitch change after the return picks up where they stood.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace bt::frontend {

class MixerAudioBackend : public AudioBackend {
public:
    // The device opened, or null with `error` set (no sound card, no driver).
    static std::unique_ptr<MixerAudioBackend> open(std::string& error);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    void play(AudioSourceId source, const AudioClip& clip, float pitch, float volume, bool loop) override;
    void play_one_shot(AudioSourceId source, const AudioClip& clip, float pitch, float volume) override;
    void stop(AudioSourceId source) override;
    void set_volume(AudioSourceId source, float volume) override;
    void set_pitch(AudioSourceId source, float pitch) override;
    void set_listener(bool on) override;
    void set_master_volume(float volume) override;
    void set_suspended(bool suspended) override;

    bool playing(AudioSourceId source) const;  // its voice or any of its one-shots
    int device_rate() const { return rate_; }
    int channel_count() const { return static_cast<int>(channels_.size()); }
    bool suspended() const { return suspended_; }
    // Channels the mixer is mixing now (playing and not paused).
    int audible_channels() const;

private:
    MixerAudioBackend() = default;

    struct Channel {
        AudioSourceId source = 0;
        bool voice = false;                 // the source's voice, not a one-shot
        std::vector<int16_t> pcm;           // what the chunk plays (the chunk does not own it)
        Mix_Chunk* chunk = nullptr;
        float volume = 1;
    };
    struct Voice {
        int channel = -1;
        std::vector<int16_t> clip;          // the clip as given, to resample again on a pitch change
        int clip_rate = 0;
        int clip_channels = 1;
        float pitch = 1;
        bool loop = false;
        bool held = false;                  // pitch 0
        double start_frame = 0;             // clip frame the current chunk starts at
        uint64_t started_ms = 0;
    };

    int free_channel();
    void start(int channel, std::vector<int16_t> pcm, bool loop);
    void release(Channel& c);
    void apply_volume(int channel);
    double position(const Voice& v) const;  // clip frames played so far
    void restart_voice(Voice& v);
    bool voice_live(AudioSourceId source, const Voice& v) const;
    uint64_t clock_ms() const;  // the voices' clock: real ms, less the time spent suspended
    bool held_voice(int channel) const;

    int rate_ = 48000;
    std::vector<Channel> channels_;
    std::map<AudioSourceId, Voice> voices_;
    bool listener_on_ = false;
    float master_ = 1;
    bool opened_ = false;
    bool suspended_ = false;
    uint64_t suspended_at_ = 0;
    uint64_t away_ms_ = 0;
};

}  // namespace bt::frontend
