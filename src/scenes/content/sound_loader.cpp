/*
 * Turns the sound JSON into a SoundBook, checking values as they are read. read_sounds takes the
 * voices first, because read_tune looks each part's voice up in that finished list; tunes and
 * effects then share read_tune, told apart by a flag. A part's notes go from read_part_notes to
 * read_notes, which appends them and hands back the step reached, so patterns follow one another
 * on one time line. Errors are raised through the reader of the offending value, and the code
 * after a fail call relies on it not returning.
 */
#include "scenes/content/sound_loader.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "engine/audio/synth.h"
#include "scenes/content/json_reader.h"

namespace bt {
namespace {

using synth::SynthVoice;
using synth::Tune;

// What the game plays by name; the file must give each of them.
const char* const kTunes[] = {"menu", "town", "farm", "level_failed", "level_completed"};
const char* const kEffects[] = {"click",     "hit",        "bite",         "step",          "coin",
                                "crate",     "clink",      "fence",        "ring",          "task_done",
                                "quest_start", "quest_done", "shot",       "horn",          "jump_pad",
                                "call_Wolf", "call_Fox", "call_Bear", "call_Racoon", "call_Rabbit",
                                "call_Dear", "call_Moose", "call_Tiger", "call_Cougar", "call_Boar"};
// Required of looping tunes only. Further roles and several parts of one role are accepted.
const char* const kMusicRoles[] = {"bass", "harmony", "melody", "percussion"};

// Bounds the step reached in a whole part, not in one pattern, as read_notes counts on from the
// step it is given.
constexpr int kMostSteps = 4096;

float ranged(const JsonReader& r, float least, float most) {
    const float v = r.number();
    // Both ends are allowed. Written as a negation so that NaN, which fails every comparison, is
    // refused too.
    if (!(v >= least && v <= most)) {
        std::ostringstream s;
        s << "must be from " << least << " to " << most;
        r.fail(s.str());
    }
    return v;
}

// The fallback is returned as it is; only a value present in the file is held to the range.
float optional(const JsonReader& r, const char* field, float fallback, float least, float most) {
    return r.has(field) ? ranged(r.at(field), least, most) : fallback;
}

// C4 is middle C (MIDI 60); false when the text is not a note name.
bool note_frequency(const std::string& text, float& hz) {
    // Semitones above the C of the same octave. Octaves change number at C, so A and B, first in
    // the index, sit at 9 and 11.
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return false;
    int semitone = kSemitone[text[0] - 'A'];
    std::size_t i = 1;
    // May leave 0 to 11, which the sum below absorbs: Cb4 gives 60 - 1 = 59, the same as B3.
    if (text[i] == '#') ++semitone, ++i;
    else if (text[i] == 'b') --semitone, ++i;
    if (i >= text.size()) return false;
    const std::string octave_text = text.substr(i);
    // Octaves run from -1 to 9. Settling the form here means std::stoi below cannot throw.
    if (octave_text != "-1" && (octave_text.size() != 1 || !std::isdigit(static_cast<unsigned char>(octave_text[0]))))
        return false;
    const int octave = std::stoi(octave_text);
    // A4 gives 12 * 5 + 9 = 69.
    hz = synth::midi_frequency(12 * (octave + 1) + semitone);
    return true;
}

SynthVoice read_voice(const JsonReader& r) {
    r.only({"kind", "attack", "decay", "sustain", "release", "ratio", "index", "cutoff", "highpass", "sweep",
                    "glide", "vibrato", "depth", "pitch", "gain"});
    SynthVoice v;
    JsonReader kind = r.at("kind");
    const std::string k = kind.string();
    if (k == "fm") v.kind = synth::VoiceKind::Fm;
    else if (k == "saw") v.kind = synth::VoiceKind::Saw;
    else if (k == "noise") v.kind = synth::VoiceKind::Noise;
    else if (k == "drum") v.kind = synth::VoiceKind::Drum;
    else kind.fail("is not a voice kind (fm, saw, noise, drum)");
    // Each fallback is the field's own default in SynthVoice, so a voice lists only what it
    // changes.
    v.attack = optional(r, "attack", v.attack, 0, 10);
    v.decay = optional(r, "decay", v.decay, 0, 10);
    v.sustain = optional(r, "sustain", v.sustain, 0, 1);
    v.release = optional(r, "release", v.release, 0, 10);
    v.ratio = optional(r, "ratio", v.ratio, 0, 16);
    v.index = optional(r, "index", v.index, 0, 20);
    v.cutoff = optional(r, "cutoff", v.cutoff, 20, 20000);
    v.highpass = optional(r, "highpass", v.highpass, 0, 20000);
    v.sweep = optional(r, "sweep", v.sweep, 0.1f, 16);
    v.glide = optional(r, "glide", v.glide, 0.1f, 10);
    v.vibrato = optional(r, "vibrato", v.vibrato, 0, 20);
    v.depth = optional(r, "depth", v.depth, 0, 12);
    v.pitch = optional(r, "pitch", v.pitch, 20, 20000);
    v.gain = optional(r, "gain", v.gain, 0, 1);
    return v;
}

// Appends the notes of one line of tokens from `step` on; returns the step after its last.
int read_notes(const JsonReader& r, const std::string& text, int step, std::vector<synth::SeqNote>& out) {
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        std::string pitches = token;
        int length = 1;
        if (auto colon = token.find(':'); colon != std::string::npos) {
            pitches = token.substr(0, colon);
            const std::string digits = token.substr(colon + 1);
            // The order matters: std::stoi runs, and sets length, only once the text is known to
            // be one to four digits. all_of accepts an empty string, hence the separate test for
            // "C4:".
            if (digits.empty() || digits.size() > 4 ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
                (length = std::stoi(digits)) < 1)
                r.fail("\"" + token + "\" holds for no whole number of steps (write NOTE:STEPS, STEPS from 1)");
        }
        // A rest adds no note but still moves the step on below.
        if (pitches != "r") {
            std::size_t from = 0;
            while (true) {
                const std::size_t plus = pitches.find('+', from);
                // Splits a chord: "C4+E4+G4:4" at step 8 adds three notes at step 8, each 4 long,
                // and the line goes on at 12. A trailing plus leaves an empty name, which is
                // refused.
                const std::string one = pitches.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                float hz = 0;
                // For x the name is not parsed and hz stays 0, which marks the voice's own pitch.
                if (one != "x" && !note_frequency(one, hz))
                    r.fail("\"" + token + "\" is not a note (C4, F#3, Bb2, x for the voice's pitch, r for a rest)");
                out.push_back({step, length, hz});
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        step += length;
        if (step > kMostSteps) r.fail("runs past " + std::to_string(kMostSteps) + " steps");
    }
    return step;
}

// A part's notes: "notes" in one line, or named "patterns" strung together by "order".
int read_part_notes(const JsonReader& r, synth::SeqPart& part) {
    if (r.has("notes")) {
        if (r.has("patterns") || r.has("order")) r.fail("gives both notes and patterns");
        JsonReader notes = r.at("notes");
        return read_notes(notes, notes.string(), 0, part.notes);
    }
    JsonReader patterns = r.at("patterns");
    JsonReader order = r.at("order");
    std::istringstream in(order.string());
    std::string name;
    int step = 0;
    while (in >> name) {
        if (!patterns.has(name)) order.fail("names the pattern \"" + name + "\", which the part does not have");
        JsonReader pattern = patterns.at(name);
        // With a of 16 steps and b of 8, the order "a b a" starts them at 0, 16 and 24 and returns
        // 40.
        step = read_notes(pattern, pattern.string(), step, part.notes);
    }
    return step;
}

Tune read_tune(const JsonReader& r, const std::string& name, const synth::VoiceList& voices, bool effect) {
    // The two spreads are allowed here but read by read_sounds, as they belong to the EffectData
    // around the tune.
    if (effect) r.only({"step", "level", "pitch_spread", "level_spread", "parts"});
    else r.only({"bpm", "steps_per_beat", "loop", "level", "parts"});
    Tune t;
    t.name = name;
    if (effect) {
        t.step = ranged(r.at("step"), 0.005f, 2);
    } else {
        const float bpm = ranged(r.at("bpm"), 40, 240);
        const int per_beat = r.at("steps_per_beat").in_range(1, 8);
        // Seconds per step, as an effect gives directly: 120 bpm with 4 steps a beat makes 0.125.
        t.step = 60.0 / bpm / per_beat;
        t.loop = r.at("loop").boolean();
    }
    t.level = ranged(r.at("level"), 0.05f, 0.95f);
    JsonReader parts = r.at("parts");
    if (parts.size() == 0) parts.fail("needs at least one part");
    std::set<std::string> roles;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        JsonReader p = parts.element(i);
        p.only({"role", "voice", "volume", "notes", "patterns", "order"});
        synth::SeqPart part;
        part.role = p.at("role").string();
        JsonReader voice = p.at("voice");
        part.voice = voice.string();
        if (!voices.contains(part.voice)) voice.fail("is not a voice of the file's voice list");
        part.volume = optional(p, "volume", 1, 0, 1);
        const int steps = read_part_notes(p, part);
        // Counts steps, not notes, so a part of rests alone passes while an empty line or order
        // does not.
        if (steps == 0) p.fail("has no steps");
        if (i == 0) t.steps = steps;
        else if (steps != t.steps)
            p.fail("lasts " + std::to_string(steps) + " steps where parts[0] lasts " + std::to_string(t.steps));
        // Must come before the move below, which may empty part.role.
        roles.insert(part.role);
        t.parts.push_back(std::move(part));
    }
    // The step bound alone is not enough: at 40 bpm and one step a beat, 4096 steps would last
    // 6144 seconds.
    if (t.steps * t.step > synth::kMaxSeconds) parts.fail("lasts longer than 600 seconds");
    if (t.loop)
        for (const char* role : kMusicRoles)
            if (!roles.contains(role)) parts.fail(std::string("music needs a ") + role + " part");
    return t;
}

}  // namespace

synth::SoundBook read_sounds(const std::filesystem::path& file) {
    nlohmann::json j = JsonReader::parse_file(file);
    JsonReader r(j, file.string(), "");
    r.only({"voices", "tunes", "effects"});
    synth::SoundBook book;
    JsonReader voices = r.at("voices");
    for (const std::string& name : voices.keys()) book.voices[name] = read_voice(voices.at(name));
    JsonReader tunes = r.at("tunes");
    for (const std::string& name : tunes.keys()) book.tunes[name] = read_tune(tunes.at(name), name, book.voices, false);
    JsonReader effects = r.at("effects");
    for (const std::string& name : effects.keys()) {
        JsonReader e = effects.at(name);
        synth::EffectData& effect = book.effects[name];
        effect.tune = read_tune(e, name, book.voices, true);
        effect.pitch_spread = optional(e, "pitch_spread", 0, 0, 0.5f);
        effect.level_spread = optional(e, "level_spread", 0, 0, 0.9f);
    }
    // Checked last, against the filled book. Names beyond the required ones stay in it.
    for (const char* name : kTunes)
        if (!book.tunes.contains(name)) tunes.fail(std::string("has no tune \"") + name + "\", which the game plays");
    for (const char* name : kEffects)
        if (!book.effects.contains(name))
            effects.fail(std::string("has no effect \"") + name + "\", which the game plays");
    return book;
}

}  // namespace bt
