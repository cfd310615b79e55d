/*
 * Runs the inherited mixer from SDL's audio thread and makes it safe to control from the game's
 * threads. After open() unpauses the device, SDL calls fill() for each block; that renders floats
 * into a scratch buffer and converts them to 16-bit samples. The overrides and queries take the
 * device lock through Lock and forward to NullAudioBackend or its mixer, so none of them runs in
 * the middle of a block. set_suspended() also pauses the device itself.
 */
#include "frontend/audio/mixer_audio_backend.h"

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace bt::frontend {

class MixerAudioBackend::Lock {
public:
    // Takes a const backend so that the const queries can lock too.
    explicit Lock(const MixerAudioBackend& m) : device_(m.device_) { SDL_LockAudioDevice(device_); }
    ~Lock() { SDL_UnlockAudioDevice(device_); }
    // A copy would unlock the device a second time for a single lock.
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> m(new MixerAudioBackend());
    m->set_clock(false);
    // Exactly 16-bit stereo at our rate: SDL converts if the card wants something else.
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &MixerAudioBackend::fill;
    // The raw pointer stays valid after open() returns: moving the unique_ptr hands over
    // ownership, but the object stays where it is.
    want.userdata = m.get();
    SDL_AudioSpec got{};
    m->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (m->device_ == 0) {
        error = std::string("cannot open the audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused, so callbacks start only here, once device_ is stored and the
    // mixer is set up.
    SDL_PauseAudioDevice(m->device_, 0);
    log("Audio: mixer open at ", got.freq, " Hz on \"", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?",
        "\"");
    return m;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Closing must come first: scratch_ and the base class are destroyed after this body, and
    // fill() uses both.
    SDL_CloseAudioDevice(device_);  // waits for a callback under way
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// On the device's thread, under its lock.
void MixerAudioBackend::fill(void* self, uint8_t* stream, int bytes) {
    auto* m = static_cast<MixerAudioBackend*>(self);
    // A frame is two 16-bit samples, 4 bytes: a 4096-byte block is 1024 frames and needs 2048
    // floats of scratch.
    const auto frames = static_cast<std::size_t>(bytes) / 4;
    // The buffer only grows, so blocks of a steady size allocate once. The old contents are
    // dropped, not copied.
    if (m->scratch_frames_ < frames) {
        m->scratch_ = std::make_unique<float[]>(2 * frames);
        m->scratch_frames_ = frames;
    }
    float* mix = m->scratch_.get();
    m->render(mix, frames);
    auto* out = reinterpret_cast<int16_t*>(stream);
    // Loud mixes can pass 1.0, and unclamped they would overflow int16_t: 1.5 would give about
    // 49150, but is clamped to 32767. A sample of 0.5 gives 16383.5, which rounds to 16384.
    for (std::size_t i = 0; i < 2 * frames; ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
}

void MixerAudioBackend::play(AudioSourceId source, const AudioClipPtr& clip, float pitch, float volume, bool loop,
                             const VoiceMix& mix) {
    Lock lock(*this);
    // The qualified name bypasses virtual dispatch; a plain play() would call this override again
    // without end. The other forwarding methods rely on the same thing.
    NullAudioBackend::play(source, clip, pitch, volume, loop, mix);
}

void MixerAudioBackend::play_one_shot(AudioSourceId source, const AudioClipPtr& clip, float pitch, float volume,
                                      const VoiceMix& mix) {
    Lock lock(*this);
    NullAudioBackend::play_one_shot(source, clip, pitch, volume, mix);
}

void MixerAudioBackend::stop(AudioSourceId source) {
    Lock lock(*this);
    NullAudioBackend::stop(source);
}

void MixerAudioBackend::set_volume(AudioSourceId source, float volume) {
    Lock lock(*this);
    NullAudioBackend::set_volume(source, volume);
}

void MixerAudioBackend::set_pitch(AudioSourceId source, float pitch) {
    Lock lock(*this);
    NullAudioBackend::set_pitch(source, pitch);
}

void MixerAudioBackend::place(AudioSourceId source, float pan, float gain) {
    Lock lock(*this);
    NullAudioBackend::place(source, pan, gain);
}

void MixerAudioBackend::set_listener(bool on) {
    Lock lock(*this);
    NullAudioBackend::set_listener(on);
}

void MixerAudioBackend::set_master_volume(float volume) {
    Lock lock(*this);
    NullAudioBackend::set_master_volume(volume);
}

void MixerAudioBackend::set_bus_volume(AudioBus bus, float volume) {
    Lock lock(*this);
    NullAudioBackend::set_bus_volume(bus, volume);
}

void MixerAudioBackend::set_suspended(bool suspended) {
    // Repeated calls with the same state stop here, without touching the device or logging again.
    if (suspended == suspended_) return;
    suspended_ = suspended;
    {
        Lock lock(*this);
        NullAudioBackend::set_suspended(suspended);
    }
    SDL_PauseAudioDevice(device_, suspended ? 1 : 0);
#ifdef __EMSCRIPTEN__
    // A paused device still has the browser run its audio callbacks; the context itself must stop.
    // clang-format off
    EM_ASM({
        const context = Module.SDL2 && Module.SDL2.audioContext;
        if (context) $0 ? context.suspend() : context.resume();
    }, suspended ? 1 : 0);
    // clang-format on
#endif
    log(suspended ? "Audio: suspended" : "Audio: resumed");
}

double MixerAudioBackend::mixed_seconds() const {
    Lock lock(*this);
    // The result is computed before the lock's destructor runs, so the value is read entirely
    // under the lock.
    return NullAudioBackend::mixed_seconds();
}

float MixerAudioBackend::peak_over(double seconds) const {
    Lock lock(*this);
    return NullAudioBackend::peak_over(seconds);
}

double MixerAudioBackend::rms() const {
    Lock lock(*this);
    return NullAudioBackend::rms();
}

std::size_t MixerAudioBackend::heard(const std::string& clip) const {
    Lock lock(*this);
    return NullAudioBackend::heard(clip);
}

bool MixerAudioBackend::write_to(const std::string& file, std::string& error) {
    Lock lock(*this);
    return NullAudioBackend::write_to(file, error);
}

bool MixerAudioBackend::playing(AudioSourceId source) const {
    Lock lock(*this);
    // Asks the mixer directly, so the lock must be taken here as in the forwarding calls.
    return mixer().playing(source);
}

std::size_t MixerAudioBackend::voices() const {
    Lock lock(*this);
    return mixer().voices();
}

}  // namespace bt::frontend
