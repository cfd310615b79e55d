/*
 * Generates tones, noise and note sequences as mono clips. Each maker checks its arguments, builds
 * a key from those that shape the result, and gives the key and a generator to cached(), which
 * goes through the asset cache if there is one and otherwise runs the generator at once. Tones and
 * sequences share append_note() for their samples, and all three makers finish in
 * AudioClip::from_float().
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/assets/asset_cache.h"
#include "engine/assets/asset_key.h"
#include "engine/core/log.h"

namespace bt::synth {
namespace {

constexpr float kFadeSeconds = 0.005f;

bool check_common(const std::string& name, float amplitude, int sample_rate) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // The other range checks here on floats follow the same pattern.
    if (!(amplitude >= 0 && amplitude <= 1)) {
        log("Audio: synth clip '", name, "' refused: amplitude ", amplitude, " is outside 0..1");
        return false;
    }
    if (sample_rate < 8000 || sample_rate > AudioClip::kMaxSampleRate) {
        log("Audio: synth clip '", name, "' refused: sample rate ", sample_rate, " is outside 8000..",
            AudioClip::kMaxSampleRate);
        return false;
    }
    return true;
}

bool check_length(const std::string& name, float seconds) {
    if (!(seconds >= 0 && seconds <= kMaxSeconds)) {
        log("Audio: synth clip '", name, "' refused: length ", seconds, " s is outside 0..", kMaxSeconds);
        return false;
    }
    return true;
}

std::size_t frames_for(double seconds, int sample_rate) {
    // Rounds to the nearest frame: 0.0001 s at 44100 is 4.41 and gives 4.
    return static_cast<std::size_t>(std::llround(seconds * sample_rate));
}

// One period's value at phase 0..1.
float wave_at(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(2 * std::numbers::pi * phase));
        case Wave::Square: return phase < 0.5 ? 1.0f : -1.0f;
        // Rises from -1 at phase 0 to 1 at 0.5 and falls back, crossing 0 at 0.25 and 0.75.
        case Wave::Triangle: return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
    }
    return 0;
}

// Appends `frames` samples of the wave with a short fade at both ends.
void append_note(std::vector<float>& out, Wave wave, float frequency, std::size_t frames, float amplitude,
                 int sample_rate) {
    // Half the note is the limit, so the two fades cannot overlap: at 8000 Hz a full fade is 40
    // frames, but a 50-frame note gets 25. With any fade the first and last samples are zero, so
    // neighbouring notes meet without a click. A one-frame note gets no fade.
    const std::size_t fade = std::min(frames / 2, frames_for(kFadeSeconds, sample_rate));
    for (std::size_t i = 0; i < frames; ++i) {
        float gain = amplitude;
        if (fade > 0) {
            if (i < fade) gain *= static_cast<float>(i) / static_cast<float>(fade);
            else if (frames - 1 - i < fade) gain *= static_cast<float>(frames - 1 - i) / static_cast<float>(fade);
        }
        // The phase comes from the sample index and is not summed step by step, so rounding errors
        // do not build up over a long note.
        const double phase = std::fmod(static_cast<double>(i) * frequency / sample_rate, 1.0);
        // Frequency 0 is a rest: its zeros are still appended, which keeps later notes in their
        // place.
        out.push_back(frequency > 0 ? gain * wave_at(wave, phase) : 0.0f);
    }
}

// The clip of these parameters from the engine's asset cache when it has one.
template <typename Make>
AudioClipPtr cached(const AssetKey& key, Make make) {
    if (AssetCache* cache = AssetCache::current()) return cache->clip(key.str(), make);
    return make();
}

}  // namespace

// Twelve notes double the frequency: 69 gives 440 Hz, 81 gives 880 and 57 gives 220.
float midi_frequency(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

AudioClipPtr tone(std::string name, Wave wave, float frequency, float seconds, float amplitude, int sample_rate) {
    if (!check_common(name, amplitude, sample_rate) || !check_length(name, seconds)) return nullptr;
    if (!(frequency > 0 && std::isfinite(frequency))) {
        log("Audio: synth clip '", name, "' refused: frequency ", frequency, " Hz is not positive");
        return nullptr;
    }
    AssetKey key("Tone");
    key.add(name).add(static_cast<int>(wave)).add(frequency).add(seconds).add(amplitude).add(sample_rate);
    // The generator captures the parameters by reference, so it may only run before this function
    // returns. The same holds for the other makers.
    return cached(key, [&] {
        std::vector<float> samples;
        const std::size_t frames = frames_for(seconds, sample_rate);
        samples.reserve(frames);
        append_note(samples, wave, frequency, frames, amplitude, sample_rate);
        return AudioClip::from_float(name, samples, sample_rate, 1);
    });
}

AudioClipPtr noise_burst(std::string name, float seconds, float amplitude, uint32_t seed, int sample_rate) {
    if (!check_common(name, amplitude, sample_rate) || !check_length(name, seconds)) return nullptr;
    AssetKey key("Noise");
    // Seed 0 is replaced by 1 both here and in the generator, so the two seeds share one key and
    // one sound.
    key.add(name).add(seconds).add(amplitude).add(seed == 0 ? 1u : seed).add(sample_rate);
    return cached(key, [&] {
        std::minstd_rand rng(seed == 0 ? 1u : seed);
        std::uniform_real_distribution<float> white(-1.0f, 1.0f);
        const std::size_t frames = frames_for(seconds, sample_rate);
        // Down to about -60 dB by the end.
        const double decay = frames > 0 ? std::log(1000.0) / static_cast<double>(frames) : 0;
        std::vector<float> samples(frames);
        for (std::size_t i = 0; i < frames; ++i)
            samples[i] = amplitude * static_cast<float>(std::exp(-decay * static_cast<double>(i))) * white(rng);
        return AudioClip::from_float(name, samples, sample_rate, 1);
    });
}

AudioClipPtr sequence(std::string name, const std::vector<Note>& notes, Wave wave, float amplitude, int sample_rate) {
    if (!check_common(name, amplitude, sample_rate)) return nullptr;
    double total = 0;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const Note& n = notes[i];
        if (!(n.frequency >= 0 && std::isfinite(n.frequency))) {
            log("Audio: synth clip '", name, "' refused: note ", i, " has frequency ", n.frequency, " Hz");
            return nullptr;
        }
        if (!(n.seconds >= 0 && std::isfinite(n.seconds))) {
            log("Audio: synth clip '", name, "' refused: note ", i, " lasts ", n.seconds, " s");
            return nullptr;
        }
        total += n.seconds;
    }
    // Notes have no upper limit of their own; only their sum is held to kMaxSeconds. An empty list
    // sums to 0 and passes.
    if (!check_length(name, static_cast<float>(total))) return nullptr;
    AssetKey key("Sequence");
    key.add(name).add(static_cast<int>(wave)).add(amplitude).add(sample_rate);
    for (const Note& n : notes) key.add(n.frequency).add(n.seconds);
    return cached(key, [&] {
        std::vector<float> samples;
        samples.reserve(frames_for(total, sample_rate));
        // Each note ends where the running total says, so rounding never drifts the tune.
        double elapsed = 0;
        for (const Note& n : notes) {
            // Three notes of 0.0003 s at 8000 Hz are 2.4 frames each. The running ends round to 2,
            // 5 and 7, giving lengths 2, 3 and 2, where rounding each note alone would give only 6
            // frames in all.
            const std::size_t start = frames_for(elapsed, sample_rate);
            elapsed += n.seconds;
            const std::size_t end = frames_for(elapsed, sample_rate);
            append_note(samples, wave, n.frequency, end - start, amplitude, sample_rate);
        }
        return AudioClip::from_float(name, samples, sample_rate, 1);
    });
}

}  // namespace bt::synth
