/*
 * Reports the component's enable and disable to the audio service, which keeps the list of
 * listeners. Without a service, enabling logs once per component and disabling does nothing.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace bt {

BT_REFLECT(AudioListener) {}

void AudioListener::on_enable() {
    if (auto* audio = Engine::get().service<AudioService>()) {
        audio->listener_enabled(*this);
    } else if (!warned_) {
        warned_ = true;
        log("Audio: ", game_object().name(), " has an audio listener but the engine has no audio service");
    }
}

void AudioListener::on_disable() {
    if (auto* audio = Engine::get().service<AudioService>()) audio->listener_disabled(*this);
}

}  // namespace bt
