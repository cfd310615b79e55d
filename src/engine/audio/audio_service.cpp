/*
 * Turns sound settings, listeners and world positions into calls on the one backend this service
 * owns. Volumes are checked, clamped and stored here before they are sent on. Listeners come in
 * through their enable and disable calls and are checked again each frame, and the backend is told
 * only when the answer flips between none and some. place() stores nothing: it works out a mix
 * from where the ears are at that moment.
 */
#include "engine/audio/audio_service.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/audio_listener.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"

namespace bt {

AudioService::AudioService() : AudioService(std::make_unique<NullAudioBackend>()) {}

AudioService::AudioService(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) {
        log("Audio: no backend given; recording plays instead");
        backend_ = std::make_unique<NullAudioBackend>();
    }
    // Borrowed from backend_, which keeps ownership; the cast gives null for any other kind of
    // backend.
    null_ = dynamic_cast<NullAudioBackend*>(backend_.get());
    // refresh_listener() sends only changes and listener_on_ starts false, so the backend has to
    // be put in that same state here.
    backend_->set_listener(false);
    send_master();
}

void AudioService::add_clip(AudioClipPtr clip) {
    if (!clip) {
        log("Audio: an empty clip cannot be added to the clip list");
        return;
    }
    // Copied out first because an assignment evaluates its right side before its left: by the time
    // the index ran, the clip would already be moved from.
    std::string name = clip->name();
    clips_[std::move(name)] = std::move(clip);
}

AudioClipPtr AudioService::clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

void AudioService::set_master_volume(float volume) {
    // NaN has to be caught by itself, since its comparisons are all false and clamp would let it
    // through.
    if (std::isnan(volume)) {
        log("Audio: refused master volume NaN; keeping ", master_volume_);
        return;
    }
    master_volume_ = std::clamp(volume, 0.0f, 1.0f);
    send_master();
}

// Sound off sends 0 but leaves master_volume_ alone, so a volume set while muted is kept and goes
// out when sound comes back on.
void AudioService::send_master() { backend_->set_master_volume(sound_on_ ? master_volume_ : 0.0f); }

void AudioService::set_sound_on(bool on) {
    sound_on_ = on;
    send_master();
}

void AudioService::set_bus_volume(AudioBus bus, float volume) {
    if (std::isnan(volume)) {
        log("Audio: refused bus volume NaN; keeping ", bus_volume(bus));
        return;
    }
    bus_volume_[static_cast<std::size_t>(bus)] = std::clamp(volume, 0.0f, 1.0f);
    backend_->set_bus_volume(bus, bus_volume(bus));
}

float AudioService::distance_gain(float distance) {
    if (!std::isfinite(distance) || distance >= kSilent) return 0;
    // At 8 m the gain is 4 / 8 = 0.5. At 50 m it is 4 / 50 = 0.08, halved by (60 - 50) / (60 - 40)
    // to 0.04.
    float g = distance <= kNear ? 1.0f : kNear / distance;
    if (distance > kFar) g *= (kSilent - distance) / (kSilent - kFar);
    return g;
}

VoiceMix AudioService::place(AudioBus bus, const glm::vec3& position) const {
    VoiceMix mix;
    mix.bus = bus;
    const Transform* ears = nullptr;
    if (Engine::current()) {
        if (Camera* camera = Camera::main()) ears = &camera->transform();
        else
            for (const Ref<AudioListener>& l : listeners_)
                if (l && l->is_live()) {
                    ears = &l->transform();
                    break;
                }
    }
    if (!ears) return mix;
    const glm::vec3 away = position - ears->position();
    const float distance = glm::length(away);
    mix.gain = distance_gain(distance);
    // Never wholly to one side, and centred as the sound comes close to the ears.
    if (distance > 1e-3f) mix.pan = 0.85f * glm::dot(away / distance, ears->right()) * std::min(1.0f, distance);
    return mix;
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
    // References that have gone null are swept out along with this listener.
    std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return !r || r == ref; });
    refresh_listener();
}

// A listener destroyed without passing through its disable (engine teardown) must not keep
// the sound on.
void AudioService::begin_frame() {
    if (Engine::current()) backend_->advance(Engine::current()->time().real_time());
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
