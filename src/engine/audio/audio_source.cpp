/*
 * Keeps its own account of one voice by the clock and does not ask the backend whether a sound has
 * ended. play() notes the start time and the clip's length; is_playing() and time() work out the
 * position from the real time elapsed since then, multiplied by |pitch|. One-shots are not tracked
 * one by one: only the latest end time is kept. Volume and pitch changes are always stored, but
 * reach the backend only while something still counts as playing.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace bt {

BT_REFLECT(AudioSource) {
    t.field("loop", &AudioSource::loop)
        .field("play_on_awake", &AudioSource::play_on_awake)
        .field("spatial", &AudioSource::spatial)
        .property("pitch", &AudioSource::pitch, &AudioSource::set_pitch)
        .property("volume", &AudioSource::volume, &AudioSource::set_volume)
        .property("clip", &AudioSource::clip_name, &AudioSource::set_clip_name)
        .property("playing", &AudioSource::is_playing)
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop);
}

// The playing state and warned_ are left at their defaults, so the copy does not count as playing
// a voice that was started under the other source's id.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      play_on_awake(other.play_on_awake),
      bus(other.bus),
      spatial(other.spatial),
      pitch_(other.pitch_),
      volume_(other.volume_) {}

AudioSourceId AudioSource::id() const {
    const Handle h = handle();
    // The index fills the high half and the generation the low, so handles that share an index but
    // differ in generation get different ids. Index 3 with generation 2 gives 3 * 2^32 + 2.
    return (static_cast<AudioSourceId>(h.index) << 32) | h.generation;
}

double AudioSource::now() const { return Engine::get().time().real_time(); }

AudioService* AudioSource::audio() {
    AudioService* s = Engine::get().service<AudioService>();
    if (!s && !warned_) {
        warned_ = true;
        log("Audio: ", game_object().name(), " has an audio source but the engine has no audio service");
    }
    return s;
}

// A true result also means audio() is not null, which is why the callers use it without checking
// again.
bool AudioSource::ready_to_play(const char* what) {
    if (!is_active_and_enabled()) {
        log("Audio: ", game_object().name(), " cannot ", what, " while its audio source is disabled or hidden");
        return false;
    }
    return audio() != nullptr;
}

void AudioSource::play() {
    if (!ready_to_play("play")) return;
    if (!clip) {
        if (playing_) stop();
        playing_ = false;
        return;
    }
    audio()->backend().play(id(), clip, pitch_, volume_, loop, mix());
    playing_ = true;
    // Copied because the clip field may be changed while this voice plays; the timing must stay
    // with the clip that was started.
    length_ = clip->length();
    base_position_ = 0;
    base_real_ = now();
}

VoiceMix AudioSource::mix() const {
    if (!spatial) return VoiceMix{bus};
    // Looked up directly because audio() may set warned_ and so cannot be called from a const
    // method.
    const AudioService* s = Engine::get().service<AudioService>();
    return s ? s->place(bus, transform().position()) : VoiceMix{bus};
}

void AudioSource::play_one_shot(const AudioClipPtr& one_shot, float volume_scale) {
    // An empty one-shot skips the readiness check so that start_one_shot() can log the real
    // problem.
    if (one_shot && !ready_to_play("play a one-shot")) return;
    start_one_shot(one_shot, volume_scale, mix());
}

void AudioSource::play_one_shot_at(const AudioClipPtr& one_shot, const glm::vec3& position, float volume_scale) {
    if (one_shot && !ready_to_play("play a one-shot")) return;
    // With no one-shot the check above was skipped, so audio() may be null here and must not be
    // followed.
    start_one_shot(one_shot, volume_scale, one_shot ? audio()->place(bus, position) : VoiceMix{bus});
}

void AudioSource::start_one_shot(const AudioClipPtr& one_shot, float volume_scale, const VoiceMix& mix) {
    if (!one_shot) {
        log("Audio: ", game_object().name(), " was asked to play an empty one-shot");
        return;
    }
    if (!std::isfinite(volume_scale)) volume_scale = 1;
    const float volume = std::clamp(volume_ * volume_scale, 0.0f, 1.0f);
    audio()->backend().play_one_shot(id(), one_shot, pitch_, volume, mix);
    const double rate = std::fabs(pitch_);
    // A 3 second clip at pitch 2 ends 1.5 seconds from now. At pitch 0 it has no end, and the
    // source counts as playing until stop().
    const double ends = rate > 0 ? now() + one_shot->length() / rate : std::numeric_limits<double>::infinity();
    // A short one-shot started after a long one must not bring the end forward.
    one_shots_until_ = std::max(one_shots_until_, ends);
}

void AudioSource::stop() {
    // Asked before the fields below are cleared, since is_playing() reads them. When everything
    // has already run out, the backend is not called.
    const bool sounding = is_playing();
    playing_ = false;
    one_shots_until_ = -1;
    if (!sounding) return;
    if (AudioService* s = Engine::get().service<AudioService>()) s->backend().stop(id());
}

bool AudioSource::is_playing() const {
    if (!playing_ && one_shots_until_ < 0) return false;
    const double t = now();
    if (t < one_shots_until_) return true;
    if (!playing_) return false;
    if (loop) return true;
    return base_position_ + (t - base_real_) * std::fabs(pitch_) < length_;
}

double AudioSource::time() const {
    if (!playing_) return 0;
    double pos = base_position_ + (now() - base_real_) * std::fabs(pitch_);
    // The length check keeps fmod from dividing by zero, which would give NaN. In a 10 second
    // loop, position 23 reads as 3.
    if (loop && length_ > 0) return std::fmod(pos, length_);
    return std::min(pos, length_);
}

void AudioSource::set_pitch(float pitch) {
    if (!std::isfinite(pitch)) {
        log("Audio: ", game_object().name(), " refused pitch ", pitch, "; keeping ", pitch_);
        return;
    }
    // The time already played is banked at the old pitch before the new one applies. After 4
    // seconds of a 10 second clip at pitch 1, a change to pitch 2 leaves 6 clip seconds, which
    // take 3 real ones.
    if (playing_) {
        const double t = now();
        base_position_ += (t - base_real_) * std::fabs(pitch_);
        base_real_ = t;
    }
    pitch_ = pitch;
    if (is_playing())
        if (AudioService* s = Engine::get().service<AudioService>()) s->backend().set_pitch(id(), pitch_);
}

void AudioSource::set_volume(float volume) {
    if (std::isnan(volume)) {
        log("Audio: ", game_object().name(), " refused volume NaN; keeping ", volume_);
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (is_playing())
        if (AudioService* s = Engine::get().service<AudioService>()) s->backend().set_volume(id(), volume_);
}

void AudioSource::set_clip_name(std::string name) {
    if (name.empty()) {
        clip.reset();
        return;
    }
    AudioService* s = audio();
    if (!s) return;
    AudioClipPtr found = s->clip(name);
    if (!found) {
        log("Audio: ", game_object().name(), " has no clip named '", name, "' to take; keeping ",
            clip ? "'" + clip->name() + "'" : std::string("none"));
        return;
    }
    clip = std::move(found);
}

void AudioSource::on_enable() {
    if (play_on_awake && clip) play();
}

void AudioSource::on_disable() { stop(); }

}  // namespace bt
