// Audio sources on real time, the null backend's record, the listener, clips and synthesis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/synth.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/core/log.h"

using namespace bt;

namespace {

using Kind = AudioEvent::Kind;

// Matches on part of a line, so a test can check the telling words of a message without fixing the
// rest. The tests clear the capture first, so a line left by an earlier test cannot satisfy the
// search.
bool logged(std::string_view part) {
    const auto& lines = Log::captured();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// A clip of exactly `seconds` at 1000 frames a second.
AudioClipPtr clip_of(std::string name, double seconds) {
    // The samples are all zero: these tests look at timing and recorded events, so silence is
    // enough. With one channel a sample is a frame, so 0.2 s gives 200 samples and a length of 200
    // / 1000 s.
    return AudioClip::from_int16(std::move(name), std::vector<int16_t>(static_cast<std::size_t>(seconds * 1000)), 1000, 1);
}

// Gives each test its own engine and audio service, so source ids, the clock and the recorded
// events start afresh. Tests drive time by hand through run_seconds and then read what reached the
// null backend through plays.
class AudioTest : public ::testing::Test {
protected:
    // The members below are built before this body runs, so whatever they log while being set up
    // is dropped from the capture too.
    AudioTest() {
        Log::set_echo(false);
        Log::clear_capture();
    }
    // The echo switch is shared by the whole test program, so it is turned back on for the tests
    // that follow.
    ~AudioTest() override { Log::set_echo(true); }

    // Adds a new object on each call, even for a name already used. Play on awake is switched off
    // so that the first recorded event is one the test itself asked for.
    AudioSource& source(const char* name) {
        AudioSource& s = engine.create_object(name).add_component<AudioSource>();
        s.play_on_awake = false;
        return s;
    }
    // Counts a frame as 1/60 s. Rounding matters because differences of decimals can fall just
    // short: 0.6 - 0.4 times 60 comes to slightly under 12, and a plain cast would run 11 frames.
    void run_seconds(double seconds) { engine.run_frames(static_cast<int>(std::lround(seconds * 60))); }
    // The list holds Stop and OneShot events as well as plays, so the sizes checked in the tests
    // count those too. It keeps growing as sources act.
    const std::vector<AudioEvent>& plays() { return audio.null_backend()->plays(); }

    Engine engine;
    // Must stay below engine: members are initialised in the order of declaration, and this one
    // calls into the engine.
    AudioService& audio = engine.add_service<AudioService>();
};

// One row of the length test. The two times bracket the expected end, which for the one-second
// clip is 1 / |pitch|: at pitch 2 it is 0.5 s, so the row checks 0.4 and 0.6.
struct LengthCase {
    const char* name;
    float pitch;
    bool loop;
    double still_playing_at;  // seconds of real time after play()
    double stopped_at;        // < 0: never
};

class SourceLength : public AudioTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(SourceLength, EndsAfterLengthOverPitch) {
    const LengthCase& c = GetParam();
    AudioSource& s = source("Jingle");
    s.clip = clip_of("jingle", 1.0);
    s.loop = c.loop;
    s.set_pitch(c.pitch);
    // Sources must count real time. If they counted game time, 1.1 real seconds would move them on
    // by only 0.0011 s and the check that they have stopped would fail.
    engine.time().set_time_scale(0.001f);  // the end panel: game time nearly stands still
    s.play();
    EXPECT_TRUE(s.is_playing());
    run_seconds(c.still_playing_at);
    EXPECT_TRUE(s.is_playing());
    if (c.stopped_at >= 0) {
        // Runs only the difference, since the clock already stands at the first time: for pitch
        // 0.5 that is 2.1 - 1.9, another 12 frames.
        run_seconds(c.stopped_at - c.still_playing_at);
        EXPECT_FALSE(s.is_playing());
    } else {
        // Ten more seconds is ten more passes of the one-second clip, well beyond a single missed
        // end.
        run_seconds(10);
        EXPECT_TRUE(s.is_playing()) << "a looping source plays until stopped";
    }
}

// The reversed row shows that only the size of the pitch sets the length: -2 ends in the same
// bracket as 2. The -1 in the looping row selects the branch that expects no end. The names become
// part of the test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Pitches, SourceLength,
                         ::testing::Values(LengthCase{"Normal", 1.0f, false, 0.9, 1.1},
                                           LengthCase{"Double", 2.0f, false, 0.4, 0.6},
                                           LengthCase{"Half", 0.5f, false, 1.9, 2.1},
                                           LengthCase{"Reversed", -2.0f, false, 0.4, 0.6},
                                           LengthCase{"Looping", 1.0f, true, 0.9, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Guards against a source that fixes its end time when play is called: such a source would still
// be playing at 0.8 s, where this test expects it to be over.
TEST_F(AudioTest, PitchChangeMidwayRescalesWhatIsLeft) {
    AudioSource& s = source("Gun");
    s.clip = clip_of("shot", 1.0);
    s.play();
    run_seconds(0.5);
    s.set_pitch(2.0f);  // 0.5 s of clip left, now played in 0.25 s
    // time() is the position within the clip, not the time since play, and a new pitch must not
    // make it jump.
    EXPECT_NEAR(s.time(), 0.5, 1e-6);
    // 0.2 s at pitch 2 uses up 0.4 s of clip, which puts the position at 0.9 of 1.0. The next 0.1
    // s would carry it to 1.1, past the end.
    run_seconds(0.2);
    EXPECT_TRUE(s.is_playing());
    run_seconds(0.1);
    EXPECT_FALSE(s.is_playing());
    EXPECT_FLOAT_EQ(audio.null_backend()->pitch_of(s.id()), 2.0f) << "the backend heard the change";
}

TEST_F(AudioTest, NullBackendRecordsPlaysAndStopsInOrder) {
    AudioSource& music = source("Music");
    AudioSource& click = source("Click");
    // Long and looping, so the music cannot end by itself and the Stop recorded for it can only
    // come from the stop call.
    music.clip = clip_of("menu_music", 30);
    music.loop = true;
    click.clip = clip_of("click", 0.1);

    music.play();
    run_seconds(0.5);
    click.play();
    // The restart is recorded as a second Play with no Stop in between, which is why the list
    // below has two equal click rows.
    click.play();  // a second click restarts the click; the music goes on
    run_seconds(0.5);
    music.stop();
    music.stop();  // already stopped: nothing to record
    click.stop();  // long finished: nothing to record
    music.clip = clip_of("game_music", 30);
    music.play();

    const auto& p = plays();
    ASSERT_EQ(p.size(), 5u);
    // The expected times follow from the two half-second runs: the clicks come after the first,
    // the change of music after the second. Five rows also prove that the two needless stops left
    // no trace.
    struct Want { Kind kind; const char* clip; AudioSourceId source; double time; };
    const Want want[] = {{Kind::Play, "menu_music", music.id(), 0.0},
                         {Kind::Play, "click", click.id(), 0.5},
                         {Kind::Play, "click", click.id(), 0.5},
                         {Kind::Stop, "menu_music", music.id(), 1.0},
                         {Kind::Play, "game_music", music.id(), 1.0}};
    for (std::size_t i = 0; i < p.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i].kind, want[i].kind);
        EXPECT_EQ(p[i].clip, want[i].clip);
        EXPECT_EQ(p[i].source, want[i].source);
        EXPECT_NEAR(p[i].time, want[i].time, 1e-6);
    }
    EXPECT_TRUE(p[0].loop);
    EXPECT_FALSE(p[1].loop);
    EXPECT_TRUE(music.is_playing());
    EXPECT_NE(music.id(), click.id());
}

// Plays the same sound with the listener on, off and on again, and expects the muted flag of the
// three records to follow: false, true, false. Muting changes what is heard, not the source's own
// timing.
TEST_F(AudioTest, ListenerOffMutesButSourcesStillPlayAndEnd) {
    AudioSource& hit = source("Hit");
    hit.clip = clip_of("hit", 0.5);
    AudioListener& ears = engine.create_object("Ears").add_component<AudioListener>();
    EXPECT_TRUE(audio.listener_on());

    hit.play();
    ears.set_enabled(false);
    EXPECT_FALSE(audio.listener_on());
    EXPECT_FALSE(audio.null_backend()->listener_on());
    hit.play();
    EXPECT_TRUE(hit.is_playing()) << "no listener: still playing, only unheard";
    run_seconds(0.6);
    EXPECT_FALSE(hit.is_playing()) << "and it ends on time";
    ears.set_enabled(true);
    hit.play();

    const auto& p = plays();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_FALSE(p[0].muted);
    EXPECT_TRUE(p[1].muted);
    EXPECT_FALSE(p[2].muted);

    // Two listeners: one off leaves the other on; destroying the last one mutes.
    AudioListener& second = engine.create_object("Ears2").add_component<AudioListener>();
    // One enabled listener is enough to keep the sound on, so switching off the first changes
    // nothing while the second lives.
    ears.set_enabled(false);
    EXPECT_TRUE(audio.listener_on());
    destroy(second.game_object());
    // The step gives the destruction a frame to take effect before the listener state is read.
    engine.step(1.0 / 60);
    EXPECT_FALSE(audio.listener_on());
}

TEST_F(AudioTest, OneShotsOverlayTheVoiceAndStopEndsBoth) {
    AudioSource& s = source("Dog");
    s.clip = clip_of("pant", 0.2);
    s.set_volume(0.5f);
    s.play();
    // The one-shot's own volume multiplies the source's: 0.5 * 0.5 gives the 0.25 checked below.
    // The clip lasts 1.0 s, so at 0.5 s it still sounds while the 0.2 s voice is over.
    s.play_one_shot(clip_of("bark", 1.0), 0.5f);
    run_seconds(0.5);
    EXPECT_TRUE(s.is_playing()) << "the bark outlasts the short voice";
    // A single stop ends everything the source is sounding and is recorded once, so the list holds
    // Play, OneShot and Stop.
    s.stop();
    EXPECT_FALSE(s.is_playing());
    const auto& p = plays();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1].kind, Kind::OneShot);
    EXPECT_EQ(p[1].clip, "bark");
    EXPECT_FLOAT_EQ(p[1].volume, 0.25f);
    EXPECT_EQ(p[2].kind, Kind::Stop);
}

