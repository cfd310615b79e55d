#include "engine/audio/synth_voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace bt::synth {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kMinEdge = 0.002;  // seconds: the shortest attack or release, so nothing clicks

// Level at time t of a note held for `held` seconds.
double envelope(const SynthVoice& v, double t, double held) {
    const double attack = std::max<double>(v.attack, kMinEdge);
    const double release = std::max<double>(v.release, kMinEdge);
    auto shape = [&](double at) {
        if (at < attack) return at / attack;
        const double into = at - attack;
        if (v.decay <= 0) return static_cast<double>(v.sustain);
        // Exponential fall towards the sustain level, most of the way there by the decay time.
        return v.sustain + (1 - v.sustain) * std::exp(-4.0 * into / v.decay);
    };
    if (t < held) return shape(t);
    const double from = shape(held);
    const double after = t - held;
    return after >= release ? 0.0 : from * (1 - after / release);
}

// One-pole coefficient for a corner frequency.
double pole(double hz, int rate) { return 1 - std::exp(-kTwoPi * std::max(hz, 1.0) / rate); }

}  // namespace

double note_seconds(const SynthVoice& voice, double held) {
    return std::max(held, 0.0) + std::max<double>(voice.release, kMinEdge);
}

void add_note(const SynthVoice& v, float frequency, double held, float level, std::vector<float>& out,
              std::size_t start, bool wrap, int sample_rate, uint32_t seed) {
    if (out.empty() || level <= 0) return;
    const double base = frequency > 0 ? frequency : v.pitch;
    const double length = note_seconds(v, held);
    const auto frames = static_cast<std::size_t>(std::ceil(length * sample_rate));
    std::minstd_rand rng(seed == 0 ? 1u : seed);
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    double phase = 0, mod_phase = 0, low1 = 0, low2 = 0, high = 0;
    const double a_low = pole(v.cutoff, sample_rate);
    const double a_high = v.highpass > 0 ? pole(v.highpass, sample_rate) : 0;
    const double dt = 1.0 / sample_rate;
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t at = start + i;
        if (at >= out.size() && !wrap) break;
        const double t = static_cast<double>(i) * dt;
        const double env = envelope(v, t, held);
        double hz = base * std::pow(static_cast<double>(v.glide), std::min(t / std::max(length, dt), 1.0));
        if (v.vibrato > 0 && v.depth != 0)
            hz *= std::pow(2.0, v.depth / 12.0 * std::sin(kTwoPi * v.vibrato * t));
        double sample = 0;
        switch (v.kind) {
            case VoiceKind::Fm: {
                const double mod = std::sin(kTwoPi * mod_phase) * v.index * env;
                sample = std::sin(kTwoPi * phase + mod);
                mod_phase = std::fmod(mod_phase + hz * v.ratio * dt, 1.0);
                break;
            }
            case VoiceKind::Saw: {
                const double saw = 2 * phase - 1;
                // The corner opens with the envelope: bright at the strike, mellow as it holds.
                const double a = pole(v.cutoff * (0.35 + 0.65 * env), sample_rate);
                low1 += a * (saw - low1);
                low2 += a * (low1 - low2);
                sample = low2 * 1.6;
                break;
            }
            case VoiceKind::Noise: {
                const double n = white(rng);
                low1 += a_low * (n - low1);
                low2 += a_low * (low1 - low2);
                sample = low2;
                if (a_high > 0) {
                    high += a_high * (sample - high);
                    sample -= high;
                }
                sample *= 2.5;
                break;
            }
            case VoiceKind::Drum: {
                const double fall = v.decay > 0 ? std::exp(-5.0 * t / v.decay) : 0.0;
                hz *= 1 + (v.sweep - 1) * fall;
                sample = std::sin(kTwoPi * phase);
                break;
            }
        }
        phase = std::fmod(phase + hz * dt, 1.0);
        const std::size_t slot = at % out.size();
        out[slot] += static_cast<float>(sample * env * level * v.gain);
    }
}

}  // namespace bt::synth
