// MixerAudioBackend: the windowed game's sound on an SDL audio device (the browser's audio on
// the web). It is the recording backend (the same Mixer, the same record of plays, so a
// scripted window run can check what it played) with the device pulling the mix in its own
// callback instead of the engine's clock pushing it; every call takes the device's lock.
// Suspended, the device is paused, so every voice holds where it is.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/null_audio_backend.h"

namespace bt::frontend {

class MixerAudioBackend : public NullAudioBackend {
public:
    // The device opened, or null with `error` set (no sound card, no driver).
    static std::unique_ptr<MixerAudioBackend> open(std::string& error);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    void play(AudioSourceId source, const AudioClipPtr& clip, float pitch, float volume, bool loop,
              const VoiceMix& mix) override;
    void play_one_shot(AudioSourceId source, const AudioClipPtr& clip, float pitch, float volume,
                       const VoiceMix& mix) override;
    void stop(AudioSourceId source) override;
    void set_volume(AudioSourceId source, float volume) override;
    void set_pitch(AudioSourceId source, float pitch) override;
    void place(AudioSourceId source, float pan, float gain) override;
    void set_listener(bool on) override;
    void set_master_volume(float volume) override;
    void set_bus_volume(AudioBus bus, float volume) override;
    void set_suspended(bool suspended) override;

    double mixed_seconds() const override;
    float peak_over(double seconds) const override;
    double rms() const override;
    std::size_t heard(const std::string& clip) const override;
    bool write_to(const std::string& file, std::string& error) override;

    bool playing(AudioSourceId source) const;  // its voice or any of its one-shots, fades included
    std::size_t voices() const;
    int device_rate() const { return kRate; }
    bool suspended() const { return suspended_; }

private:
    MixerAudioBackend() = default;
    static void fill(void* self, uint8_t* stream, int bytes);

    class Lock;
    uint32_t device_ = 0;
    bool suspended_ = false;
    std::unique_ptr<float[]> scratch_;
    std::size_t scratch_frames_ = 0;
};

}  // namespace bt::frontend
