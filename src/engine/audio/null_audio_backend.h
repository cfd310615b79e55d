// NullAudioBackend: the recording backend. It opens no device: it writes down every play and
// stop, in order, with the clip's name and the real time it happened, so tests and scenario
// scripts can check what the game would have played, and it mixes what it is given through
// the Mixer into memory, clocked by the engine's real time (advance()), so they can check what
// was heard and how loud the mix ran. Plays that happen while no listener is on are marked
// muted. A device backend derives from it and has its device pull the mix instead.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/mixer.h"

namespace bt {

class WavWriter;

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
    VoiceMix mix;
};

class NullAudioBackend : public AudioBackend {
public:
    static constexpr int kRate = 48000;

    NullAudioBackend();
    ~NullAudioBackend() override;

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
    void advance(double real_time) override;

    const std::vector<AudioEvent>& plays() const { return events_; }  // plays, one-shots and stops
    void clear() { events_.clear(); }
    // Off: plays and stops are no longer written down (a long windowed session); on by default.
    void set_recording(bool on) { recording_ = on; }
    bool listener_on() const { return listener_on_; }
    bool suspended() const { return suspended_; }
    float master_volume() const { return master_volume_; }
    float bus_volume(AudioBus bus) const { return bus_volume_[static_cast<std::size_t>(bus)]; }
    float volume_of(AudioSourceId source) const;  // the last volume sent for the source's voice
    float pitch_of(AudioSourceId source) const;

    // The mix so far: seconds mixed, its peak over the last `seconds`, and the voices of a clip
    // heard above the mixer's threshold.
    virtual double mixed_seconds() const;
    virtual float peak_over(double seconds) const;
    virtual double rms() const;
    virtual std::size_t heard(const std::string& clip) const;
    // Writes the mix to a .wav file from now on; false with `error` when it cannot be made.
    virtual bool write_to(const std::string& file, std::string& error);

protected:
    // Mixes `frames` frames into `stereo`, passing them to the .wav file too.
    void render(float* stereo, std::size_t frames);
    Mixer& mixer() { return mixer_; }
    const Mixer& mixer() const { return mixer_; }
    void set_clock(bool engine_clocked) { engine_clocked_ = engine_clocked; }

private:
    struct Voice {
        std::string clip;
        float pitch = 1;
        float volume = 1;
    };
    AudioEvent* record(AudioEvent::Kind kind, AudioSourceId source, std::string clip);

    Mixer mixer_{kRate};
    std::unique_ptr<WavWriter> wav_;
    std::vector<float> buffer_;
    bool engine_clocked_ = true;
    double mixed_until_ = -1;  // the real time the mix has reached (-1: not started)
    double frame_debt_ = 0;    // a part frame carried to the next advance
    std::vector<AudioEvent> events_;
    std::map<AudioSourceId, Voice> voices_;
    bool recording_ = true;
    bool listener_on_ = false;
    bool suspended_ = false;
    float master_volume_ = 1;
    float bus_volume_[2] = {1, 1};
};

}  // namespace bt
