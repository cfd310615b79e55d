/*
 * Runs short scenario scripts against a small scene built in code, then checks the counts, exit
 * code and report text that come back. The components below are registered through the reflection
 * macros, which is how a script reaches them by name. The fixture registers scene 0, and its run()
 * parses a text, builds a new ScenarioRunner on the shared engine and returns the RunResult.
 * Engine state lasts from one run to the next within a test, and the report stream grows until the
 * test empties it. Exit code 0 means a clean pass, 1 a failed expectation and 2 a script error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/scenario_parser.h"
#include "app/scenario_runner.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/input/tap_listener.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/CustomAnalytics.h"
#include "sdk/ads/ads_service.h"
#include "sdk/analytics/analytics_service.h"

using namespace bt;
using namespace bt::scenario;

namespace {

// A record, not a component, so scripts reach its fields through the list that holds it, as in
// @Board.levels[1].coins. Setting a whole element is a script error.
struct Level {
    BT_RECORD(Level)
    int coins = 0;
    Ref<GameObject> start_point;
};

struct Board : Component {
    BT_COMPONENT(Board, Component)
    static inline Ref<Board> instance;
    // Static, so a value set by one script outlives the scene and the engine. A test that depends
    // on the starting value has to set it first.
    static inline bool mode2 = false;
    std::vector<Level> levels;
    std::string title = "Board";
    float speed = 1.5f;
    Ref<GameObject> panel;
    std::vector<int> scores{1, 2, 3};
    // Starts with one empty reference so that slots[0] is in range and reads as none before a
    // script assigns it.
    std::vector<Ref<GameObject>> slots{Ref<GameObject>()};
    // Registered read-only below: a script may read medals[0] but gets an error when it writes to
    // it.
    std::vector<int> medals{4};
    int presses = 0;
    // Points the static at the Board that woke last, which lets $Board.instance reach the same
    // object as @Board after a load.
    void awake() override { instance = Ref<Board>(this); }
    // Adds instead of assigning, so presses shows the total of all calls: 3 and then 4 read back
    // as 7.
    void score(int n) { presses += n; }
    void shout() { log("Board: shout ", presses); }
    // The name has spaces on purpose: the event is looked up as Rated_from_Gameplay, with
    // underscores.
    void rate() { CustomAnalytics::logDesignEvent("Rated from Gameplay"); }
};

struct Marker : Component {
    BT_COMPONENT(Marker, Component)
};

// TapListener is a second base beside Component, so the tap command has to find it on the object
// through that interface.
struct Tapper : Component, TapListener {
    BT_COMPONENT(Tapper, Component)
    int taps = 0;
    void on_tap() override { ++taps; }
};

}  // namespace

BT_REFLECT(Level) { t.field("coins", &Level::coins).field("start_point", &Level::start_point); }
// The strings are the names scripts use, so renaming one breaks the scripts and the expected
// messages. presses is read-only here and changes only through the score operation.
BT_REFLECT(Board) {
    t.field("levels", &Board::levels)
        .field("title", &Board::title)
        .field("speed", &Board::speed)
        .field("panel", &Board::panel)
        .field("scores", &Board::scores)
        .field("slots", &Board::slots)
        .readonly("medals", &Board::medals)
        .readonly("presses", &Board::presses)
        .static_field("instance", &Board::instance)
        .static_field("mode2", &Board::mode2)
        .op("score", &Board::score)
        .op("shout", &Board::shout)
        .op("rate", &Board::rate);
}
// No fields are registered, yet scripts read @Marker.name. The name therefore does not come from
// this list.
BT_REFLECT(Marker) {}
BT_REFLECT(Tapper) { t.field("taps", &Tapper::taps); }

namespace {

struct RunnerTest : ::testing::Test {
    Engine engine;
    std::ostringstream out;
    void SetUp() override {
        Log::set_echo(false);
        // Each load runs this function again, so a script that begins with load 0 gets a new Board
        // with its default values.
        engine.register_scene(0, "Menu", [](Scene& s) {
            GameObject& root = s.create_object("Root");
            auto& board = root.add_component<Board>();
            // Creation order sets the child indices the scripts use: A is 0, B 1, Hidden 2, Play
            // 3, Bell 4 and Locked 5. Adding or moving a child changes what @Board#2 and @Board#3
            // mean, and the expected count of 6.
            GameObject& a = root.create_child("A");
            GameObject& b = root.create_child("B");
            b.add_component<Marker>();
            GameObject& hidden = root.create_child("Hidden");
            hidden.add_component<Marker>();
            // Being inactive hides this Marker from @Marker, which finds the one on B. The starred
            // form @*Marker:1 and the instance count of 2 still include it.
            hidden.set_active(false);
            board.panel = Ref<GameObject>(&b);
            // Three levels make index 3 the first one out of range, and only level 1 is filled in,
            // so levels[0].start_point stays none.
            board.levels.resize(3);
            board.levels[1].coins = 40;
            board.levels[1].start_point = Ref<GameObject>(&a);
            GameObject& play = root.create_child("Play");
            auto& button = play.add_component<Button>();
            // Each press passes 5 to score, so two presses leave presses at 10.
            button.add_handler(board, "score", Value(5));
            play.add_component<Text>().text = "PLAY";
            play.add_component<Image>().set_fill_amount(0.25f);
            play.add_component<CanvasGroup>().set_alpha(0.5f);
            root.create_child("Bell").add_component<Tapper>();
            GameObject& locked = root.create_child("Locked");
            // Gives the press command a button that exists but must refuse, as opposed to A, which
            // has no Button at all.
            locked.add_component<Button>().interactable = false;
        });
    }
    void TearDown() override { Log::set_echo(true); }
    // A text that does not parse fails the test and returns an empty result. Script errors that
    // tests expect must therefore parse and go wrong only when run.
    RunResult run(const std::string& text) {
        auto parsed = parse_script(text);
        if (auto* e = std::get_if<ParseError>(&parsed)) {
            ADD_FAILURE() << e->message;
            return {};
        }
        ScenarioRunner runner(engine, out);
        return runner.run(std::get<Script>(parsed));
    }
};

// Takes one value along several routes: what is set through @Board is read back through
// /Root.Board, and calls through @Board and $Board.instance add up on the same object.
TEST_F(RunnerTest, TargetsFieldsCallsAndStatics) {
    RunResult r = run(R"(load 0
expect scene 0
expect field @Board.title "Board"
expect field @Board.speed 1.5
expect field @Board.levels[1].coins 40
expect field @Board.levels[1].start_point set
expect field @Board.levels[0].start_point none
expect field @Board.levels[1].start_point.name "A"
expect field $Board.instance.title "Board"
expect active @Board.panel true
expect active /Root/Hidden false
expect count @Board 6
expect field @Board#2.name "Hidden"
expect field @Marker.name "B"
expect field @*Marker:1.name "Hidden"
expect instances Marker 2
set @Board.title "Renamed"
expect field /Root.Board.title "Renamed"
set @Board.panel /Root/A
expect field @Board.panel.name "A"
set /Root/B.active false
expect active /Root/B false
static Board.mode2 true
expect field $Board.mode2 true
call @Board score 3
call $Board.instance score 4
expect field @Board.presses 7
call @Board shout
expect log "Board: shout 7" 1
expect nolog "Board: whisper"
store "Coins" 500
expect store "Coins" 500
expect store "Missing" absent
timescale 0.5
expect timescale 0.5
)");
    EXPECT_EQ(r.failed, 0) << out.str();
    EXPECT_FALSE(r.script_error) << out.str();
    // One for each expect line; load, set, static, call, store and timescale lines are not
    // counted. Adding an expect to the script means raising this number.
    EXPECT_EQ(r.passed, 25) << out.str();
    EXPECT_NE(out.str().find("25 passed, 0 failed"), std::string::npos);
}

TEST_F(RunnerTest, FailedExpectationsAreCountedAndTheRunGoesOn) {
    RunResult r = run("load 0\nexpect field @Board.speed 2\nexpect store \"Coins\" 5\nexpect active /Root/A true\n");
    EXPECT_EQ(r.failed, 2);
    EXPECT_EQ(r.passed, 1);
    EXPECT_EQ(r.exit_code(), 1);
    EXPECT_NE(out.str().find("FAIL line 2: expected @Board.speed = 2, got 1.5"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("FAIL line 3: expected \"Coins\" = 5, got absent"), std::string::npos) << out.str();
}

// Each case parses but cannot be carried out. 1e39 is beyond the largest float, about 3.4e38, and
// 2147483648 is one more than a 32-bit int holds.
TEST_F(RunnerTest, ScriptErrorsNameTheLineAndStopTheRun) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"expect field @Nope.x 1", "unknown component class Nope"},
        {"expect field @Marker:5.name \"x\"", "no @Marker:5 on an active object"},
        {"expect field @Board.levels[3].coins 1", "out of range: the list holds 3"},
        {"expect field @Board.nothing 1", "has no field nothing"},
        {"set @Board.presses 3", "read-only"},
        {"set @Board.speed \"fast\"", "is not a number"},
        {"set @Board.speed 1e39", "value 1e+39 is out of range"},
        {"set @Board.scores[0] 2147483648", "value 2147483648 is out of range"},
        {"call @Board score", "score needs an argument"},
        {"call @Board fly", "Board has no operation fly"},
        {"expect field /Root/Nowhere.name \"x\"", "no object at /Root/Nowhere"},
        {"expect field @Board.levels[0].start_point.name \"x\"", "is none"},
        {"press /Root/Locked", "cannot press /Root/Locked"},
        {"press /Root/A", "A has no Button"},
        {"expect text /Root/A \"x\"", "A has no Text"},
    };
    for (const Case& c : cases) {
        out.str("");
        RunResult r = run(std::string("load 0\n") + c.line + "\nexpect scene 0\n");
        EXPECT_EQ(r.exit_code(), 2) << c.line;
        EXPECT_EQ(r.passed, 0) << c.line << ": the run stops at the error";
        EXPECT_NE(out.str().find("ERROR line 2: "), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(c.message), std::string::npos) << c.line << " -> " << out.str();
    }
}

TEST_F(RunnerTest, ListElementsAreSetAndReadByIndex) {
    RunResult r = run(R"(load 0
set @Board.scores[1] 5
expect field @Board.scores[1] 5
expect field @Board.scores[0] 1
set $Board.instance.scores[2] -9
expect field @Board.scores[2] -9
set @Board.slots[0] /Root/A
expect field @Board.slots[0] set
expect field @Board.slots[0].name "A"
set @Board.slots[0] none
expect field @Board.slots[0] none
set @Board.levels[2].coins 70
expect field @Board.levels[2].coins 70
expect field @Board.medals[0] 4
expect field @Board.scores[1] 6
)");
    EXPECT_EQ(r.passed, 8) << out.str();
    EXPECT_EQ(r.failed, 1) << out.str();
    EXPECT_NE(out.str().find("FAIL line 15: expected @Board.scores[1] = 6, got 5"), std::string::npos) << out.str();

    const std::pair<const char*, const char*> errors[] = {
        {"set @Board.scores[3] 1", "@Board.scores[3] is out of range: the list holds 3"},
        {"expect field @Board.scores[7] 1", "@Board.scores[7] is out of range: the list holds 3"},
        {"set @Board.levels[0] 1", "@Board.levels[0] is a record, not a single value"},
        {"set @Board.title[0] 1", "not a list"},
        {"set @Board.scores[0] \"many\"", "@Board.scores[0]: \"many\" is not a whole number"},
        {"set @Board.scores[0] 99999999999", "out of range"},
        {"set @Board.medals[0] 1", "@Board.medals[0]: the list is read-only"},
        {"set @Board.slots[0] /Root/Nowhere", "no object at /Root/Nowhere"},
    };
    for (const auto& [line, message] : errors) {
        out.str("");
        r = run(std::string("load 0\n") + line + "\n");
        EXPECT_EQ(r.exit_code(), 2) << line;
        EXPECT_NE(out.str().find(message), std::string::npos) << line << " -> " << out.str();
    }
    EXPECT_EQ(engine.find_object_of_type<Board>()->scores, (std::vector<int>{1, 2, 3})) << "no failed write changed a value";
}

// Presses the same button by path and by child index, then reads the display components on that
// object. The closing STOP line fails on purpose to check the wording.
TEST_F(RunnerTest, ButtonsTextsFillsAndAlphas) {
    RunResult r = run(R"(load 0
press /Root/Play
press @Board#3
expect field @Board.presses 10
expect text /Root/Play "PLAY"
expect fill /Root/Play 0.25
expect alpha /Root/Play 0.5
expect text /Root/Play "STOP"
)");
    EXPECT_EQ(r.passed, 4) << out.str();
    EXPECT_EQ(r.failed, 1) << out.str();
    EXPECT_NE(out.str().find("FAIL line 8: expected /Root/Play reading \"STOP\", got \"PLAY\""), std::string::npos)
        << out.str();
}

TEST_F(RunnerTest, MoveAndTap) {
    RunResult r = run(R"(load 0
move /Root/A 1 2 3
move /Root/B to /Root/A
tap /Root/Bell
tap @Tapper
expect field @Tapper.taps 2
)");
    EXPECT_EQ(r.exit_code(), 0) << out.str();
    // B was moved to A after A had moved, so it must hold A's new position and not the one A was
    // created with.
    EXPECT_EQ(engine.find_path("/Root/B")->transform().position(), glm::vec3(1, 2, 3));
    out.str("");
    r = run("load 0\ntap /Root/A\n");
    EXPECT_EQ(r.exit_code(), 2);
    EXPECT_NE(out.str().find("nothing on it takes taps"), std::string::npos) << out.str();
}

TEST_F(RunnerTest, DesignEventsSinceTheScriptBegan) {
    engine.add_service<AnalyticsService>();
    // Loaded here rather than in the script because rate() needs a Board before the script starts.
    engine.load_scene_now(0);
    engine.find_object_of_type<Board>()->rate();  // before the script: not counted
    RunResult r = run(R"(call @Board rate
call @Board rate
expect event "Rated_from_Gameplay" 2
expect event "Rated_from_Gameplay"
expect noevent "Rated from Gameplay"
expect event "Destruction_Level_Started_1"
)");
    // The two calls inside the script give a count of exactly 2, an event without a number needs
    // only one match, and the name with spaces matches nothing. The fourth expect fails.
    EXPECT_EQ(r.passed, 3) << out.str();
    EXPECT_EQ(r.failed, 1);
    EXPECT_NE(out.str().find("expected an event \"Destruction_Level_Started_1\", got none"), std::string::npos) << out.str();
}

TEST_F(RunnerTest, WaitRunsFramesOfRealTime) {
    RunResult r = run("wait 0.5\nframes 3\n");
    EXPECT_EQ(r.exit_code(), 0);
    // At 60 frames a second, wait 0.5 takes 30 frames, and frames 3 brings the total to 33.
    EXPECT_EQ(engine.time().frame_count(), 33u);
    EXPECT_NEAR(engine.time().real_time(), 33.0 / 60, 1e-9);
}

// What reaches the stream, block by block as the runner flushes it.
struct FlushedBlocks : std::stringbuf {
    std::vector<std::string> blocks;
    // A stream calls this on every flush. Storing the text and emptying the buffer makes each
    // block hold only what was written since the last flush; a flush with nothing new adds no
    // block.
    int sync() override {
        if (!str().empty()) blocks.push_back(str());
        str("");
        return 0;
    }
};

// A pipe gets each line of the report as the runner writes it, not in blocks at the end.
TEST_F(RunnerTest, EachLineOfTheReportIsFlushedAsItIsWritten) {
    auto parsed = parse_script("load 0\nexpect scene 3\nframes 2\nexpect field @Board.speed 2\nexpect scene 0\n");
    ASSERT_TRUE(std::holds_alternative<Script>(parsed));
    FlushedBlocks buffer;
    std::ostream piped(&buffer);
    ScenarioRunner runner(engine, piped);
    runner.run(std::get<Script>(parsed));
    ASSERT_EQ(buffer.blocks.size(), 3u) << buffer.str();
    EXPECT_TRUE(buffer.blocks[0].starts_with("FAIL line 2: ")) << buffer.blocks[0];
    EXPECT_TRUE(buffer.blocks[1].starts_with("FAIL line 4: ")) << buffer.blocks[1];
    EXPECT_EQ(buffer.blocks[2], "1 passed, 2 failed\n");
    for (const std::string& block : buffer.blocks) EXPECT_EQ(std::count(block.begin(), block.end(), '\n'), 1) << block;
}

// The ads commands drive the SDK stand-in, on the engine's clock: an answer after `ads latency`
// seconds arrives in the frame that reaches them.
TEST_F(RunnerTest, AdsCommandsDriveTheSdkStandIn) {
    ads::AdSdkConfig config;
    config.units = {{"inter", ads::AdFormat::Interstitial, true, 1.0}, {"video", ads::AdFormat::Rewarded, true, 1.0}};
    // The service must be added before any ads command runs. The reference to its simulator lets
    // the test act as the game while scripts act on the same SDK.
    ads::SimulatedAdSdk& sdk = engine.add_service<ads::AdsService>(config).simulator();
    auto inter = sdk.create_full_screen(ads::AdFormat::Interstitial, "inter");
    auto video = sdk.create_full_screen(ads::AdFormat::Rewarded, "video");
    // The latency and fill settings have to be in place before the loads below, and they last
    // after this run ends.
    RunResult r = run("ads latency 0.5\nads unit video fill off\nexpect ads showing none\nexpect ads banners 0\n");
    EXPECT_EQ(r.passed, 2) << out.str();
    inter->load(ads::AdRequest{});
    video->load(ads::AdRequest{});
    out.str("");
    // 29 frames are about 0.483 s, just short of the latency; the single frame after them reaches
    // 30/60 = 0.5 s.
    r = run("frames 29\n");
    EXPECT_FALSE(inter->is_loaded()) << "29 frames are short of 0.5 s";
    r = run("frames 1\n");
    EXPECT_TRUE(inter->is_loaded());
    EXPECT_FALSE(video->is_loaded()) << "that unit does not fill";
    inter->show();
    r = run("expect ads showing interstitial\nads finish\nexpect ads showing none\n");
    EXPECT_EQ(r.passed, 2) << out.str();
    struct Case {
        const char* line;
        const char* message;
    } errors[] = {
        {"ads close", "no advert is on screen"},
        {"ads finish", "no advert is on screen"},
        {"ads unit nope fill on", "the advert SDK has no ad unit \"nope\""},
        {"ads unit nope latency 1", "the advert SDK has no ad unit \"nope\""},
    };
    for (const Case& c : errors) {
        out.str("");
        EXPECT_EQ(run(c.line).exit_code(), 2) << c.line;
        EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
    }
}

// No AdsService is added here. The commands still parse, so the error comes from running them,
// whether they change or only check adverts.
TEST_F(RunnerTest, WithoutTheSdkTheAdsCommandsAreNotAvailable) {
    for (const char* line : {"ads fill on", "ads close", "expect ads banners 0"}) {
        out.str("");
        EXPECT_EQ(run(line).exit_code(), 2) << line;
        EXPECT_NE(out.str().find("is not available yet: the game has no advert SDK"), std::string::npos) << out.str();
    }
}

}  // namespace
