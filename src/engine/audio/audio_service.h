// AudioService: owns the audio backend (the recording backend unless the front end gives a
// device's), the by-name list of clips, the listener state, the sound settings' gains (sound
// on or off, the music and effects buses' volumes) and where a world sound sits in the mix.
//
// The listener only mutes: sources play, and stop being "playing" when their clip has run its
// course, whether or not an AudioListener is on. The backend is told "listener on" while at
// least one AudioListener is live, "off" otherwise; the null backend marks plays made while it
// is off as muted.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/voice_mix.h"
#include "engine/core/ref.h"
#include "engine/core/service.h"

namespace bt {

class AudioListener;
class NullAudioBackend;

class AudioService : public Service {
public:
    AudioService();  // with a NullAudioBackend
    explicit AudioService(std::unique_ptr<AudioBackend> backend);

    AudioBackend& backend() { return *backend_; }
    NullAudioBackend* null_backend() { return null_; }  // null unless the null backend is in use

    // Clips by name: a later clip of the same name replaces the earlier one.
    void add_clip(AudioClipPtr clip);
    AudioClipPtr clip(std::string_view name) const;  // null when there is none

    bool listener_on() const { return listener_on_; }
    float master_volume() const { return master_volume_; }
    void set_master_volume(float volume);  // clamped to 0..1
    // Off silences everything (fading), on brings the volumes back; voices play on either way.
    bool sound_on() const { return sound_on_; }
    void set_sound_on(bool on);
    float bus_volume(AudioBus bus) const { return bus_volume_[static_cast<std::size_t>(bus)]; }
    void set_bus_volume(AudioBus bus, float volume);  // clamped to 0..1

    // Where a sound on `bus` made at `position` sits: panned by its side of the ears (the main
    // camera, else the first live listener) and quieter with distance. Without ears, centred.
    VoiceMix place(AudioBus bus, const glm::vec3& position) const;
    // The gain a world sound keeps at `distance` metres: full up to kNear, then falling as
    // kNear / distance, and fading to nothing between kFar and kSilent.
    static constexpr float kNear = 4, kFar = 40, kSilent = 60;
    static float distance_gain(float distance);

    // While the player is away: no sound at all, every voice held (see AudioBackend).
    bool suspended() const { return suspended_; }
    void set_suspended(bool suspended);

    // AudioListener calls these from its enable and disable.
    void listener_enabled(AudioListener& listener);
    void listener_disabled(AudioListener& listener);

    void begin_frame() override;

private:
    void refresh_listener();
    void send_master();

    std::unique_ptr<AudioBackend> backend_;
    NullAudioBackend* null_ = nullptr;
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    std::vector<Ref<AudioListener>> listeners_;
    bool listener_on_ = false;
    float master_volume_ = 1;
    bool suspended_ = false;
    bool sound_on_ = true;
    float bus_volume_[2] = {1, 1};
};

}  // namespace bt
