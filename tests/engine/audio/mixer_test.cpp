// The software mixer: the limiter's ceiling under any pile of voices, the music ducking under
// the effects and coming back smoothly, fades where music starts and stops, panning, the
// buses' volumes and what counts as heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/limiter.h"
#include "engine/audio/mixer.h"

namespace bt::test {
namespace {

// Frames per second of the rendered output; the tests turn seconds into frames with it, so 0.5 s
// is 24000 frames.
constexpr int kRate = 48000;

// A sine reaches its amplitude only at the crests, so its peak has to be measured over a window of
// at least half a period.
AudioClipPtr sine(const std::string& name, float amplitude, float hz = 440, double seconds = 1, int rate = kRate) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2 * std::numbers::pi_v<float> * hz * static_cast<float>(i) / static_cast<float>(rate));
    return AudioClip::from_float(name, s, rate, 1);
}

AudioClipPtr square(const std::string& name, float amplitude, double seconds = 1) {
    std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
    // The sign flips every 40 samples, which makes a 600 Hz tone. Every sample has the full
    // amplitude, so even a window of a few milliseconds shows the true level.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = (i / 40 % 2) ? amplitude : -amplitude;
    return AudioClip::from_float(name, s, kRate, 1);
}

// Renders a mixer step by step into one growing buffer, which serves as the timeline: a test acts,
// runs some time, and afterwards measures any stretch of it in seconds from the start.
struct Mix {
    Mixer mixer{kRate};
    std::vector<float> out;  // everything rendered so far, stereo
    // The tests measure levels, so the listener has to be on before anything is rendered.
    Mix() { mixer.set_listener(true); }
    void run(double seconds) {
        const auto frames = static_cast<std::size_t>(seconds * kRate);
        const std::size_t at = out.size();
        // Each frame takes two floats, left then right. The write address is worked out only after
        // the resize, since growing the vector may move its data.
        out.resize(at + 2 * frames);
        mixer.render(out.data() + at, frames);
    }
    double now() const { return static_cast<double>(out.size() / 2) / kRate; }
    // The loudest sample of one side (0 left, 1 right, -1 both) between two times.
    float peak(double from, double to, int side = -1) const {
        float p = 0;
        // The end is cut to what has been rendered. A window beyond that finds nothing and gives
        // 0, so a check for silence must lie within the time already run.
        const auto a = static_cast<std::size_t>(from * kRate), b = std::min(out.size() / 2, static_cast<std::size_t>(to * kRate));
        for (std::size_t i = a; i < b; ++i)
            for (int c = 0; c < 2; ++c)
                if (side < 0 || side == c) p = std::max(p, std::fabs(out[2 * i + static_cast<std::size_t>(c)]));
        return p;
    }
};

TEST(Limiter, NoPileOfVoicesPassesFullScale) {
    struct Case {
        int voices;
        bool loud_square;
    };
    for (Case c : {Case{1, true}, Case{4, false}, Case{16, true}, Case{64, true}, Case{64, false}}) {
        Mix m;
        auto clip = c.loud_square ? square("pile", 1.0f) : sine("pile", 1.0f);
        // Each voice has its own source id, and all start together with the same clip, so they add
        // up in phase: 64 full-scale voices would reach 64 without the limiter.
        for (int i = 0; i < c.voices; ++i) m.mixer.play_one_shot(static_cast<AudioSourceId>(i + 1), clip, 1, 1, {});
        m.run(0.8);
        const float p = m.peak(0, 0.8);
        EXPECT_LE(p, Limiter::kCeiling) << c.voices << " voices";
        EXPECT_GT(p, 0.9f) << c.voices << " voices are loud, not squashed to nothing";
        EXPECT_LE(m.mixer.meter().peak(), Limiter::kCeiling);
    }
}