TEST_F(AudioTest, DisabledSourceRefusesToPlayAndDisablingStopsIt) {
    AudioSource& s = source("Siren");
    s.clip = clip_of("siren", 5);
    s.play();
    // Hiding the object stops its source, which gives the second event. The play that follows is
    // refused with a log line and adds no event, so the size stays at two.
    s.game_object().set_active(false);
    EXPECT_FALSE(s.is_playing());
    s.play();
    EXPECT_TRUE(logged("cannot play while its audio source is disabled or hidden"));
    ASSERT_EQ(plays().size(), 2u);
    EXPECT_EQ(plays()[1].kind, Kind::Stop);

    // From here on enabling the object is itself a play, so the third event appears without a call
    // to play.
    s.play_on_awake = true;
    s.game_object().set_active(true);
    EXPECT_TRUE(s.is_playing()) << "play on awake plays each time it is enabled";
    EXPECT_EQ(plays().size(), 3u);

    s.clip.reset();
    s.play();  // an empty clip plays silence: the old clip stops
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(plays().back().kind, Kind::Stop);
}

// Uses no fixture, because the fixture would add the very service that has to be absent here.
TEST(AudioWithoutService, SourceLogsOnceAndStaysSilent) {
    Log::set_echo(false);
    Log::clear_capture();
    Engine engine;
    AudioSource& s = engine.create_object("Radio").add_component<AudioSource>();
    s.clip = clip_of("song", 1.0);
    s.play();
    // The second call is there to show that the complaint is not repeated. The lines are counted
    // below because logged can only tell whether a message occurred.
    s.play();
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(std::count_if(Log::captured().begin(), Log::captured().end(),
                            [](const std::string& l) { return l.find("no audio service") != std::string::npos; }),
              1);
    Log::set_echo(true);
}

