/*
 * Checks that scenario text becomes typed commands, or an error that names the line and what is
 * wrong with it. Text goes through parse_script and files through parse_file, and both give back a
 * variant that holds either a Script or a ParseError. Two tables do most of the work: one pairs a
 * line with the exact Action it must produce, the other pairs a line with a part of its message.
 * The remaining tests cover line numbers, stopping at the first error, the names that keyword
 * gives to actions, and scripts read from a temporary folder.
 */
#include "app/scenario_parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace bt::scenario {
namespace {

// Targets in the expected values are written as text; their own parser is tested apart.
Target T(std::string_view text) { return std::get<Target>(parse_target(text)); }
// Builds the expected owner and field of a line such as "set @Dog.speed 2.5": "@Dog" is parsed by
// T and "speed" stays plain text. A longer owner is passed whole, since only the last name is the
// field. The std::get in T throws if the owner text is no valid target, so a mistyped expectation
// ends the test with an exception.
MemberField F(std::string_view owner, std::string field) { return MemberField{T(owner), std::move(field)}; }

// For text that must parse. ADD_FAILURE records the error without stopping the test, so callers
// assert on the number of commands before they index into them.
Script parsed(std::string_view text) {
    auto result = parse_script(text);
    if (auto* error = std::get_if<ParseError>(&result)) {
        ADD_FAILURE() << error->message;
        // An empty Script lets the caller carry on. A test that expects no commands still fails,
        // because the failure has already been recorded.
        return {};
    }
    // The error case has returned by now, so result holds a Script and std::get does not throw.
    // Moving hands the commands over without copying them.
    return std::get<Script>(std::move(result));
}

// One accepted line and the action it must become. The type of an expected value counts as much as
// its content: for Store, std::int64_t{120} and std::string("120") would be different values.
struct GoodLine {
    const char* line;
    Action action;
};

// Each line is parsed as a script of its own, and the whole action is compared, not just its kind.
// A new command needs its rows here and its refusals in the table of bad lines.
TEST(ScenarioParser, GoodLinesParseToTypedCommands) {
    // The last step of a target decides the shape. In "@Board.rows[1][2]" the owner is
    // "@Board.rows[1]" and the element is 2; "$GameConstants.Mode2" is a StaticField, while
    // "$Level_Model_Destruction.instance.score" is the member "score" of a static. Quotes are kept
    // as a fact: the flag beside a set or call value is true for "Big Day" and false for 2.5, and
    // a quoted "absent" is a string where the bare word is Absent. Limits are inclusive, so 600000
    // frames, a wait of 10000 and the store value -2147483648 all pass.
    const GoodLine cases[] = {
        {"store coins 120", Store{"coins", std::int64_t{120}}},
        {"store debt -5", Store{"debt", std::int64_t{-5}}},
        {"store player_name \"Rex the \\\"Good\\\" Boy\"", Store{"player_name", std::string("Rex the \"Good\" Boy")}},
        {"store \"key with space\" \"\"", Store{"key with space", std::string()}},
        {"static GameConstants.Mode2 true", SetStatic{{"GameConstants", "Mode2"}, {"true", false}}},
        {"static GameConstants.title \"Big Day\"", SetStatic{{"GameConstants", "title"}, {"Big Day", true}}},
        {"set @Dog.speed 2.5", SetField{F("@Dog", "speed"), {"2.5", false}}},
        {"set @Gameplay_Script_Handler.levels[3].start_point#0.Transform.x -1",
         SetField{F("@Gameplay_Script_Handler.levels[3].start_point#0.Transform", "x"), {"-1", false}}},
        {"set $Level_Model_Destruction.instance.score 10",
         SetField{F("$Level_Model_Destruction.instance", "score"), {"10", false}}},
        {"set $GameConstants.Mode2 false", SetField{StaticField{"GameConstants", "Mode2"}, {"false", false}}},
        {"set \"/Canvas/Menu Panel.active\" false", SetField{F("/Canvas/Menu Panel", "active"), {"false", false}}},
        {"set @QuestManager.quests[2].objectiveText \"Find the fox\"",
         SetField{F("@QuestManager.quests[2]", "objectiveText"), {"Find the fox", true}}},
        {"set @Menus_Script_Handler.someArray[1] 5",
         SetField{ElementField{T("@Menus_Script_Handler.someArray"), 1}, {"5", false}}},
        {"set $Board.instance.slots[0] none", SetField{ElementField{T("$Board.instance.slots"), 0}, {"none", false}}},
        {"set $Board.scores[3] 1", SetField{ElementField{T("$Board.scores"), 3}, {"1", false}}},
        {"set @Board.rows[1][2] 0", SetField{ElementField{T("@Board.rows[1]"), 2}, {"0", false}}},
        {"expect field @Board.levels_Mode1[0] set", ExpectField{ElementField{T("@Board.levels_Mode1"), 0}, SetRef{}}},
        {"seed 42", Seed{42}},
        {"seed 18446744073709551615", Seed{std::numeric_limits<std::uint64_t>::max()}},
        {"load 0", Load{0}},
        {"load 3", Load{3}},
        {"wait 1.5", Wait{1.5}},
        {"wait 2", Wait{2.0}},
        {"wait 0", Wait{0.0}},
        {"frames 10", Frames{10}},
        {"frames 600000", Frames{600000}},
        {"load 2147483647", Load{2147483647}},
        {"wait 10000", Wait{10000.0}},
        {"timescale 1e30", TimeScale{1e30}},
        {"store low -2147483648", Store{"low", std::int64_t{-2147483648LL}}},
        {"timescale 0.5", TimeScale{0.5}},
        {"press @Play_Button", Press{T("@Play_Button")}},
        {"click \"/Canvas/Exit Dialog\"", Click{T("/Canvas/Exit Dialog")}},
        {"press \"/Canvas/Pause Menu/Resume\"", Press{T("/Canvas/Pause Menu/Resume")}},
        {"call @Shop buy", Call{T("@Shop"), "buy", std::nullopt}},
        {"call @Shop buy 3", Call{T("@Shop"), "buy", Literal{"3", false}}},
        {"call @*Shop:1 rename \"Bone Shop\"", Call{T("@*Shop:1"), "rename", Literal{"Bone Shop", true}}},
        {"key back", Key{KeyName::back}},
        {"key tab", Key{KeyName::tab}},
        {"key enter", Key{KeyName::enter}},
        {"pad 0 a", PadPress{0, PadButton::a}},
        {"pad 1 right", PadPress{1, PadButton::right}},
        {"pad 0 stick -1 0.5", PadStick{0, -1.0, 0.5}},
        {"pad 7 unplug", PadUnplug{7}},
        {"move @Dog 1 -2.5 3e1", MoveToPoint{T("@Dog"), {1.0, -2.5, 30.0}}},
        {"move @Dog to @Kennel.door", MoveToTarget{T("@Dog"), T("@Kennel.door")}},
        {"tap @Ball:2", Tap{T("@Ball:2")}},
        {"ads fill on", AdsFill{true}},
        {"ads fill off", AdsFill{false}},
        {"ads latency 0.25", AdsLatency{0.25}},
        {"ads pacing 0", AdsPacing{0}},
        {"ads pacing 90.5", AdsPacing{90.5}},
        {"ads finish", AdsFinish{}},
        {"ads close", AdsClose{}},
        {"ads unit bt-banner-top-1 fill off", AdsUnitFill{"bt-banner-top-1", false}},
        {"ads unit \"unit two\" latency 1.5", AdsUnitLatency{"unit two", 1.5}},
        {"expect ads showing none", ExpectAdsShowing{"none"}},
        {"expect ads showing rewarded_interstitial", ExpectAdsShowing{"rewarded_interstitial"}},
        {"expect ads banners 2", ExpectAdsBanners{2}},
        {"device memory 512", DeviceMemory{512}},
        {"device lowmemory", DeviceLowMemory{}},
        {"device open fail", DeviceOpen{false}},
        {"device open ok", DeviceOpen{true}},
        {"device saves fail", DeviceSaves{false}},
        {"device saves ok", DeviceSaves{true}},
        {"expect sound \"hit\"", ExpectSound{"hit", std::nullopt}},
        {"expect sound \"hit\" 2", ExpectSound{"hit", std::size_t{2}}},
        {"expect active @Pause_Menu false", ExpectActive{T("@Pause_Menu"), false}},
        {"expect active /Canvas/Hud true", ExpectActive{T("/Canvas/Hud"), true}},
        {"expect text @Score_Label \"Score: 10\"", ExpectText{T("@Score_Label"), "Score: 10"}},
        {"expect store coins 120", ExpectStore{"coins", std::int64_t{120}}},
        {"expect store name \"Rex\"", ExpectStore{"name", std::string("Rex")}},
        {"expect store tutorial_done absent", ExpectStore{"tutorial_done", Absent{}}},
        {"expect store word \"absent\"", ExpectStore{"word", std::string("absent")}},
        {"expect field @Dog.lives 3", ExpectField{F("@Dog", "lives"), std::int64_t{3}}},
        {"expect field @Dog.speed 2.5", ExpectField{F("@Dog", "speed"), 2.5}},
        {"expect field @Dog.speed 1e-3", ExpectField{F("@Dog", "speed"), 1e-3}},
        {"expect field @Dog.happy true", ExpectField{F("@Dog", "happy"), true}},
        {"expect field @Dog.happy false", ExpectField{F("@Dog", "happy"), false}},
        {"expect field @Dog.name \"Rex\"", ExpectField{F("@Dog", "name"), std::string("Rex")}},
        {"expect field @Dog.name \"true\"", ExpectField{F("@Dog", "name"), std::string("true")}},
        {"expect field @Dog.target none", ExpectField{F("@Dog", "target"), NoneRef{}}},
        {"expect field @Dog.target set", ExpectField{F("@Dog", "target"), SetRef{}}},
        {"expect field $Level_Model_Destruction.instance set",
         ExpectField{StaticField{"Level_Model_Destruction", "instance"}, SetRef{}}},
        {"expect field @Level.dogs[2]#last.Dog_Model.enabled true",
         ExpectField{F("@Level.dogs[2]#last.Dog_Model", "enabled"), true}},
        {"expect fill @Energy_Bar 0.75", ExpectFill{T("@Energy_Bar"), 0.75}},
        {"expect alpha @Fader 0", ExpectAlpha{T("@Fader"), 0.0}},
        {"expect playing @Music true", ExpectPlaying{T("@Music"), true}},
        {"expect count @Bone_List 4", ExpectCount{T("@Bone_List"), 4}},
        {"expect instances Coin 0", ExpectInstances{"Coin", 0}},
        {"expect scene 2", ExpectScene{2}},
        {"expect focus \"/Canvas/Main Menu/Play\"", ExpectFocus{T("/Canvas/Main Menu/Play")}},
        {"expect timescale 1", ExpectTimeScale{1.0}},
        {"expect log \"Level 1 loaded\"", ExpectLog{"Level 1 loaded", std::nullopt}},
        {"expect log \"saved\" 2", ExpectLog{"saved", std::size_t{2}}},
        {"expect log \"saved\" 0", ExpectLog{"saved", std::size_t{0}}},
        {"expect nolog \"error\"", ExpectNoLog{"error"}},
        {"expect event \"level_start\"", ExpectEvent{"level_start", std::nullopt}},
        {"expect event \"level_start\" 1", ExpectEvent{"level_start", std::size_t{1}}},
        {"expect noevent \"ad_shown\"", ExpectNoEvent{"ad_shown"}},
        {"  wait\t1   ", Wait{1.0}},
    };
    for (const auto& c : cases) {
        // The comparisons below do not say which row they belong to, so the trace adds the line to
        // any failure.
        SCOPED_TRACE(c.line);
        const Script script = parsed(c.line);
        // This must stop the test, as the next line indexes the first command; after a parse error
        // the list is empty.
        ASSERT_EQ(script.commands.size(), 1u);
        const Command& command = script.commands[0];
        // Lines are counted from 1.
        EXPECT_EQ(command.line, 1u);
        // The text is the line as written, with its outer blanks: the last row must come back as "
        // wait\t1   ", although its tokens are only "wait" and "1".
        EXPECT_EQ(command.text, c.line);
        // The comparison after this one would also fail on a wrong kind of action, but only here
        // does the message name the command that was parsed instead.
        EXPECT_EQ(command.action.index(), c.action.index()) << "parsed as " << keyword(command.action);
        // Compares the held values too, so "wait 1.5" read as 1.0 has the right kind and still
        // fails.
        EXPECT_TRUE(command.action == c.action);
    }
}

// One refused line and the words its error must contain. The part should hold the offending token
// or the reason, or a different error could match it.
struct BadLine {
    const char* line;
    const char* message;  // a part of the error message
};

// Covers each way a line can be refused: unknown words, too few or too many tokens, bad numbers
// and values, malformed targets and broken quoting. Commands are matched exactly, so "Load" and a
// quoted "load" are both unknown.
TEST(ScenarioParser, BadLinesStopWithTheLineAndTheOffendingToken) {
    // Large numbers must be refused, not wrapped: cut to 32 bits, 4294967298 would load scene 2
    // and 4294967296 would pass for scene 0. 18446744073709551615 fits in 64 unsigned bits and is
    // stopped by the limit of 600000, whereas 99999999999999999999 does not fit at all. The sign
    // is judged before the size, so -99999999999999999999 is reported as negative. 1e39 is a fine
    // double but lies above the largest float, about 3.40282e+38, which is the bound for
    // timescale.
    const BadLine cases[] = {
        {"pres @Play", "unknown command \"pres\""},
        {"Load 0", "unknown command \"Load\""},
        {"\"load\" 0", "unknown command \"load\""},
        {"expect", "\"expect\" needs one of: active, text, store"},
        {"expect visible @A true", "unknown expect command \"visible\" (one of: active, text"},
        {"ads skip", "unknown ads command \"skip\""},
        {"device battery 5", "unknown device command \"battery\""},
        {"key home", "unknown key \"home\""},
        {"key", "missing KEY (usage: key back|up|down|left|right|tab|enter)"},
        {"pad 0 z", "unknown pad button \"z\""},
        {"pad 8 a", "out of range (at most 7)"},
        {"pad 0 stick 2 0", "a stick goes from -1 to 1"},
        {"pad 0 stick 1", "missing Y"},
        {"pad 0", "missing BUTTON|stick|unplug"},
        // token counts
        {"load", "missing N (usage: load N)"},
        {"load 1 2", "unexpected \"2\" (usage: load N)"},
        {"wait", "missing SECONDS (usage: wait SECONDS)"},
        {"ads finish now", "unexpected \"now\" (usage: ads finish)"},
        {"device lowmemory 1", "unexpected \"1\""},
        {"store coins", "missing VALUE"},
        {"store coins 1 2", "unexpected \"2\""},
        {"press", "missing TARGET (usage: press TARGET)"},
        {"press @A @B", "unexpected \"@B\""},
        {"call @Shop", "missing OPERATION"},
        {"call @Shop buy 1 2", "unexpected \"2\""},
        {"move @Dog 1 2", "missing Z (usage: move TARGET X Y Z | move TARGET to TARGET)"},
        {"move @Dog 1 2 3 4", "unexpected \"4\""},
        {"move @Dog to", "missing TARGET"},
        {"move @Dog to @A @B", "unexpected \"@B\""},
        {"expect log \"x\" 1 2", "unexpected \"2\""},
        {"expect field @A.b", "missing VALUE"},
        {"expect active @A", "missing true|false"},
        // numbers
        {"frames 1.5", "bad number \"1.5\" for N: expected a whole number"},
        {"frames -1", "bad number \"-1\" for N: must not be negative"},
        {"frames ten", "bad number \"ten\" for N"},
        {"frames \"3\"", "bad number \"3\" for N: numbers are written without quotes"},
        {"frames 99999999999999999999", "bad number \"99999999999999999999\" for N: out of range"},
        {"frames -99999999999999999999", "must not be negative"},
        {"frames --1", "bad number \"--1\" for N: expected a whole number"},
        {"load 1e2", "expected a whole number"},
        {"load 4294967298", "bad number \"4294967298\" for N: out of range (at most 2147483647)"},
        {"load 2147483648", "out of range (at most 2147483647)"},
        {"expect scene 4294967296", "out of range (at most 2147483647)"},
        {"frames 600001", "bad number \"600001\" for N: out of range (at most 600000)"},
        {"frames 18446744073709551615", "out of range (at most 600000)"},
        {"wait 10000.5", "bad number \"10000.5\" for SECONDS: out of range (at most 10000)"},
        {"wait 1e300", "out of range (at most 10000)"},
        {"timescale 1e39", "bad number \"1e39\" for X: out of range (at most 3.40282e+38)"},
        {"move @Dog 1 -1e300 3", "bad number \"-1e300\" for Y: out of range"},
        {"expect fill @Bar 1e40", "bad number \"1e40\" for X: out of range"},
        {"ads latency 1e300", "for SECONDS: out of range"},
        {"store coins 2147483648", "bad value \"2147483648\" for store: out of range (the store holds 32-bit integers)"},
        {"store coins -2147483649", "for store: out of range"},
        {"expect store coins 4294967296", "bad value \"4294967296\" for expect store: out of range"},
        {"seed -3", "bad number \"-3\" for N: must not be negative"},
        {"wait -0.5", "bad number \"-0.5\" for SECONDS: must not be negative"},
        {"wait nan", "bad number \"nan\" for SECONDS: expected a finite decimal number"},
        {"wait inf", "bad number \"inf\" for SECONDS"},
        {"wait 1s", "bad number \"1s\" for SECONDS"},
        {"timescale -1", "must not be negative"},
        {"ads latency -2", "must not be negative"},
        {"ads pacing -120", "bad number \"-120\" for SECONDS: must not be negative"},
        {"device memory 1.5", "bad number \"1.5\" for MB"},
        {"move @Dog 1 nan 3", "bad number \"nan\" for Y"},
        {"expect count @A -1", "bad number \"-1\" for N: must not be negative"},
        {"expect instances Coin 2.0", "expected a whole number"},
        {"expect scene x", "bad number \"x\" for N"},
        {"expect timescale -0.1", "must not be negative"},
        {"expect fill @Bar inf", "bad number \"inf\" for X"},
        {"expect alpha @Fader half", "bad number \"half\" for X"},
        {"expect log \"x\" -1", "must not be negative"},
        {"expect event \"x\" 1.5", "expected a whole number"},
        // values
        {"store coins 1.5", "bad value \"1.5\" for store: expected an integer or a \"quoted string\""},
        {"store coins lots", "bad value \"lots\" for store"},
        {"store \"\" 1", "empty store KEY"},
        {"expect store coins none", "bad value \"none\" for expect store"},
        {"expect field @A.b maybe", "bad value \"maybe\" for expect field"},
        {"expect field @A.b True", "bad value \"True\""},
        {"expect active @A yes", "bad value \"yes\": expected true or false"},
        {"expect active @A \"true\"", "bad value \"true\": expected true or false"},
        {"expect playing @A on", "expected true or false"},
        {"ads fill true", "bad value \"true\": expected on or off"},
        {"ads unit x fill", "missing on|off"},
        {"ads unit x speed 2", "bad word \"speed\": expected fill or latency"},
        {"ads unit x latency -1", "must not be negative"},
        {"ads unit \"\" fill on", "empty ad UNIT"},
        {"expect ads showing banner", "bad advert \"banner\": expected none, interstitial"},
        {"expect ads visible", "bad word \"visible\": expected showing or banners"},
        {"expect ads banners", "missing N"},
        {"expect text @A Hello", "expected \"TEXT\" in double quotes, got \"Hello\""},
        {"expect log saved", "expected \"SUBSTRING\" in double quotes"},
        {"expect noevent ad_shown", "expected \"NAME\" in double quotes"},
        {"expect instances @Coin 1", "bad Class \"@Coin\""},
        {"call @Shop \"buy\"", "bad OPERATION \"buy\""},
        {"static GameConstants true", "bad static \"GameConstants\": expected Class.field"},
        {"static $GameConstants.Mode2 true", "bad static \"$GameConstants.Mode2\""},
        {"static A.b.c 1", "bad static \"A.b.c\""},
        // fields and targets
        {"set @Dog 1", "\"@Dog\" does not end in .FIELD or [i] (usage: set TARGET.FIELD|TARGET[i] VALUE)"},
        {"set @Dog#0 1", "\"@Dog#0\" does not end in .FIELD or [i]"},
        {"set @Dog.list[0]#1 1", "\"@Dog.list[0]#1\" does not end in .FIELD or [i]"},
        {"set @Dog.list[0]", "missing VALUE"},
        {"set @Dog.list[-1] 1", "bad target \"@Dog.list[-1]\""},
        {"expect field /Canvas/Hud 1", "\"/Canvas/Hud\" does not end in .FIELD or [i]"},
        {"press @", "bad target \"@\": expected a class name"},
        {"press @Class:x", "bad target \"@Class:x\": expected an index after ':'"},
        {"press @A[", "bad target \"@A[\""},
        {"press @A#-1", "bad target \"@A#-1\""},
        {"press /Canvas//Play", "bad target \"/Canvas//Play\": empty name in the path"},
        {"press Play_Button", "bad target \"Play_Button\""},
        {"move @Dog to @", "bad target \"@\""},
        // quoting
        {"expect text @A \"open", "unterminated quote in \"open"},
        {"expect text @A \"a\\qb\"", "bad escape \"\\q\""},
        {"expect text @A say\"hi\"", "stray quote inside say\"hi\""},
    };
    for (const auto& c : cases) {
        // Many rows expect similar words, such as "out of range", so the trace is what tells them
        // apart.
        SCOPED_TRACE(c.line);
        // A comment, a blank line and a good command come first: the number must be the file's.
        const std::string script = std::string("# setup\n\nload 0\n") + c.line + "\nload 1 2 3\n";
        // The line after the tested one is bad as well. The result is therefore an error even if
        // the tested line is wrongly accepted, and the checks below have to tell the two apart.
        const auto result = parse_script(script);
        ASSERT_TRUE(std::holds_alternative<ParseError>(result));
        const auto& error = std::get<ParseError>(result);
        // A tested line that slipped through would show up here as 5, the number of the bad line
        // that follows it.
        EXPECT_EQ(error.line, 4u);
        // The error carries the whole line, not only the offending token.
        EXPECT_EQ(error.text, c.line);
        // parse_script knows no file name, so its messages begin with the line number; parse_file
        // puts the path in front of this.
        EXPECT_TRUE(error.message.starts_with("line 4: ")) << error.message;
        // Only a part is searched for, so usage hints and lists of choices may grow without
        // touching every row.
        EXPECT_NE(error.message.find(c.message), std::string::npos) << "message: " << error.message;
    }
}

// Skipped lines still count. The eight lines here hold four commands, at 2, 6, 7 and 8, and a
// count of commands alone would put "load 0" at 2 instead of 6.
TEST(ScenarioParser, SkipsCommentsAndBlanksAndKeepsLineNumbers) {
    // The first three bytes are the UTF-8 byte order mark, which must not hide the "#" behind it.
    // Line endings are mixed on purpose: "\r\n" on the first three lines, "\n" on the others and
    // none on the last.
    const Script script = parsed(
        "\xEF\xBB\xBF# A walk in the park\r\n"
        "store coins 5\r\n"
        "\r\n"
        "   \t\n"
        "   # indented comment\n"
        "load 0\n"
        "expect text @Title \"# not a comment\"\n"
        "frames 3");  // no newline at the end
    ASSERT_EQ(script.commands.size(), 4u);
    EXPECT_EQ(script.commands[0].line, 2u);
    // The carriage return belongs to the line ending and must not stay in the text, unlike the
    // blanks a line is written with.
    EXPECT_EQ(script.commands[0].text, "store coins 5");
    EXPECT_TRUE(std::holds_alternative<Store>(script.commands[0].action));
    EXPECT_EQ(script.commands[1].line, 6u);
    EXPECT_EQ(script.commands[2].line, 7u);
    // A "#" inside quotes is part of the string; only one that opens a line, after any blanks,
    // makes it a comment here.
    EXPECT_EQ(std::get<ExpectText>(script.commands[2].action).text, "# not a comment");
    EXPECT_EQ(script.commands[3].line, 8u);
    EXPECT_EQ(std::get<Frames>(script.commands[3].action).count, 3u);
    // Text parsed directly has no path to remember; parse_file fills this in.
    EXPECT_TRUE(script.source.empty());

    // A script without commands is valid and not an error, whether the text is empty or holds only
    // blanks and comments.
    EXPECT_TRUE(parsed("").commands.empty());
    EXPECT_TRUE(parsed("\n\n# only comments\n").commands.empty());
}

TEST(ScenarioParser, StopsAtTheFirstBadLine) {
    const auto result = parse_script("load 0\nwait x\npres @A\n");
    ASSERT_TRUE(std::holds_alternative<ParseError>(result));
    EXPECT_EQ(std::get<ParseError>(result).line, 2u);
    // The full message is compared here, which fixes the exact form that the table of bad lines
    // checks only in parts.
    EXPECT_EQ(std::get<ParseError>(result).message, "line 2: bad number \"x\" for SECONDS: expected a finite decimal number");
}

// keyword gives the words a command is written with, two for families such as "ads fill" and
// "expect scene". The two forms of move are different actions, one to a target and one to a point,
// yet share one keyword, so it cannot be used to tell actions apart.
TEST(ScenarioParser, KeywordsAndExpectations) {
    const Script script = parsed("ads fill on\nexpect scene 1\nmove @A to @B\nmove @A 0 0 0\n");
    ASSERT_EQ(script.commands.size(), 4u);
    EXPECT_EQ(keyword(script.commands[0].action), "ads fill");
    EXPECT_FALSE(is_expectation(script.commands[0].action));
    EXPECT_EQ(keyword(script.commands[1].action), "expect scene");
    EXPECT_TRUE(is_expectation(script.commands[1].action));
    EXPECT_EQ(keyword(script.commands[2].action), "move");
    EXPECT_EQ(keyword(script.commands[3].action), "move");
}

// Gives each test a fresh folder for script files and removes it afterwards.
class ScenarioFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so the tests of this fixture do not share a folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("scenario_parser_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown may have left; remove_all does not mind a
        // folder that is not there.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    // Runs even when an ASSERT has left the test early, so failed tests clean up too.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes a script into the test's folder and returns its full path, which the tests then look
    // for in source and in error messages.
    std::filesystem::path write(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        // Binary mode keeps line endings as given. The stream is a temporary, so it is flushed and
        // closed at the end of this statement, before parse_file opens the file.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(ScenarioFile, ParsesAFileAndRemembersItsPath) {
    const auto path = write("walk.scn", "# walk\nload 0\nexpect scene 0\n");
    auto result = parse_file(path);
    // The streamed part is evaluated only when the check fails. That matters, because
    // std::get<ParseError> would throw on a result that holds a Script.
    ASSERT_TRUE(std::holds_alternative<Script>(result)) << std::get<ParseError>(result).message;
    const auto& script = std::get<Script>(result);
    EXPECT_EQ(script.source, path.string());
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[1].line, 3u);
}

TEST_F(ScenarioFile, ErrorsNameTheFile) {
    const auto bad = write("bad.scn", "load 0\npres @A\n");
    const auto missing = dir_ / "missing.scn";
    const struct {
        std::filesystem::path path;
        std::size_t line;
        std::string message;
    } cases[] = {
        {bad, 2, bad.string() + ": line 2: unknown command \"pres\""},
        {missing, 0, "scenario file \"" + missing.string() + "\" does not exist"},
        {dir_, 0, "scenario file \"" + dir_.string() + "\" is a directory"},
    };
    for (const auto& c : cases) {
        const auto result = parse_file(c.path);
        ASSERT_TRUE(std::holds_alternative<ParseError>(result)) << c.path;
        EXPECT_EQ(std::get<ParseError>(result).line, c.line);
        // Compared in full, so the place of the path and the quotes around it are fixed as well.
        EXPECT_EQ(std::get<ParseError>(result).message, c.message);
    }
}

}  // namespace
}  // namespace bt::scenario
