// content/sounds.json: every kind of wrong value refused naming the file, the field and the
// value; and the shipped music measured as a player would hear it: each track at least 30 s
// before it repeats, under full scale, and not one voice a bare square wave. The tracks are
// written as WAV files beside the test's temporary files, for a person to listen to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include <nlohmann/json.hpp>

#include "engine/audio/synth.h"
#include "scenes/content/content_loader.h"
#include "scenes/content/json_reader.h"
#include "scenes/content/sound_loader.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Gives a path under TEST_TMPDIR when that is set, otherwise under the system's temporary folder.
// The folder is made on each call, which does nothing if it exists; the file itself is left for
// the caller to write. Nothing here is deleted afterwards, so the WAV files stay for listening.
fs::path scratch(const std::string& name) {
    const char* base = std::getenv("TEST_TMPDIR");
    fs::path dir = fs::path(base ? base : fs::temp_directory_path().string()) / "sounds_content";
    fs::create_directories(dir);
    return dir / name;
}

// Parses the file anew on each call, so a caller may edit the result without touching another
// case's copy.
json shipped() {
    std::ifstream in(bt::shipped_content_dir() / "sounds.json");
    return json::parse(in);
}

// The unnamed namespace keeps this struct apart from others called BadCase in the test program,
// whose fields differ.
struct BadCase {
    std::function<void(json&)> edit;
    const char* field;  // the path the message names
    const char* says;   // and what it says, with the value
};