TEST(Limiter, AQuietMixPassesUntouchedAndALoudOneRecovers) {
    Limiter limiter(kRate);
    std::vector<float> quiet = {0.5f, -0.5f, 0.25f, 0.9f};
    // The second argument counts stereo frames, not floats: four values are two frames. Below the
    // ceiling the samples must come out exactly equal, not merely close.
    limiter.process(quiet.data(), 2);
    EXPECT_EQ(quiet, (std::vector<float>{0.5f, -0.5f, 0.25f, 0.9f}));
    // The louder side sets the gain for the frame: 3.0 must come down to the ceiling, so the gain
    // is the ceiling / 3, and the -2.0 on the right is scaled by the same amount.
    std::vector<float> loud = {3.0f, -2.0f, std::nanf(""), 1.0f};
    limiter.process(loud.data(), 2);
    EXPECT_FLOAT_EQ(loud[0], Limiter::kCeiling);
    EXPECT_FLOAT_EQ(loud[1], -2.0f * Limiter::kCeiling / 3.0f) << "both sides by one gain: the image holds";
    EXPECT_EQ(loud[2], 0.0f) << "NaN reads as silence";
    std::vector<float> after(2 * kRate, 0.1f);
    limiter.process(after.data(), kRate);
    EXPECT_NEAR(limiter.gain(), 1.0f, 1e-3f) << "a second later the gain is back";
}

TEST(Ducking, MusicGoesDownUnderEffectsAndComesBackSmoothly) {
    Mix m;
    // The tune lasts 4 s but the test runs 4.5 s, so it has to loop to be there for the last
    // measurement.
    m.mixer.play(1, sine("tune", 0.2f, 220, 4), 1, 1, true, VoiceMix{AudioBus::Music});
    m.run(1.0);
    // Measured from 0.6 s on, to leave out the fade at the start of the music.
    const float alone = m.peak(0.6, 1.0);
    EXPECT_NEAR(alone, 0.2f, 0.01f);
    m.mixer.play(2, square("crash", 0.3f, 0.5), 1, 1, false, VoiceMix{AudioBus::Effects});
    m.run(0.5);
    // 6 dB down is a factor of 10^(-6/20), about 0.5. The crash lasts exactly as long as this run,
    // so the release begins right after.
    EXPECT_NEAR(m.mixer.duck_gain(), std::pow(10.0f, -6.0f / 20.0f), 0.02f) << "6 dB down under a loud effect";
    // After the effect: the gain climbs back without a step.
    float last = m.mixer.duck_gain();
    bool smooth = true;
    for (int i = 0; i < 100; ++i) {
        m.run(0.01);
        const float g = m.mixer.duck_gain();
        // In each 10 ms step the gain may not fall, and may rise by at most 0.05. A jump straight
        // from 0.5 to 1 would break the second limit.
        if (g < last - 1e-6f || g - last > 0.05f) smooth = false;
        last = g;
    }
    EXPECT_TRUE(smooth) << "the release rises steadily, in small steps";
    EXPECT_GT(last, 0.8f);
    m.run(2.0);
    EXPECT_NEAR(m.peak(m.now() - 0.3, m.now()), alone, 0.01f) << "and the music is back where it was";
}

TEST(Ducking, EffectsTurnedDownDuckNothing) {
    Mix m;
    // Ducking must follow the effects as they are heard, after the bus volume. Otherwise the music
    // would drop for a sound nobody hears.
    m.mixer.set_bus_volume(AudioBus::Effects, 0);
    m.mixer.play(1, sine("tune", 0.2f, 220, 4), 1, 1, true, VoiceMix{AudioBus::Music});
    m.mixer.play(2, square("crash", 0.5f, 2), 1, 1, false, VoiceMix{AudioBus::Effects});
    m.run(1.0);
    EXPECT_NEAR(m.mixer.duck_gain(), 1.0f, 1e-3f);
    EXPECT_EQ(m.mixer.heard("crash"), 0u) << "a bus at 0 is not heard";
    EXPECT_EQ(m.mixer.heard("tune"), 1u);
}

TEST(Fades, MusicFadesInAndOutAndEffectsStopAtOnce) {
    Mix m;
    m.mixer.play(1, sine("tune", 0.5f, 220, 4), 1, 1, true, VoiceMix{AudioBus::Music});
    m.run(1.0);
    // The full level is 0.5, so staying below 0.1 for the first 20 ms shows a gradual start.
    EXPECT_LT(m.peak(0, 0.02), 0.1f) << "the music comes in softly";
    EXPECT_GT(m.peak(0.5, 1.0), 0.45f);
    m.mixer.stop(1);
    m.run(1.0);
    EXPECT_GT(m.peak(1.0, 1.05), 0.3f) << "stopped music fades, it is not cut";
    EXPECT_EQ(m.peak(1.5, 2.0), 0.0f) << "and is gone soon after";
    EXPECT_FALSE(m.mixer.playing(1));

    // The timeline stands at 2.0 s here, after two runs of one second, which is where the next
    // windows begin.
    m.mixer.play(2, square("engine", 0.4f, 4), 1, 1, true, VoiceMix{AudioBus::Effects});
    m.run(0.2);
    EXPECT_GT(m.peak(2.0, 2.01), 0.35f) << "an effect starts at once";
    m.mixer.stop(2);
    m.run(0.2);
    // The stop came at 2.2 s. The window opens 20 ms later, which leaves room for a very short
    // ramp but not for a fade like that of the music.
    EXPECT_EQ(m.peak(2.22, 2.4), 0.0f) << "and stops within milliseconds";
}

