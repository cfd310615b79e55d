// SynthVoice: one shaped instrument of the music and the effects. A note is an envelope
// (attack, decay to a sustain level, release after the note is let go) over one of four tone
// sources, each softened so none is a bare square or saw: a two-operator FM tone whose
// brightness follows the envelope, a saw through a two-pole low-pass, filtered white noise, and
// a sine whose pitch sweeps down (or up) to the note's, for drums, thuds and springs. Glide
// bends the pitch across the note and vibrato wobbles it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bt::synth {

enum class VoiceKind { Fm, Saw, Noise, Drum };

struct SynthVoice {
    VoiceKind kind = VoiceKind::Fm;
    float attack = 0.005f;   // seconds to full level
    float decay = 0.1f;      // seconds from full level to sustain
    float sustain = 0.7f;    // level held while the note lasts, 0..1
    float release = 0.1f;    // seconds to silence once the note ends
    float ratio = 1;         // FM: modulator frequency / carrier frequency
    float index = 1;         // FM: modulation depth at full level
    float cutoff = 4000;     // Saw, Noise: low-pass corner in Hz
    float highpass = 0;      // Noise: high-pass corner in Hz (0: none)
    float sweep = 1;         // Drum: start pitch / note pitch, reached over the decay
    float glide = 1;         // pitch at the note's end / pitch at its start
    float vibrato = 0;       // Hz
    float depth = 0;         // vibrato depth in semitones
    float pitch = 440;       // Hz of a note that names no pitch (drum hits)
    float gain = 1;          // the voice's own level, 0..1
};

// Seconds a note held for `held` seconds sounds, release included.
double note_seconds(const SynthVoice& voice, double held);

// Adds one note into `out` from frame `start` on; samples past the end wrap to the front when
// `wrap` (a looping track), otherwise they are dropped. `seed` drives the noise.
void add_note(const SynthVoice& voice, float frequency, double held, float level, std::vector<float>& out,
              std::size_t start, bool wrap, int sample_rate, uint32_t seed);

}  // namespace bt::synth
