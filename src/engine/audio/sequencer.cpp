/*
 * Sums a tune's notes with add_note into one mono buffer, sized beforehand by tune_frames, then
 * scales it to the tune's level. Voice names are checked before any mixing, because tune_frames
 * skips unknown ones and the note loop looks them up with at, which would throw.
 */
#include "engine/audio/sequencer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace bt::synth {

// At 0.125 s and 22050 Hz a step is 2756.25 frames, so step 3 starts at 8269, where adding up
// rounded steps would give 8268.
std::size_t step_frame(const Tune& tune, int step, int sample_rate) {
    return static_cast<std::size_t>(std::llround(static_cast<double>(step) * tune.step * sample_rate));
}

std::size_t tune_frames(const Tune& tune, const VoiceList& voices, int sample_rate) {
    std::size_t frames = step_frame(tune, tune.steps, sample_rate);
    if (tune.loop) return frames;
    for (const SeqPart& part : tune.parts) {
        auto v = voices.find(part.voice);
        if (v == voices.end()) continue;
        for (const SeqNote& n : part.notes) {
            // With 16 steps of 0.125 s, a one-step note on step 15 with a 0.3 s release ends at
            // 2.3 s, past the 2 s grid.
            const double end = static_cast<double>(n.step) * tune.step + note_seconds(v->second, n.length * tune.step);
            frames = std::max(frames, static_cast<std::size_t>(std::ceil(end * sample_rate)));
        }
    }
    return frames;
}

std::vector<float> render_tune_samples(const Tune& tune, const VoiceList& voices, int sample_rate) {
    for (const SeqPart& part : tune.parts)
        if (!voices.contains(part.voice)) {
            log("Audio: tune '", tune.name, "' refused: its ", part.role, " part plays voice '", part.voice,
                "', which is not in the voice list");
            return {};
        }
    std::vector<float> out(tune_frames(tune, voices, sample_rate), 0.0f);
    if (out.empty()) {
        log("Audio: tune '", tune.name, "' refused: it is empty");
        return {};
    }
    // Each note gets its own seed, so repeated noise hits differ, yet every render of the tune is
    // the same.
    uint32_t seed = 1;
    for (const SeqPart& part : tune.parts) {
        const SynthVoice& voice = voices.at(part.voice);
        for (const SeqNote& n : part.notes)
            add_note(voice, n.frequency, n.length * tune.step, part.volume, out, step_frame(tune, n.step, sample_rate),
                     tune.loop, sample_rate, seed++);
    }
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    // A silent mix is left alone, as there is no peak to divide by. Quiet mixes are scaled up as
    // well as loud ones down.
    if (peak > 0) {
        const float scale = std::clamp(tune.level, 0.0f, 0.98f) / peak;
        for (float& s : out) s *= scale;
    }
    return out;
}

AudioClipPtr render_tune(const Tune& tune, const VoiceList& voices, int sample_rate) {
    std::vector<float> samples = render_tune_samples(tune, voices, sample_rate);
    if (samples.empty()) return nullptr;
    return AudioClip::from_float(tune.name, samples, sample_rate, 1);
}

}  // namespace bt::synth