TEST(Fades, ListenerAndMasterChangesRampInsteadOfStepping) {
    Mix m;
    m.mixer.play(1, square("engine", 0.4f, 4), 1, 1, true, {});
    m.run(0.5);
    m.mixer.set_master_volume(0);
    m.run(0.5);
    // The sample right after the change is still near full.
    EXPECT_GT(m.peak(0.5, 0.502), 0.3f);
    EXPECT_LT(m.peak(0.9, 1.0), 0.01f);
}

TEST(Panning, AVoiceSitsOnItsSideAndTheMiddleKeepsItsLevel) {
    struct Case {
        float pan;
        float left, right;
    };
    const float s = std::numbers::sqrt2_v<float>;
    // The two sides follow the cosine and sine of (pan + 1) * 45 degrees, times the square root of
    // 2 so that the middle keeps its level. Pan 0.5 is 67.5 degrees, which gives about 0.16 on the
    // left and 0.39 on the right.
    for (Case c : {Case{0, 0.3f, 0.3f}, Case{-1, 0.3f * s, 0}, Case{1, 0, 0.3f * s}, Case{0.5f, 0.3f * s * std::cos(0.375f * std::numbers::pi_v<float>), 0.3f * s * std::sin(0.375f * std::numbers::pi_v<float>)}}) {
        Mix m;
        m.mixer.play(1, sine("bark", 0.3f), 1, 1, false, VoiceMix{AudioBus::Effects, c.pan, 1});
        m.run(0.5);
        EXPECT_NEAR(m.peak(0.1, 0.5, 0), c.left, 0.01f) << "pan " << c.pan;
        EXPECT_NEAR(m.peak(0.1, 0.5, 1), c.right, 0.01f) << "pan " << c.pan;
    }
}

TEST(Panning, DistanceTurnsAWorldSoundDown) {
    struct Case {
        float distance, gain;
    };
    // Full level holds up to 4 m, then the gain is 4 / distance: 0.5 at 8 m and 0.1 at 40 m.
    // Beyond that it is faded out further: 4 / 50 would be 0.08, but 0.04 is expected, and from 60
    // m on there is nothing.
    for (Case c : {Case{0, 1}, Case{4, 1}, Case{8, 0.5f}, Case{40, 0.1f}, Case{50, 0.04f}, Case{60, 0}, Case{500, 0}})
        EXPECT_NEAR(AudioService::distance_gain(c.distance), c.gain, 1e-4f) << c.distance << " m";
    EXPECT_EQ(AudioService::distance_gain(std::nanf("")), 0.0f);
}

TEST(Voices, PitchSetsSpeedAndAHeldVoiceWaits) {
    Mix m;
    // The clip has 12000 frames. At pitch 2 the mixer reads 48000 of them a second, so it ends
    // after 0.25 s: still sounding in the first 0.2 s run, over by the end of the second.
    auto half_second = sine("chirp", 0.3f, 440, 0.5, 24000);  // another rate: read at 48 kHz
    m.mixer.play(1, half_second, 2, 1, false, {});
    m.run(0.2);
    EXPECT_GT(m.peak(0.15, 0.2), 0.25f);
    m.run(0.2);
    EXPECT_FALSE(m.mixer.playing(1)) << "at pitch 2 half a second lasts a quarter";
    m.mixer.play(2, half_second, 0, 1, false, {});
    m.run(1.0);
    EXPECT_TRUE(m.mixer.playing(2)) << "held at pitch 0";
    // The single count comes from the first voice, which did sound. If the held voice were counted
    // as well, this would be 2.
    EXPECT_EQ(m.mixer.heard("chirp"), 1u) << "a held voice is not heard";
}

}  // namespace
}  // namespace bt::test
