// Sequencer: plays note data through synth voices into one clip. A tune is a grid of equal
// steps; each part is one voice's notes on that grid (a note starts on a step and is held for
// whole steps; a chord is several notes on one step). A looping tune is exactly its steps long
// and the tails of its last notes ring on over its start, so the loop has no seam. The mix is
// scaled so its loudest sample reaches the tune's level, which keeps it below full scale.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth_voice.h"

namespace bt::synth {

struct SeqNote {
    int step = 0;            // where it starts on the grid
    int length = 1;          // steps it is held
    float frequency = 0;     // Hz; 0: the voice's own pitch
};

struct SeqPart {
    std::string role;        // what it is in the arrangement: bass, harmony, melody, percussion, ...
    std::string voice;       // name in the voice list
    float volume = 1;        // 0..1
    std::vector<SeqNote> notes;
};

struct Tune {
    std::string name;
    double step = 0.125;     // seconds per step
    int steps = 0;           // the tune's length on the grid
    bool loop = false;       // music loops; an effect or jingle plays once
    float level = 0.7f;      // peak of the finished mix, above 0 and below 1
    std::vector<SeqPart> parts;
};

using VoiceList = std::map<std::string, SynthVoice>;

// The first frame of a step: rounded from the step's exact time, so steps never drift.
std::size_t step_frame(const Tune& tune, int step, int sample_rate);

// Frames of the rendered clip: the grid for a loop, the grid plus the last tail otherwise.
std::size_t tune_frames(const Tune& tune, const VoiceList& voices, int sample_rate);

// Mixes the tune as float samples; an empty result (logged) when a part names a voice the list
// lacks or the tune is empty.
std::vector<float> render_tune_samples(const Tune& tune, const VoiceList& voices, int sample_rate);

// The same as a mono clip named after the tune; null where the samples are empty.
AudioClipPtr render_tune(const Tune& tune, const VoiceList& voices, int sample_rate);

}  // namespace bt::synth
