#include "frontend/audio/mixer_audio_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "frontend/audio/resampler.h"

namespace bt::frontend {
namespace {
constexpr int kFirstChannels = 32;
constexpr float kHeld = 1e-3f;  // pitches below this hold the voice
PcmView view_of(const std::vector<int16_t>& pcm, int rate, int channels) {
    return {pcm.data(), pcm.size() / static_cast<std::size_t>(channels), channels, rate};
}
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    // Exactly 16-bit stereo at our rate: SDL converts if the card wants something else.
    if (Mix_OpenAudioDevice(48000, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = std::string("cannot open the audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> m(new MixerAudioBackend());
    m->opened_ = true;
    int freq = 0, ch = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &ch) && freq > 0) m->rate_ = freq;
    m->channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)));
    log("Audio: mixer open at ", m->rate_, " Hz on \"", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?",
        "\"");
    return m;
}

MixerAudioBackend::~MixerAudioBackend() {
    if (!opened_) return;
    Mix_HaltChannel(-1);
    for (Channel& c : channels_) release(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::release(Channel& c) {
    if (c.chunk) Mix_FreeChunk(c.chunk);  // halts it first if it is still playing
    c.chunk = nullptr;
    c.pcm.clear();
    c.pcm.shrink_to_fit();
}

int MixerAudioBackend::free_channel() {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        bool reserved_voice = false;
        if (channels_[i].voice) {
            auto it = voices_.find(channels_[i].source);
            reserved_voice = it != voices_.end() && it->second.channel == static_cast<int>(i) && it->second.held;
        }
        if (!Mix_Playing(static_cast<int>(i)) && !reserved_voice) return static_cast<int>(i);
    }
    int before = static_cast<int>(channels_.size());
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(before + 16)));
    return static_cast<int>(channels_.size()) > before ? before : -1;
}

void MixerAudioBackend::start(int channel, std::vector<int16_t> pcm, bool loop) {
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    Mix_HaltChannel(channel);
    release(c);
    if (pcm.empty()) return;
    c.pcm = std::move(pcm);
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()), static_cast<Uint32>(c.pcm.size() * 2));
    if (!c.chunk) {
        log("Audio: cannot make a mixer chunk: ", Mix_GetError());
        return;
    }
    apply_volume(channel);
    if (Mix_PlayChannel(channel, c.chunk, loop ? -1 : 0) < 0) log("Audio: cannot play: ", Mix_GetError());
    else if (suspended_) Mix_Pause(channel);  // silent meanwhile: its volume is 0
}

void MixerAudioBackend::apply_volume(int channel) {
    const Channel& c = channels_[static_cast<std::size_t>(channel)];
    float gain = listener_on_ && !suspended_ ? c.volume * master_ : 0.0f;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool MixerAudioBackend::voice_live(AudioSourceId source, const Voice& v) const {
    if (v.channel < 0) return false;
    const Channel& c = channels_[static_cast<std::size_t>(v.channel)];
    return c.voice && c.source == source && (v.held || Mix_Playing(v.channel));
}

double MixerAudioBackend::position(const Voice& v) const {
    if (v.held) return v.start_frame;
    double seconds = static_cast<double>(clock_ms() - v.started_ms) / 1000.0;
    return v.start_frame + seconds * v.clip_rate * v.pitch;
}

void MixerAudioBackend::restart_voice(Voice& v) {
    Channel& c = channels_[static_cast<std::size_t>(v.channel)];
    if (v.held) {
        Mix_Pause(v.channel);
        return;
    }
    double frames = static_cast<double>(v.clip.size() / static_cast<std::size_t>(v.clip_channels));
    if (!v.loop && v.start_frame >= frames) {
        Mix_HaltChannel(v.channel);
        return;
    }
    float volume = c.volume;
    start(v.channel, resample_stereo(view_of(v.clip, v.clip_rate, v.clip_channels), rate_, v.pitch, v.start_frame, v.loop),
          v.loop);
    c.volume = volume;
    c.voice = true;
    v.started_ms = clock_ms();
}

void MixerAudioBackend::play(AudioSourceId source, const AudioClip& clip, float pitch, float volume, bool loop) {
    Voice& v = voices_[source];
    int channel = voice_live(source, v) ? v.channel : free_channel();
    if (channel < 0) {
        log("Audio: no free mixer channel for \"", clip.name(), "\"");
        return;
    }
    v.channel = channel;
    v.clip = clip.samples();
    v.clip_rate = clip.sample_rate();
    v.clip_channels = clip.channels();
    v.pitch = std::fabs(pitch);
    v.held = v.pitch < kHeld;
    v.loop = loop;
    v.start_frame = 0;
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    c.source = source;
    c.voice = true;
    c.volume = volume;
    // Held from the start: load it paused so it resumes when the pitch comes back.
    if (v.held) {
        start(channel, {}, false);
        return;
    }
    restart_voice(v);
}

void MixerAudioBackend::play_one_shot(AudioSourceId source, const AudioClip& clip, float pitch, float volume) {
    float p = std::fabs(pitch);
    if (p < kHeld) return;
    int channel = free_channel();
    if (channel < 0) {
        log("Audio: no free mixer channel for \"", clip.name(), "\"");
        return;
    }
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    c.source = source;
    c.voice = false;
    c.volume = volume;
    start(channel, resample_stereo(view_of(clip.samples(), clip.sample_rate(), clip.channels()), rate_, p), false);
}

void MixerAudioBackend::stop(AudioSourceId source) {
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].source == source && (channels_[i].chunk || channels_[i].voice)) {
            Mix_HaltChannel(static_cast<int>(i));
            channels_[i].voice = false;
            channels_[i].source = 0;
        }
    voices_.erase(source);
}

