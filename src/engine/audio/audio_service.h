// AudioService: owns the audio backend (the recording null backend unless the front end gives
// a mixer), the by-name list of clips, and the listener state.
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

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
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
    // While the player is away: no sound at all, every voice held (see AudioBackend).
    bool suspended() const { return suspended_; }
    void set_suspended(bool suspended);

    // AudioListener calls these from its enable and disable.
    void listener_enabled(AudioListener& listener);
    void listener_disabled(AudioListener& listener);

    void begin_frame() override;

private:
    void refresh_listener();

    std::unique_ptr<AudioBackend> backend_;
    NullAudioBackend* null_ = nullptr;
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    std::vector<Ref<AudioListener>> listeners_;
    bool listener_on_ = false;
    float master_volume_ = 1;
    bool suspended_ = false;
};

}  // namespace bt
