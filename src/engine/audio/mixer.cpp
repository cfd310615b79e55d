/*
 * Turns the list of playing voices into interleaved stereo. The control calls only edit voices or
 * set gain targets; render does the sound, in blocks of at most kBlock frames. Each block mixes
 * the voices into two bus buffers, drops the finished ones, moves the smoothed gains and sends the
 * sum through the limiter to the meter. Gains are worked out once per block and drawn as straight
 * lines across it, so a block has to start from the values the last one ended on. Voices leave the
 * list only inside render, which is why a stop merely starts a fade.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bt {
namespace {
constexpr int kBlock = 256;
constexpr float kHeld = 1e-3f;       // pitches below this hold the voice
constexpr float kBusSmoothing = 0.05f;
constexpr float kListenerSmoothing = 0.15f;

float sample(const std::vector<int16_t>& s, std::size_t i) { return static_cast<float>(s[i]) * (1.0f / 32768.0f); }
}  // namespace

// Closes about 63% of the gap to the target per `seconds` of audio, however that time is split
// into blocks. With 256 frames at 48000 Hz and 0.05 s, k is 1 - exp(-0.107), about 0.10. The snap
// at the end is needed because the approach alone would go on creeping towards the target.
float Mixer::Smoothed::next(int frames, float seconds, int rate) {
    const float k = 1.0f - std::exp(-static_cast<float>(frames) / (seconds * static_cast<float>(rate)));
    now += (target - now) * k;
    if (std::fabs(target - now) < 1e-5f) now = target;
    return now;
}

Mixer::Mixer(int rate) : rate_(std::max(rate, 1)), ducker_(rate_), limiter_(rate_), meter_(rate_) {
    music_.resize(2 * kBlock);
    effects_.resize(2 * kBlock);
}

// The sign of the pitch is dropped, so a negative pitch plays forwards. A 22050 Hz clip at pitch 2
// on a 48000 Hz mixer steps 0.91875 clip frames per output frame. A step of exactly 0 is the mark
// mix_voice tests for a held voice.
void Mixer::set_step(Voice& v, float pitch) const {
    const float p = std::fabs(pitch);
    v.step = p < kHeld ? 0.0 : static_cast<double>(v.clip->sample_rate()) / rate_ * p;
}

void Mixer::start(Voice v, float pitch, float fade_in) {
    set_step(v, pitch);
    v.fade = fade_in > 0 ? 0.0f : 1.0f;
    v.fade_to = 1;
    v.fade_rate = fade_in > 0 ? 1.0f / (fade_in * static_cast<float>(rate_)) : 1.0f;
    voices_.push_back(std::move(v));
}

// Clearing main cuts the voice off from set_volume, set_pitch and place, so these reach only its
// successor while it rings out. The rate is for a full fall from 1 to 0; a voice stopped at fade
// 0.5 takes half the time.
void Mixer::fade_out(Voice& v) {
    const float seconds = v.mix.bus == AudioBus::Music ? kMusicFadeOut : kDeclick;
    v.main = false;
    v.fade_to = 0;
    v.fade_rate = 1.0f / (seconds * static_cast<float>(rate_));
}

void Mixer::play(AudioSourceId source, const AudioClipPtr& clip, float pitch, float volume, bool loop,
                 const VoiceMix& mix) {
    // The old voice is faded before the clip is checked, so playing a null or empty clip still
    // ends the source's main voice. One-shots of the source go on.
    for (Voice& v : voices_)
        if (v.main && v.source == source) fade_out(v);
    if (!clip || clip->frames() == 0) return;
    Voice v;
    v.clip = clip;
    v.source = source;
    v.main = true;
    v.loop = loop;
    v.mix = mix;
    v.volume = volume;
    // Effects start at full level to keep their attack. Only looping music gets the long fade; a
    // jingle on the music bus gets just the declick.
    const float fade_in = mix.bus != AudioBus::Music ? 0.0f : loop ? kMusicFadeIn : kDeclick;
    start(std::move(v), pitch, fade_in);
}

void Mixer::play_one_shot(AudioSourceId source, const AudioClipPtr& clip, float pitch, float volume,
                          const VoiceMix& mix) {
    // A one-shot at a held pitch would stay in the list for good: set_pitch reaches only main
    // voices, so nothing could set it moving.
    if (!clip || clip->frames() == 0 || std::fabs(pitch) < kHeld) return;
    Voice v;
    v.clip = clip;
    v.source = source;
    v.mix = mix;
    v.volume = volume;
    start(std::move(v), pitch, mix.bus == AudioBus::Music ? kDeclick : 0.0f);
}

void Mixer::stop(AudioSourceId source) {
    for (Voice& v : voices_)
        if (v.source == source && v.fade_to > 0) fade_out(v);
}

void Mixer::set_volume(AudioSourceId source, float volume) {
    for (Voice& v : voices_)
        if (v.main && v.source == source) v.volume = volume;
}

void Mixer::set_pitch(AudioSourceId source, float pitch) {
    for (Voice& v : voices_)
        if (v.main && v.source == source) set_step(v, pitch);
}

// One-shots keep the place they were started with. The new pan and gain are picked up at the next
// block and ramped across it.
void Mixer::place(AudioSourceId source, float pan, float gain) {
    for (Voice& v : voices_)
        if (v.main && v.source == source) {
            v.mix.pan = pan;
            v.mix.gain = gain;
        }
}

void Mixer::set_listener(bool on) { listener_.target = on ? 1.0f : 0.0f; }
void Mixer::set_master_volume(float volume) { master_.target = std::clamp(volume, 0.0f, 1.0f); }
void Mixer::set_bus_volume(AudioBus bus, float volume) {
    bus_[static_cast<std::size_t>(bus)].target = std::clamp(volume, 0.0f, 1.0f);
}

// Stays true until the render block that finishes the voice erases it, and also for a held voice.
bool Mixer::playing(AudioSourceId source) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == source; });
}

std::size_t Mixer::heard(const std::string& clip) const {
    auto it = heard_.find(clip);
    return it == heard_.end() ? 0 : it->second;
}

// A mono clip pans with equal power, scaled so that the middle keeps its full level on both
// sides; a stereo clip is balanced: the far side turned down.
void Mixer::target_gains(const Voice& v, float& l, float& r) const {
    // For a mono clip the middle gives an angle of pi/4 and 1.0 * level on both sides, and hard
    // left gives 1.414 * level and 0. A stereo clip at pan 0.5 gets 0.5 * level on the left and
    // 1.0 * level on the right.
    const float pan = std::clamp(v.mix.pan, -1.0f, 1.0f);
    const float level = v.volume * std::clamp(v.mix.gain, 0.0f, 1.0f);
    if (v.clip->channels() == 1) {
        const float angle = (pan + 1.0f) * std::numbers::pi_v<float> / 4.0f;
        l = level * std::cos(angle) * std::numbers::sqrt2_v<float>;
        r = level * std::sin(angle) * std::numbers::sqrt2_v<float>;
    } else {
        l = level * std::min(1.0f, 1.0f - pan);
        r = level * std::min(1.0f, 1.0f + pan);
    }
}

void Mixer::mix_voice(Voice& v, float* bus, int frames, float audible_scale) {
    if (v.step == 0) return;  // held
    const float fade_start = v.fade;
    const float moved = v.fade_rate * static_cast<float>(frames);
    // The clamp to fade_to makes the fade land exactly on its end value, which the test for 0 at
    // the end of this function relies on. A 5 ms declick is 240 frames at 48000 Hz, so it
    // completes within one full block.
    v.fade = v.fade_to > v.fade ? std::min(v.fade_to, v.fade + moved) : std::max(v.fade_to, v.fade - moved);
    float tl = 0, tr = 0;
    target_gains(v, tl, tr);
    // The first block has no earlier gains to ramp from. Without this, an effect would rise from 0
    // across the block and lose its attack, while a voice that fades in does start from 0 here.
    if (!v.started) {
        v.gain_l = tl * fade_start;
        v.gain_r = tr * fade_start;
        v.started = true;
    }
    const float el = tl * v.fade, er = tr * v.fade;
    // Judges gains, not sample values, and the flag makes a voice count once at most. The scale
    // comes from bus, master and listener targets, so a volume still on its way up already counts
    // in full.
    if (!v.heard && std::max(el, er) * audible_scale > kHeard) {
        v.heard = true;
        ++heard_[v.clip->name()];
    }
    const std::vector<int16_t>& s = v.clip->samples();
    const std::size_t length = v.clip->frames();
    const bool stereo = v.clip->channels() == 2;
    const float inv = 1.0f / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        // The position must be below length here; the wrap or stop at the loop's end keeps it so.
        // Past the last frame a loop blends into frame 0 and other voices into silence: at 99.25
        // of 100 frames, a loop gives 0.75 of frame 99 plus 0.25 of frame 0.
        const auto i0 = static_cast<std::size_t>(v.position);
        const auto frac = static_cast<float>(v.position - static_cast<double>(i0));
        std::size_t i1 = i0 + 1;
        const bool past = i1 >= length;
        if (past && v.loop) i1 = 0;
        float l, r;
        if (stereo) {
            const float l1 = past && !v.loop ? 0.0f : sample(s, 2 * i1), r1 = past && !v.loop ? 0.0f : sample(s, 2 * i1 + 1);
            l = sample(s, 2 * i0) + (l1 - sample(s, 2 * i0)) * frac;
            r = sample(s, 2 * i0 + 1) + (r1 - sample(s, 2 * i0 + 1)) * frac;
        } else {
            const float a = sample(s, i0), b = past && !v.loop ? 0.0f : sample(s, i1);
            l = r = a + (b - a) * frac;
        }
        // Stops one step short of 1, so the end gain falls on the first frame of the next block
        // and is not played twice.
        const float t = static_cast<float>(i) * inv;
        bus[2 * i] += l * (v.gain_l + (el - v.gain_l) * t);
        bus[2 * i + 1] += r * (v.gain_r + (er - v.gain_r) * t);
        v.position += v.step;
        if (v.position >= static_cast<double>(length)) {
            if (!v.loop) {
                v.done = true;
                break;
            }
            // One subtraction would not do, since a step can be longer than a short clip: position
            // 250 in 100 frames wraps to 50.
            v.position = std::fmod(v.position, static_cast<double>(length));
        }
    }
    v.gain_l = el;
    v.gain_r = er;
    if (v.fade_to == 0 && v.fade == 0) v.done = true;
}

void Mixer::render(float* stereo, std::size_t frames) {
    auto& music = bus_[static_cast<std::size_t>(AudioBus::Music)];
    auto& effects = bus_[static_cast<std::size_t>(AudioBus::Effects)];
    if (!rendered_) {
        for (Smoothed* g : {&music, &effects, &master_, &listener_}) g->now = g->target;
        rendered_ = true;
    }
    std::size_t done = 0;
    while (done < frames) {
        const int n = static_cast<int>(std::min<std::size_t>(kBlock, frames - done));
        std::fill(music_.begin(), music_.begin() + 2 * n, 0.0f);
        std::fill(effects_.begin(), effects_.begin() + 2 * n, 0.0f);
        const float reach = master_.target * listener_.target;
        for (Voice& v : voices_) {
            const bool on_music = v.mix.bus == AudioBus::Music;
            mix_voice(v, on_music ? music_.data() : effects_.data(), n, reach * (on_music ? music : effects).target);
        }
        std::erase_if(voices_, [](const Voice& v) { return v.done; });

        // The start values must be read before next and step move them on. Effects go first
        // because their peak, at the new bus volume, drives the duck that the music gain needs.
        // Master and listener are left out of that peak, so turning the game down does not change
        // the ducking.
        const float music_from = music.now * ducker_.gain(), effects_from = effects.now;
        const float out_from = master_.now * listener_.now;
        const float effects_to = effects.next(n, kBusSmoothing, rate_);
        float effects_peak = 0;
        for (int i = 0; i < 2 * n; ++i) effects_peak = std::max(effects_peak, std::fabs(effects_[i]));
        const float duck = ducker_.step(effects_peak * effects_to, n);
        const float music_to = music.next(n, kBusSmoothing, rate_) * duck;
        const float out_to = master_.next(n, kBusSmoothing, rate_) * listener_.next(n, kListenerSmoothing, rate_);

        float* out = stereo + 2 * done;
        const float inv = 1.0f / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) * inv;
            const float gm = music_from + (music_to - music_from) * t;
            const float ge = effects_from + (effects_to - effects_from) * t;
            const float go = out_from + (out_to - out_from) * t;
            out[2 * i] = (music_[2 * i] * gm + effects_[2 * i] * ge) * go;
            out[2 * i + 1] = (music_[2 * i + 1] * gm + effects_[2 * i + 1] * ge) * go;
        }
        // The meter comes after the limiter so that it measures what is really put out.
        limiter_.process(out, static_cast<std::size_t>(n));
        meter_.add(out, static_cast<std::size_t>(n));
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace bt