void MixerAudioBackend::set_volume(AudioSourceId source, float volume) {
    auto it = voices_.find(source);
    if (it == voices_.end() || !voice_live(source, it->second)) return;
    channels_[static_cast<std::size_t>(it->second.channel)].volume = volume;
    apply_volume(it->second.channel);
}

void MixerAudioBackend::set_pitch(AudioSourceId source, float pitch) {
    auto it = voices_.find(source);
    if (it == voices_.end() || !voice_live(source, it->second)) return;
    Voice& v = it->second;
    float p = std::fabs(pitch);
    if (p == v.pitch) return;
    v.start_frame = position(v);
    bool was_held = v.held;
    v.pitch = p;
    v.held = p < kHeld;
    if (was_held && !v.held && !suspended_) Mix_Resume(v.channel);
    restart_voice(v);
}

void MixerAudioBackend::set_listener(bool on) {
    listener_on_ = on;
    for (std::size_t i = 0; i < channels_.size(); ++i) apply_volume(static_cast<int>(i));
}

void MixerAudioBackend::set_master_volume(float volume) {
    master_ = volume;
    for (std::size_t i = 0; i < channels_.size(); ++i) apply_volume(static_cast<int>(i));
}

uint64_t MixerAudioBackend::clock_ms() const { return (suspended_ ? suspended_at_ : SDL_GetTicks64()) - away_ms_; }

bool MixerAudioBackend::held_voice(int channel) const {
    const Channel& c = channels_[static_cast<std::size_t>(channel)];
    if (!c.voice) return false;
    auto it = voices_.find(c.source);
    return it != voices_.end() && it->second.channel == channel && it->second.held;
}

void MixerAudioBackend::set_suspended(bool suspended) {
    if (suspended == suspended_) return;
    if (suspended) {
        suspended_at_ = SDL_GetTicks64();
        suspended_ = true;
        Mix_Pause(-1);
    } else {
        away_ms_ += SDL_GetTicks64() - suspended_at_;
        suspended_ = false;
        // Held voices stay paused until their pitch comes back.
        for (int i = 0; i < static_cast<int>(channels_.size()); ++i)
            if (!held_voice(i)) Mix_Resume(i);
    }
    for (std::size_t i = 0; i < channels_.size(); ++i) apply_volume(static_cast<int>(i));
#ifdef __EMSCRIPTEN__
    // A paused mixer still has the browser run its audio callbacks; the context itself must stop.
    // clang-format off
    EM_ASM({
        const context = Module.SDL2 && Module.SDL2.audioContext;
        if (context) $0 ? context.suspend() : context.resume();
    }, suspended ? 1 : 0);
    // clang-format on
#endif
    log(suspended ? "Audio: suspended" : "Audio: resumed");
}

int MixerAudioBackend::audible_channels() const {
    int n = 0;
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i)
        if (Mix_Playing(i) && !Mix_Paused(i)) ++n;
    return n;
}

bool MixerAudioBackend::playing(AudioSourceId source) const {
    if (auto it = voices_.find(source); it != voices_.end() && voice_live(source, it->second)) return true;
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (!channels_[i].voice && channels_[i].source == source && channels_[i].chunk && Mix_Playing(static_cast<int>(i)))
            return true;
    return false;
}

}  // namespace bt::frontend
