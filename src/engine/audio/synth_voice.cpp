#include "engine/audio/synth_voice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace bt::synth {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kMinEdge = 0.002;  // seconds: the shortest attack or release, so nothing clicks
constexpr int kFilterEvery = 16;    // samples between updates of the saw's moving corner and the vibrato

// Sine of a phase in cycles, from a table with linear steps between its entries: far cheaper
// than std::sin and, at 4096 entries, within 1e-6 of it (below a 16-bit sample's step).
double sine(double cycles) {
    constexpr int kSize = 4096;
    static const auto table = [] {
        std::array<double, kSize + 1> t{};
        for (int i = 0; i <= kSize; ++i) t[static_cast<std::size_t>(i)] = std::sin(kTwoPi * i / kSize);
        return t;
    }();
    const double at = (cycles - std::floor(cycles)) * kSize;
    const auto i = static_cast<std::size_t>(at);
    const double frac = at - static_cast<double>(i);
    return table[i] + (table[i + 1] - table[i]) * frac;
}

// One-pole coefficient for a corner frequency.
double pole(double hz, int rate) { return 1 - std::exp(-kTwoPi * std::max(hz, 1.0) / rate); }

void advance(double& phase, double by) {
    phase += by;
    phase -= std::floor(phase);
}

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
    const double dt = 1.0 / sample_rate;
    std::minstd_rand rng(seed == 0 ? 1u : seed);
    std::uniform_real_distribution<double> white(-1.0, 1.0);

    // The envelope runs by stages, each a step per sample: a linear rise over the attack, an
    // exponential fall towards the sustain level (most of the way there by the decay time)
    // while the note is held, then a linear fall to silence over the release.
    const double attack = std::max<double>(v.attack, kMinEdge);
    const double release = std::max<double>(v.release, kMinEdge);
    const double fall = v.decay > 0 ? std::exp(-4.0 * dt / v.decay) : 0.0;
    double toward = 1;     // what is left of the fall from full level to sustain
    double env = 0, released_from = -1;
    // The drum's sweep falls 5 times faster than the envelope's decay.
    const double sweep_fall = v.decay > 0 ? std::exp(-5.0 * dt / v.decay) : 0.0;
    double sweep_left = 1;
    const bool gliding = v.glide != 1;
    const double glide_step = gliding ? std::exp(std::log(static_cast<double>(v.glide)) * dt / std::max(length, dt)) : 1;
    double glided = 1;
    const bool wobbling = v.vibrato > 0 && v.depth != 0;
    double wobble = 1;

    double phase = 0, mod_phase = 0, low1 = 0, low2 = 0, high = 0;
    const double a_low = pole(v.cutoff, sample_rate);
    const double a_high = v.highpass > 0 ? pole(v.highpass, sample_rate) : 0;
    double a_saw = a_low;
    const float gain = level * v.gain;
    std::size_t at = start % out.size();
    if (start >= out.size() && !wrap) return;
    for (std::size_t i = 0; i < frames; ++i, ++at) {
        if (at == out.size()) {
            if (!wrap) break;
            at = 0;
        }
        const double t = static_cast<double>(i) * dt;
        if (t < held) {
            if (t < attack) {
                env = t / attack;
            } else {
                env = v.sustain + (1 - v.sustain) * toward;
                toward *= fall;
            }
        } else {
            if (released_from < 0) released_from = env;
            const double after = t - held;
            env = after >= release ? 0.0 : released_from * (1 - after / release);
        }
        double hz = base * glided;
        glided *= glide_step;
        if (wobbling) {
            if (i % kFilterEvery == 0) wobble = std::exp2(v.depth / 12.0 * std::sin(kTwoPi * v.vibrato * t));
            hz *= wobble;
        }
        double sample = 0;
        switch (v.kind) {
            case VoiceKind::Fm: {
                const double mod = sine(mod_phase) * v.index * env;  // radians of phase shift
                sample = sine(phase + mod / kTwoPi);
                advance(mod_phase, hz * v.ratio * dt);
                break;
            }
            case VoiceKind::Saw: {
                // The corner opens with the envelope: bright at the strike, mellow as it holds.
                if (i % kFilterEvery == 0) a_saw = pole(v.cutoff * (0.35 + 0.65 * env), sample_rate);
                low1 += a_saw * (2 * phase - 1 - low1);
                low2 += a_saw * (low1 - low2);
                sample = low2 * 1.6;
                break;
            }
            case VoiceKind::Noise: {
                low1 += a_low * (white(rng) - low1);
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
                hz *= 1 + (v.sweep - 1) * sweep_left;
                sweep_left *= sweep_fall;
                sample = sine(phase);
                break;
            }
        }
        advance(phase, hz * dt);
        out[at] += static_cast<float>(sample * env) * gain;
    }
}

}  // namespace bt::synth