// Calls read_sounds directly, which reports a mistake by throwing ContentError, where load_content
// returns the message as a string.
TEST(SoundsContent, WrongValuesAreRefusedNamingTheFileTheFieldAndTheValue) {
    const BadCase cases[] = {
        {[](json& j) { j["voices"]["bass"]["kind"] = "square"; }, "voices.bass.kind",
         "is not a voice kind (fm, saw, noise, drum), got \"square\""},
        {[](json& j) { j["voices"]["pad"]["sustain"] = 1.5; }, "voices.pad.sustain", "must be from 0 to 1, got 1.5"},
        {[](json& j) { j["voices"]["pad"]["cutof"] = 900; }, "voices.pad.cutof", "unknown field (did you mean \"cutoff\"?)"},
        {[](json& j) { j["tunes"]["menu"]["parts"][0]["voice"] = "tuba"; }, "tunes.menu.parts[0].voice",
         "is not a voice of the file's voice list, got \"tuba\""},
        {[](json& j) { j["tunes"]["menu"]["parts"][0]["patterns"]["a"] = "C2:3 H2"; },
         "tunes.menu.parts[0].patterns.a", "\"H2\" is not a note"},
        {[](json& j) { j["tunes"]["menu"]["parts"][0]["patterns"]["a"] = "C2:0"; },
         "tunes.menu.parts[0].patterns.a", "\"C2:0\" holds for no whole number of steps"},
        {[](json& j) { j["tunes"]["menu"]["parts"][0]["order"] = "a b z"; }, "tunes.menu.parts[0].order",
         "names the pattern \"z\", which the part does not have"},
        {[](json& j) { j["tunes"]["menu"]["parts"][1]["order"] = "a b c"; }, "tunes.menu.parts[1]",
         "lasts 96 steps where parts[0] lasts 128"},
        {[](json& j) {
             // remove_if moves the parts to keep to the front and returns where they end; erase
             // then cuts off the rest. The lookup on a const object needs the key to exist, so
             // each farm part must have a role.
             auto& parts = j["tunes"]["farm"]["parts"];
             parts.erase(std::remove_if(parts.begin(), parts.end(), [](const json& p) { return p["role"] == "percussion"; }),
                         parts.end());
         },
         "tunes.farm.parts", "music needs a percussion part"},
        {[](json& j) { j["tunes"]["town"]["bpm"] = 300; }, "tunes.town.bpm", "must be from 40 to 240, got 300"},
        {[](json& j) { j["tunes"]["town"]["level"] = 1.2; }, "tunes.town.level", "must be from 0.05 to 0.95, got 1.2"},
        {[](json& j) { j["tunes"].erase("farm"); }, "tunes", "has no tune \"farm\", which the game plays"},
        {[](json& j) { j["effects"].erase("coin"); }, "effects", "has no effect \"coin\", which the game plays"},
        {[](json& j) { j["effects"]["coin"]["pitch_spread"] = -0.1; }, "effects.coin.pitch_spread",
         "must be from 0 to 0.5, got -0.1"},
        {[](json& j) { j["effects"]["coin"]["parts"][0]["notes"] = 7; }, "effects.coin.parts[0].notes",
         "expected a string"},
    };
    // One file serves all the cases, since opening it for writing empties it first.
    const fs::path file = scratch("bad_sounds.json");
    for (const BadCase& c : cases) {
        json j = shipped();
        c.edit(j);
        std::ofstream(file) << j.dump(1);
        try {
            bt::read_sounds(file);
            // Reached only when the file was read without complaint. ADD_FAILURE records this and
            // carries on, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.field;
        } catch (const bt::ContentError& e) {
            const std::string what = e.what();
            // The colon and space after the field pin the whole path: an error at tunes.menu would
            // not satisfy a case that expects tunes.
            EXPECT_NE(what.find(file.string() + ": " + c.field + ": "), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

TEST(SoundsContent, NoteNamesAreEqualTemperedFromMiddleC) {
    json j = shipped();
    // Seven tokens cover a natural, the A4 reference, a flat, a sharp, a negative octave with a
    // length, a rest and an unpitched hit.
    j["effects"]["coin"]["parts"][0]["notes"] = "C4 A4 Bb3 F#5 C-1:2 r x";
    const fs::path file = scratch("notes.json");
    std::ofstream(file) << j.dump();
    // The tune is copied out, because the book returned by read_sounds is gone at the end of this
    // statement and a reference into it would dangle.
    const bt::synth::Tune coin = bt::read_sounds(file).effects.at("coin").tune;
    const auto& notes = coin.parts[0].notes;
    // The rest takes up a step but makes no note, so seven tokens give six notes.
    ASSERT_EQ(notes.size(), 6u);
    // Each semitone is a factor of the twelfth root of 2 from A4 at 440. C4 is nine below, 440 *
    // 2^(-9/12) = 261.63, and F#5 is nine above, 739.99. The x has no pitch and reads as 0.
    const float want[] = {261.63f, 440.0f, 233.08f, 739.99f, 8.18f, 0.0f};
    // C-1:2 begins at step 4 and holds 4 and 5, the rest takes 6, so x starts at 7 and the tune is
    // 8 steps long.
    const int starts[] = {0, 1, 2, 3, 4, 7};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_NEAR(notes[i].frequency, want[i], 0.01f) << i;
        EXPECT_EQ(notes[i].step, starts[i]) << i;
    }
    EXPECT_EQ(notes[4].length, 2);
    EXPECT_EQ(coin.steps, 8);
}

// --------------------------------------------------------------- measured

void write_wav(const fs::path& file, const std::vector<float>& samples, int rate) {
    // Binary mode matters on Windows, where text mode would add a byte before each sample byte
    // that equals a newline.
    std::ofstream out(file, std::ios::binary);
    // Bytes go out in the machine's own order. WAV is little-endian, so the header and samples
    // rely on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size covers all that follows this field: 4 bytes for WAVE, 24 for the format chunk, 8
    // for the data header, 36 together, and then the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format chunk holds 16 bytes: format 1 for plain PCM, one channel, the rate, the bytes
    // per second, 2 bytes per frame and 16 bits per sample. The rate is doubled for bytes per
    // second because each mono sample takes two.
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // Clamping first keeps the rounded value within 16 bits: 0.5 becomes 16384, and anything over
    // 1 becomes 32767 instead of wrapping to a negative number.
    for (float s : samples) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
}

// The root of the mean square, summed in double so that a long track does not lose its small
// terms. An empty track gives 0, not a division by zero.
double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += static_cast<double>(x) * x;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

// The shortest whole number of steps after which the looped track sounds as it did (within a
// hundredth of its level), or the track's own length when no shorter shift matches.
double repeat_seconds(const std::vector<float>& s, const bt::synth::Tune& t, int rate) {
    const double level = rms(s);
    // Shifts are tried from the shortest up, so the first match is the answer. A silent track has
    // a level of 0, which no difference is below, so it falls through to its full length.
    for (int shift = 1; shift < t.steps; ++shift) {
        const std::size_t lag = bt::synth::step_frame(t, shift, rate);
        double diff = 0;
        std::size_t n = 0;
        // Compares every seventh sample with the one a shift later, and n counts the pairs for the
        // mean. The modulo joins the end of the track to its start, as looped playback does.
        for (std::size_t i = 0; i < s.size(); i += 7, ++n) {
            const double d = s[i] - s[(i + lag) % s.size()];
            diff += d * d;
        }
        if (std::sqrt(diff / static_cast<double>(n)) < 0.01 * level) return shift * t.step;
    }
    return t.steps * t.step;
}

// Reads the shipped sound file once for the suite. The tests share book_ and must only read it, or
// the result would depend on their order.
class ShippedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() { book_ = bt::read_sounds(bt::shipped_content_dir() / "sounds.json"); }
    static inline bt::synth::SoundBook book_;
};

TEST_F(ShippedSounds, EachSceneTrackLastsHalfAMinuteBeforeItRepeatsAndStaysUnderFullScale) {
    constexpr int kRate = bt::synth::kSampleRate;
    // The measure itself: a line played twice over repeats after its first half.
    bt::synth::Tune twice;
    // Eight steps of 0.25 s make 2 s. The last three notes repeat the first three four steps
    // later, so the shortest matching shift is 4 steps, 1.0 s.
    twice.step = 0.25;
    twice.steps = 8;
    twice.loop = true;
    twice.parts = {{"melody", "flute", 1, {{0, 1, 262}, {1, 1, 330}, {2, 2, 392}, {4, 1, 262}, {5, 1, 330}, {6, 2, 392}}}};
    ASSERT_DOUBLE_EQ(repeat_seconds(bt::synth::render_tune_samples(twice, book_.voices, kRate), twice, kRate), 1.0);
    for (const char* name : {"menu", "town", "farm"}) {
        const bt::synth::Tune& t = book_.tunes.at(name);
        const std::vector<float> s = bt::synth::render_tune_samples(t, book_.voices, kRate);
        ASSERT_FALSE(s.empty()) << name;
        // Written before the limits are checked, so a track that fails them can still be listened
        // to.
        write_wav(scratch(std::string(name) + ".wav"), s, kRate);
        const double seconds = static_cast<double>(s.size()) / kRate;
        const double repeats = repeat_seconds(s, t, kRate);
        const float p = peak(s);
        std::cout << name << ": " << seconds << " s, repeats after " << repeats << " s, peak " << p << " ("
                  << 20 * std::log10(p) << " dBFS), RMS " << rms(s) << " (" << 20 * std::log10(rms(s)) << " dBFS)\n";
        // The repeat time is tested and not the length, since a long track built from one short
        // phrase would pass on length alone. The peak limit of 0.95 is about -0.4 dBFS and the RMS
        // floor of 0.05 about -26 dBFS.
        EXPECT_GE(repeats, 30.0) << name;
        EXPECT_LT(p, 0.95f) << name;
        EXPECT_GT(rms(s), 0.05) << name << " is nearly silent";
    }
}

// A bare square wave sits at its peak all the time: within any short stretch its peak is its
// RMS, however an envelope scales it. Every shaped voice (filtered, FM, swept, noise) spends
// most of each stretch below its peak. The measure is the median over 256-sample blocks.
double block_crest(const std::vector<float>& s) {
    std::vector<double> crests;
    // Samples at the end that do not fill a block are left out.
    for (std::size_t at = 0; at + 256 <= s.size(); at += 256) {
        const std::vector<float> block(s.begin() + static_cast<std::ptrdiff_t>(at),
                                       s.begin() + static_cast<std::ptrdiff_t>(at + 256));
        // Near-silent blocks, such as those after a note has died away, are skipped: their ratio
        // says nothing about the wave's shape and could divide by zero.
        if (rms(block) > 1e-4) crests.push_back(peak(block) / rms(block));
    }
    // A voice with no audible block scores 0 and so fails the 1.3 limit below.
    if (crests.empty()) return 0;
    // Puts the middle value in its place without sorting the rest. For an even count this is the
    // upper of the two middle values.
    std::nth_element(crests.begin(), crests.begin() + static_cast<std::ptrdiff_t>(crests.size() / 2), crests.end());
    return crests[crests.size() / 2];
}

TEST_F(ShippedSounds, NoVoiceIsABareSquareWave) {
    constexpr int kRate = bt::synth::kSampleRate;
    // The measure itself: a square fading out scores 1, a sine 1.41.
    std::vector<float> square(kRate), sine(kRate);
    // The square flips every 50 samples and the sine takes about 126 per cycle, so a block of 256
    // holds at least two full cycles of either. The fade changes little within one block, which
    // keeps the square's score near 1.
    for (int i = 0; i < kRate; ++i) {
        const float fade = 1 - static_cast<float>(i) / kRate;
        square[static_cast<std::size_t>(i)] = fade * ((i / 50) % 2 ? 0.5f : -0.5f);
        sine[static_cast<std::size_t>(i)] = 0.5f * static_cast<float>(std::sin(i * 0.05));
    }
    ASSERT_NEAR(block_crest(square), 1.0, 0.02);
    ASSERT_NEAR(block_crest(sine), std::sqrt(2.0), 0.05);
    for (const auto& [name, voice] : book_.voices) {
        // Each voice gets a fresh silent buffer and the same note, so the scores can be compared
        // and no voice hears another's sound.
        std::vector<float> s(kRate, 0.0f);
        bt::synth::add_note(voice, 220, 0.6, 0.5f, s, 0, false, kRate, 1);
        std::cout << name << " crest " << block_crest(s) << "\n";
        // The limit lies between the square's 1 and the sine's 1.41, with room for voices a little
        // flatter than a sine.
        EXPECT_GT(block_crest(s), 1.3) << name;
    }
}

TEST_F(ShippedSounds, EveryEffectAndJingleRendersShortAndUnderFullScale) {
    for (const auto& [name, effect] : book_.effects) {
        const std::vector<float> s = bt::synth::render_tune_samples(effect.tune, book_.voices, bt::synth::kSampleRate);
        ASSERT_FALSE(s.empty()) << name;
        EXPECT_LT(peak(s), 0.95f) << name;
        // Fewer samples than three seconds' worth at the sample rate.
        EXPECT_LT(s.size(), static_cast<std::size_t>(3 * bt::synth::kSampleRate)) << name;
    }
    // The two jingles are kept among the tunes, not the effects, so the loop above does not reach
    // them; at() throws if either is absent.
    for (const char* name : {"level_failed", "level_completed"})
        EXPECT_LT(peak(bt::synth::render_tune_samples(book_.tunes.at(name), book_.voices, bt::synth::kSampleRate)), 0.95f);
}

}  // namespace
