// synth: small tone generators, so the game can make its music, jingles and clicks at start
// without sound files. Every clip is mono 16-bit; notes get a short fade in and out so they
// do not click. All output is deterministic (noise from its own seeded generator), so with an
// AssetCache on the running engine equal requests share one clip.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace bt::synth {

constexpr int kSampleRate = 22050;
constexpr float kMaxSeconds = 600;  // longer requests are refused

enum class Wave { Sine, Square, Triangle };

struct Note {
    float frequency = 0;  // Hz; 0 is a rest
    float seconds = 0;
};

// Equal temperament, MIDI numbering: 69 is A4 = 440 Hz, 60 is middle C.
float midi_frequency(int note);

// Each returns null, with a log line naming the clip and the bad value, for a non-finite or
// negative length or one above kMaxSeconds, a frequency that is not positive (notes: negative),
// an amplitude outside 0..1 or a sample rate outside 8000..AudioClip::kMaxSampleRate.
AudioClipPtr tone(std::string name, Wave wave, float frequency, float seconds, float amplitude = 0.5f,
                  int sample_rate = kSampleRate);
// White noise that dies away exponentially: hits, thuds, crashes.
AudioClipPtr noise_burst(std::string name, float seconds, float amplitude = 0.5f, uint32_t seed = 1,
                         int sample_rate = kSampleRate);
// The notes one after another, in one clip as long as their sum.
AudioClipPtr sequence(std::string name, const std::vector<Note>& notes, Wave wave, float amplitude = 0.5f,
                      int sample_rate = kSampleRate);

}  // namespace bt::synth
