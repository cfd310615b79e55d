/*
 * Turns backend calls into a list of events, and keeps beside it a map of the last clip, pitch and
 * volume per source. play() writes both, one-shots write only the list, stop() reads the map to
 * fill in its event, and the per-source setters change the map without leaving an event.
 */
#include "engine/audio/null_audio_backend.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"

namespace bt {

// The returned reference points into events_, so it must be filled in before the next record(),
// which may move the storage.
AudioEvent& NullAudioBackend::record(AudioEvent::Kind kind, AudioSourceId source, std::string clip) {
    AudioEvent& e = events_.emplace_back();
    e.kind = kind;
    e.source = source;
    e.clip = std::move(clip);
    e.time = Engine::current() ? Engine::current()->time().real_time() : 0.0;
    e.muted = !listener_on_;
    return e;
}

void NullAudioBackend::play(AudioSourceId source, const AudioClip& clip, float pitch, float volume, bool loop) {
    AudioEvent& e = record(AudioEvent::Kind::Play, source, clip.name());
    e.pitch = pitch;
    e.volume = volume;
    e.loop = loop;
    voices_[source] = Voice{clip.name(), pitch, volume};
}

void NullAudioBackend::play_one_shot(AudioSourceId source, const AudioClip& clip, float pitch, float volume) {
    AudioEvent& e = record(AudioEvent::Kind::OneShot, source, clip.name());
    e.pitch = pitch;
    e.volume = volume;
}

// The voice's entry survives a stop, so a second stop names the same clip again.
void NullAudioBackend::stop(AudioSourceId source) {
    auto it = voices_.find(source);
    AudioEvent& e = record(AudioEvent::Kind::Stop, source, it == voices_.end() ? std::string() : it->second.clip);
    if (it != voices_.end()) {
        e.pitch = it->second.pitch;
        e.volume = it->second.volume;
    }
}

// Indexing creates an entry for a source that has not played yet, with an empty clip and pitch 1.
void NullAudioBackend::set_volume(AudioSourceId source, float volume) { voices_[source].volume = volume; }

void NullAudioBackend::set_pitch(AudioSourceId source, float pitch) { voices_[source].pitch = pitch; }

float NullAudioBackend::volume_of(AudioSourceId source) const {
    auto it = voices_.find(source);
    return it == voices_.end() ? 1.0f : it->second.volume;
}

float NullAudioBackend::pitch_of(AudioSourceId source) const {
    auto it = voices_.find(source);
    return it == voices_.end() ? 1.0f : it->second.pitch;
}

}  // namespace bt