TEST_F(AudioTest, ScriptsSetTheClipByNameAndReadPlaying) {
    // The clip has to be registered with the service before a script can refer to it by name.
    audio.add_clip(clip_of("bark", 0.3));
    AudioSource& s = source("Dog");
    const TypeInfo* owner = nullptr;
    // Looks the field up as a script would, by name. The lookup also reports which type declares
    // the field, and the cast below turns the source into a pointer to that type, which is what
    // read and write work on.
    const FieldInfo* clip = AudioSource::static_type().find_field("clip", &owner);
    ASSERT_NE(clip, nullptr);
    void* self = owner->cast(&s);
    std::string err;
    EXPECT_TRUE(clip->write(self, Value("bark"), err)) << err;
    ASSERT_TRUE(s.clip);
    EXPECT_EQ(s.clip->name(), "bark");
    // An unknown name still counts as a successful write: the source keeps its old clip and the
    // problem goes to the log, not into err.
    EXPECT_TRUE(clip->write(self, Value("meow"), err));
    EXPECT_EQ(s.clip_name(), "bark") << "an unknown name keeps the clip";
    EXPECT_TRUE(logged("no clip named 'meow'"));

    AudioSource::static_type().find_op("play")->call(self, Value());
    const FieldInfo* playing = AudioSource::static_type().find_field("playing");
    EXPECT_TRUE(playing->read(self).as<bool>());
    // The playing field can be read but not written, so a script has to go through the play
    // operation.
    EXPECT_FALSE(playing->write(self, Value(false), err));
}

