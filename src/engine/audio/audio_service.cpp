#include "engine/audio/audio_service.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"

namespace bt {

AudioService::AudioService() : AudioService(std::make_unique<NullAudioBackend>()) {}

AudioService::AudioService(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) {
        log("Audio: no backend given; recording plays instead");
        backend_ = std::make_unique<NullAudioBackend>();
    }
    null_ = dynamic_cast<NullAudioBackend*>(backend_.get());
    backend_->set_listener(false);
    backend_->set_master_volume(master_volume_);
}

void AudioService::add_clip(AudioClipPtr clip) {
    if (!clip) {
        log("Audio: an empty clip cannot be added to the clip list");
        return;
    }
    std::string name = clip->name();
    clips_[std::move(name)] = std::move(clip);
}

AudioClipPtr AudioService::clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

void AudioService::set_master_volume(float volume) {
    if (std::isnan(volume)) {
        log("Audio: refused master volume NaN; keeping ", master_volume_);
        return;
    }
    master_volume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->set_master_volume(master_volume_);
}

void AudioService::set_suspended(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    backend_->set_suspended(suspended);
}

void AudioService::listener_enabled(AudioListener& listener) {
    Ref<AudioListener> ref(&listener);
    if (std::find(listeners_.begin(), listeners_.end(), ref) == listeners_.end()) listeners_.push_back(ref);
    refresh_listener();
}

void AudioService::listener_disabled(AudioListener& listener) {
    Ref<AudioListener> ref(&listener);
    std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return !r || r == ref; });
    refresh_listener();
}

// A listener destroyed without passing through its disable (engine teardown) must not keep
// the sound on.
void AudioService::begin_frame() {
    std::erase_if(listeners_, [](const Ref<AudioListener>& r) { return !r || !r->is_live(); });
    refresh_listener();
}

void AudioService::refresh_listener() {
    const bool on = !listeners_.empty();
    if (on == listener_on_) return;
    listener_on_ = on;
    backend_->set_listener(on);
}

}  // namespace bt
