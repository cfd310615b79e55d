// Mixer: the game's sound, made in software the same way on every platform and headless. Each
// source has one voice plus any number of one-shots; voices are read from their clips at
// their pitch (linear interpolation, so pitch changes speed and tone together) and summed
// into a music bus and an effects bus. The music ducks under the effects (Ducker), the buses
// take the player's volumes, the master volume and the listener's gain follow, and a Limiter
// keeps the sum within full scale. Output is interleaved stereo.
//
// No cuts: every gain change ramps. A music voice that loops fades in when it starts and every
// music voice fades out when it stops or is replaced; effects get a few milliseconds either
// way, enough to keep a stop from clicking. Not thread-safe: a device's callback and the game
// must share it under a lock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/ducker.h"
#include "engine/audio/limiter.h"
#include "engine/audio/mix_meter.h"
#include "engine/audio/voice_mix.h"

namespace bt {

class Mixer {
public:
    static constexpr float kMusicFadeIn = 0.3f;   // seconds
    static constexpr float kMusicFadeOut = 0.4f;
    static constexpr float kDeclick = 0.005f;
    static constexpr float kHeard = 0.001f;       // -60 dB: quieter than this is not heard

    explicit Mixer(int rate = 48000);

    void play(AudioSourceId source, const AudioClipPtr& clip, float pitch, float volume, bool loop, const VoiceMix& mix);
    void play_one_shot(AudioSourceId source, const AudioClipPtr& clip, float pitch, float volume, const VoiceMix& mix);
    void stop(AudioSourceId source);  // fades out the voice and its one-shots
    void set_volume(AudioSourceId source, float volume);
    void set_pitch(AudioSourceId source, float pitch);
    void place(AudioSourceId source, float pan, float gain);  // the voice's place, for a moving source
    void set_listener(bool on);
    void set_master_volume(float volume);
    void set_bus_volume(AudioBus bus, float volume);

    // Mixes the next `frames` frames into `stereo` (2 * frames floats), each within the
    // limiter's ceiling.
    void render(float* stereo, std::size_t frames);

    int rate() const { return rate_; }
    bool playing(AudioSourceId source) const;  // its voice or one of its one-shots, fades included
    std::size_t voices() const { return voices_.size(); }
    const MixMeter& meter() const { return meter_; }
    // Voices of the clip that were heard (mixed above kHeard after every gain) since the start.
    std::size_t heard(const std::string& clip) const;
    float duck_gain() const { return ducker_.gain(); }

private:
    struct Voice {
        AudioClipPtr clip;
        AudioSourceId source = 0;
        bool main = false;     // the source's voice, not a one-shot
        bool loop = false;
        VoiceMix mix;
        double position = 0;   // clip frames
        double step = 1;       // clip frames per output frame
        float volume = 1;
        float fade = 1;        // 0..1, heading for fade_to
        float fade_to = 1;
        float fade_rate = 1;   // per output frame
        float gain_l = 0, gain_r = 0;  // what the last block ended on
        bool started = false;
        bool heard = false;
        bool done = false;
    };
    struct Smoothed {
        float now = 1, target = 1;
        float next(int frames, float seconds, int rate);  // the value at the block's end
    };

    void start(Voice v, float pitch, float fade_in);
    void fade_out(Voice& v);
    void set_step(Voice& v, float pitch) const;
    // Adds the voice's next `frames` frames into `bus`, gains ramping from the last block's.
    void mix_voice(Voice& v, float* bus, int frames, float audible_scale);
    void target_gains(const Voice& v, float& l, float& r) const;

    int rate_;
    std::vector<Voice> voices_;
    std::map<std::string, std::size_t, std::less<>> heard_;
    std::array<Smoothed, 2> bus_;  // by AudioBus
    Smoothed master_;
    Smoothed listener_;
    Ducker ducker_;
    Limiter limiter_;
    MixMeter meter_;
    std::vector<float> music_, effects_;
    bool rendered_ = false;  // until the first block, gains are set, not ramped
};

}  // namespace bt
