/*
 * Passes each request on to the mixer, while keeping an event log and a table of the last clip,
 * pitch and volume per source. Master and bus volumes are stored as given for the getters; the
 * mixer clamps its own copies. Time comes in through advance, which turns the growth of the
 * real-time clock into whole frames and renders them in chunks into a scratch buffer, and into the
 * .wav file if one is set.
 */
#include "engine/audio/null_audio_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_writer.h"
#include "engine/core/engine.h"

namespace bt {
namespace {
constexpr std::size_t kChunk = 4096;        // frames mixed at a time
constexpr double kLongestStep = 10.0;        // seconds: a longer jump of the clock is not all mixed
}  // namespace

NullAudioBackend::NullAudioBackend() { buffer_.resize(2 * kChunk); }
// Defined here because the header only declares WavWriter, and the unique_ptr needs the full type
// to delete it.
NullAudioBackend::~NullAudioBackend() = default;

// The pointer goes into events_, so it is good only until the next event is added or the list is
// cleared. It is null while recording is off, which callers must check.
AudioEvent* NullAudioBackend::record(AudioEvent::Kind kind, AudioSourceId source, std::string clip) {
    if (!recording_) return nullptr;
    AudioEvent& e = events_.emplace_back();
    e.kind = kind;
    e.source = source;
    e.clip = std::move(clip);
    e.time = Engine::current() ? Engine::current()->time().real_time() : 0.0;
    e.muted = !listener_on_;
    return &e;
}

void NullAudioBackend::play(AudioSourceId source, const AudioClipPtr& clip, float pitch, float volume, bool loop,
                            const VoiceMix& mix) {
    const std::string name = clip ? clip->name() : std::string();
    if (AudioEvent* e = record(AudioEvent::Kind::Play, source, name)) {
        e->pitch = pitch;
        e->volume = volume;
        e->loop = loop;
        e->mix = mix;
    }
    // One-shots do not touch this table, so a later stop reports the clip of the main voice. A
    // null clip is stored with an empty name.
    voices_[source] = Voice{name, pitch, volume};
    mixer_.play(source, clip, pitch, volume, loop, mix);
}

void NullAudioBackend::play_one_shot(AudioSourceId source, const AudioClipPtr& clip, float pitch, float volume,
                                     const VoiceMix& mix) {
    if (AudioEvent* e = record(AudioEvent::Kind::OneShot, source, clip ? clip->name() : std::string())) {
        e->pitch = pitch;
        e->volume = volume;
        e->mix = mix;
    }
    mixer_.play_one_shot(source, clip, pitch, volume, mix);
}

void NullAudioBackend::stop(AudioSourceId source) {
    auto it = voices_.find(source);
    AudioEvent* e = record(AudioEvent::Kind::Stop, source, it == voices_.end() ? std::string() : it->second.clip);
    if (e && it != voices_.end()) {
        e->pitch = it->second.pitch;
        e->volume = it->second.volume;
    }
    // While recording, the entry outlives the stop so that volume_of and pitch_of can still be
    // asked. Otherwise it is erased, which keeps the table from growing over a long session. The
    // event must be filled in first, as erasing ends the iterator.
    if (!recording_ && it != voices_.end()) voices_.erase(it);
    mixer_.stop(source);
}

void NullAudioBackend::set_volume(AudioSourceId source, float volume) {
    // Creates the entry if the source has not played yet; the next play overwrites it.
    voices_[source].volume = volume;
    mixer_.set_volume(source, volume);
}

void NullAudioBackend::set_pitch(AudioSourceId source, float pitch) {
    voices_[source].pitch = pitch;
    mixer_.set_pitch(source, pitch);
}

void NullAudioBackend::place(AudioSourceId source, float pan, float gain) { mixer_.place(source, pan, gain); }

void NullAudioBackend::set_listener(bool on) {
    listener_on_ = on;
    mixer_.set_listener(on);
}

void NullAudioBackend::set_master_volume(float volume) {
    master_volume_ = volume;
    mixer_.set_master_volume(volume);
}

void NullAudioBackend::set_bus_volume(AudioBus bus, float volume) {
    bus_volume_[static_cast<std::size_t>(bus)] = volume;
    mixer_.set_bus_volume(bus, volume);
}

void NullAudioBackend::set_suspended(bool suspended) { suspended_ = suspended; }

float NullAudioBackend::volume_of(AudioSourceId source) const {
    auto it = voices_.find(source);
    return it == voices_.end() ? 1.0f : it->second.volume;
}

float NullAudioBackend::pitch_of(AudioSourceId source) const {
    auto it = voices_.find(source);
    return it == voices_.end() ? 1.0f : it->second.pitch;
}

// Away, the clock runs on but nothing is mixed, so every voice holds where it was.
void NullAudioBackend::advance(double real_time) {
    if (!engine_clocked_) return;
    // On the first call, while suspended, or when the clock has gone back, only the mark moves.
    // Moving it during suspension keeps the time away from being mixed in one go on return.
    if (mixed_until_ < 0 || suspended_ || real_time < mixed_until_) {
        mixed_until_ = real_time;
        return;
    }
    // The mark still jumps all the way, so the excess is dropped: after a 60 s jump, 10 s are
    // mixed and 50 s skipped.
    const double step = std::min(real_time - mixed_until_, kLongestStep);
    mixed_until_ = real_time;
    // Steps of 16.67 ms are 800.16 frames each: 800 are mixed and 0.16 is carried, so the seventh
    // step yields 801. Without the carry the mix would fall behind the clock.
    const double due = step * kRate + frame_debt_;
    auto frames = static_cast<std::size_t>(due);
    frame_debt_ = due - static_cast<double>(frames);
    while (frames > 0) {
        const std::size_t n = std::min(frames, kChunk);
        render(buffer_.data(), n);
        frames -= n;
    }
}

void NullAudioBackend::render(float* stereo, std::size_t frames) {
    mixer_.render(stereo, frames);
    if (wav_) wav_->write(stereo, frames);
}

double NullAudioBackend::mixed_seconds() const { return mixer_.meter().seconds(); }
float NullAudioBackend::peak_over(double seconds) const { return mixer_.meter().peak_over(seconds); }
double NullAudioBackend::rms() const { return mixer_.meter().rms(); }
std::size_t NullAudioBackend::heard(const std::string& clip) const { return mixer_.heard(clip); }

bool NullAudioBackend::write_to(const std::string& file, std::string& error) {
    // Replaces the writer in use; a failed call leaves none, so an earlier recording ends too.
    wav_ = WavWriter::create(file, kRate, error);
    return wav_ != nullptr;
}

}  // namespace bt