// One set of arguments that from_int16 must refuse, with the words its log line must contain. Each
// row breaks one rule only: 9 samples divide evenly by 3 channels, so the channel count alone is
// at fault, while 5 samples in 2 channels leave half a frame.
struct BadClip {
    const char* name;
    std::size_t samples;
    int rate;
    int channels;
    const char* message;
};

class ClipRefused : public ::testing::TestWithParam<BadClip> {};

TEST_P(ClipRefused, NamesTheProblem) {
    Log::set_echo(false);
    Log::clear_capture();
    const BadClip& c = GetParam();
    EXPECT_EQ(AudioClip::from_int16(c.name, std::vector<int16_t>(c.samples), c.rate, c.channels), nullptr);
    EXPECT_TRUE(logged(std::string("clip '") + c.name + "' refused: " + c.message));
    Log::set_echo(true);
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipRefused,
                         ::testing::Values(BadClip{"zero_rate", 10, 0, 1, "sample rate 0"},
                                           BadClip{"three", 9, 8000, 3, "3 channels"},
                                           BadClip{"half_frame", 5, 8000, 2, "5 samples do not make whole frames"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClip, FloatSamplesAreClampedAndLengthFollowsFrames) {
    // Six samples in two channels make 3 frames, and at 4 frames a second that is 0.75 s. Values
    // beyond full scale are held at 1 or -1, which map to 32767 and -32767, and NaN becomes 0.
    AudioClipPtr c = AudioClip::from_float("s", {0.0f, 1.0f, -1.0f, 2.0f, -2.0f, NAN}, 4, 2);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->frames(), 3u);
    EXPECT_DOUBLE_EQ(c->length(), 0.75);
    EXPECT_EQ(c->samples(), (std::vector<int16_t>{0, 32767, -32767, 32767, -32767, 0}));
}

// Sign changes of a sine: two per period.
int zero_crossings(const AudioClip& clip) {
    // Zero counts as positive here, so a wave that touches zero on its way down is counted once,
    // at the first negative sample.
    int n = 0;
    const auto& s = clip.samples();
    for (std::size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

TEST(Synth, TonesHaveTheirPitchLengthAndLoudness) {
    // Note 69 is 440 Hz, so one second has 440 periods and 880 sign changes. The small tolerance
    // covers the two ends of the clip.
    AudioClipPtr a = synth::tone("a4", synth::Wave::Sine, synth::midi_frequency(69), 1.0f, 0.5f);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->sample_rate(), synth::kSampleRate);
    EXPECT_EQ(a->frames(), static_cast<std::size_t>(synth::kSampleRate));
    EXPECT_NEAR(zero_crossings(*a), 880, 2);
    const auto peak = *std::max_element(a->samples().begin(), a->samples().end());
    // The tolerance allows for samples that miss the exact crest of the sine.
    EXPECT_NEAR(peak, 0.5 * 32767, 50);
    EXPECT_EQ(a->samples().front(), 0) << "faded in";
    EXPECT_EQ(a->samples().back(), 0) << "faded out";
    EXPECT_NEAR(synth::midi_frequency(60), 261.63f, 0.01f);

    AudioClipPtr sq = synth::tone("beep", synth::Wave::Square, 100, 0.5f, 0.25f, 8000);
    ASSERT_TRUE(sq);
    EXPECT_EQ(sq->frames(), 4000u);
    // At 8000 frames a second a 100 Hz wave has a period of 80 frames, so frame 2000 begins period
    // 25, on the high half. It is also the middle of the clip, far from the fades, so it shows the
    // full level: 0.25 * 32767 rounds to 8192.
    EXPECT_EQ(sq->samples()[2000], static_cast<int16_t>(std::lround(0.25 * 32767)));
}

TEST(Synth, SequencesAreAsLongAsTheirNotesAndRestsAreSilent) {
    // A frequency of 0 means a rest in a sequence, although tone refuses it. The lengths add up to
    // 1 s, or 8000 frames, and the rest covers frames 2000 to 3999.
    std::vector<synth::Note> tune = {{523.25f, 0.25f}, {0, 0.25f}, {659.25f, 0.5f}};
    AudioClipPtr jingle = synth::sequence("win", tune, synth::Wave::Triangle, 0.4f, 8000);
    ASSERT_TRUE(jingle);
    EXPECT_EQ(jingle->frames(), 8000u);
    const auto& s = jingle->samples();
    EXPECT_TRUE(std::all_of(s.begin() + 2000, s.begin() + 4000, [](int16_t v) { return v == 0; }));
    EXPECT_TRUE(std::any_of(s.begin() + 4000, s.end(), [](int16_t v) { return v != 0; }));
}

TEST(Synth, NoiseIsRepeatableBySeedAndDiesAway) {
    // The last argument is the seed: equal seeds must give equal samples, and another seed must
    // give different ones.
    AudioClipPtr a = synth::noise_burst("crash", 0.5f, 0.8f, 7);
    AudioClipPtr b = synth::noise_burst("crash", 0.5f, 0.8f, 7);
    AudioClipPtr c = synth::noise_burst("crash", 0.5f, 0.8f, 8);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_NE(a->samples(), c->samples());
    // Adds up the sample sizes without their signs, since a plain sum of noise would largely
    // cancel out. The first tenth must hold over ten times as much as the last.
    auto energy = [&](std::size_t from, std::size_t to) {
        double e = 0;
        for (std::size_t i = from; i < to; ++i) e += std::abs(a->samples()[i]);
        return e;
    };
    const std::size_t n = a->frames();
    EXPECT_GT(energy(0, n / 10), 10 * energy(n - n / 10, n));
}

// The clip is made by a function and not stored in the row, so that the refusal is logged during
// the test, after the capture is cleared. It is a plain function pointer, so the lambdas in the
// rows must capture nothing.
struct BadSynth {
    const char* name;
    AudioClipPtr (*make)();
    const char* message;
};

class SynthRefused : public ::testing::TestWithParam<BadSynth> {};

TEST_P(SynthRefused, NamesTheBadValue) {
    Log::set_echo(false);
    Log::clear_capture();
    EXPECT_EQ(GetParam().make(), nullptr);
    EXPECT_TRUE(logged(GetParam().message)) << GetParam().message;
    Log::set_echo(true);
}

// The notes in the message are counted from 0, so note 1 is the second one, with the negative
// length.
INSTANTIATE_TEST_SUITE_P(
    Values, SynthRefused,
    ::testing::Values(
        BadSynth{"ZeroFrequency", [] { return synth::tone("t", synth::Wave::Sine, 0, 1); }, "frequency 0"},
        BadSynth{"NegativeLength", [] { return synth::tone("t", synth::Wave::Sine, 440, -1); }, "length -1"},
        BadSynth{"TooLong", [] { return synth::noise_burst("n", 601); }, "length 601"},
        BadSynth{"Loud", [] { return synth::tone("t", synth::Wave::Sine, 440, 1, 1.5f); }, "amplitude 1.5"},
        BadSynth{"LowRate", [] { return synth::noise_burst("n", 1, 0.5f, 1, 100); }, "sample rate 100"},
        BadSynth{"BadNote",
                 [] { return synth::sequence("s", {{440, 0.1f}, {440, -0.1f}}, synth::Wave::Sine); },
                 "note 1 lasts -0.1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// World sounds: a spatial source and a one-shot placed anywhere sit on their side of the main
// camera and lose level with distance; other sources stay in the middle at full level.
TEST_F(AudioTest, WorldSoundsPanByTheirSideOfTheCameraAndFadeWithDistance) {
    GameObject& eye = engine.create_object("Eye");
    eye.add_component<Camera>();
    // The tag is what makes this the main camera, against which world sounds are placed.
    eye.set_tag(Camera::kMainCameraTag);
    eye.add_component<AudioListener>();
    eye.transform().set_position({10, 0, 0});
    engine.run_frames(1);
    struct Case {
        glm::vec3 at;
        bool spatial;
        float pan_sign;  // -1 left, 0 middle, 1 right
        float gain;
    };
    // The camera stands at x = 10, so x = 18 and x = 2 are 8 m to the right and left and play at
    // half level. A source 80 m away is silent, and one 3 m off along z stays in the middle at
    // full level. The last row is not spatial, so its position has no effect.
    for (const Case& c : {Case{{18, 0, 0}, true, 1, 0.5f}, Case{{2, 0, 0}, true, -1, 0.5f}, Case{{10, 0, 3}, true, 0, 1},
                          Case{{90, 0, 0}, true, 1, 0}, Case{{2, 0, 0}, false, 0, 1}}) {
        AudioSource& s = source("Prop");
        s.spatial = c.spatial;
        s.transform().set_position(c.at);
        s.clip = clip_of("thud", 1);
        s.play();
        // Takes a copy, because the next play adds to the list and may move its entries.
        const VoiceMix mix = plays().back().mix;
        EXPECT_NEAR(mix.gain, c.gain, 1e-3f) << c.at.x << "," << c.at.z;
        if (c.pan_sign == 0) EXPECT_NEAR(mix.pan, 0, 1e-3f) << c.at.x << "," << c.at.z;
        else EXPECT_GT(mix.pan * c.pan_sign, 0.5f) << c.at.x << "," << c.at.z;
    }
    AudioSource& central = source("SoundManager");
    // The source is not spatial itself: the position passed with the one-shot decides its mix.
    // Four metres is still full level, and 16 m to the left gives 4 / 16 = 0.25.
    central.play_one_shot_at(clip_of("shot", 0.2), {10, 0, -4});
    EXPECT_NEAR(plays().back().mix.gain, 1, 1e-3f);
    central.play_one_shot_at(clip_of("shot", 0.2), {10 - 16, 0, 0});
    EXPECT_NEAR(plays().back().mix.gain, 0.25f, 1e-3f);
    EXPECT_LT(plays().back().mix.pan, -0.5f);
}

}  // namespace
