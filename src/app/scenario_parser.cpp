/*
 * Turns script text into a list of typed commands, or into the first error found. parse_script
 * cuts the text into lines, has each one tokenized and wraps the tokens in a LineReader, which
 * dispatch uses to look up the first word in a table and run that entry's read function. The words
 * ads, device and expect lead to a second table through the same dispatch. Readers take tokens
 * strictly left to right and share the reader's position and usage text. A failure at any depth
 * throws LineFailure, which parse_script catches and returns as a ParseError with the line number.
 * No command is run here.
 */
#include "app/scenario_parser.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "app/scenario_lexer.h"

namespace bt::scenario {
namespace {

// Thrown only inside this file, from deep in a line's parse up to parse_script.
struct LineFailure {
    // Holds no line number: the readers don't know theirs, so parse_script adds it through
    // error_at.
    std::string message;
};

// Being noreturn, it can stand as the last statement of a reader that returns a value, with no
// dummy return after it.
[[noreturn]] void fail(std::string message) { throw LineFailure{std::move(message)}; }

std::string shown(const Token& token) { return token.quoted ? quote_token(token) : "\"" + token.text + "\""; }
// A quoted token never counts as a keyword. So expect store k absent asks for a missing key, while
// "absent" in quotes asks for that text.
bool is_word(const Token& token, std::string_view word) { return !token.quoted && token.text == word; }
bool is_space(char c) { return c == ' ' || c == '\t'; }
std::string str(std::string_view s) { return std::string(s); }

// Stream formatting keeps six significant digits, so the largest float shows as 3.40282e+38, where
// std::to_string would write out all its digits.
std::string shown_number(double d) {
    std::ostringstream text;
    text << d;
    return text.str();
}

// Scene numbers are the engine's ints; frames and waits are bounded so a script always ends.
constexpr std::uint64_t kMostScene = std::numeric_limits<std::int32_t>::max();
// At 1/60 s a frame, 600000 frames last 10000 s, the same span as the longest wait. Change the two
// together to keep them equal.
constexpr std::uint64_t kMostFrames = 600'000;
constexpr double kMostWaitSeconds = 10'000;

// Reads one line's tokens left to right; every reader consumes one token or fails naming it.
// `usage` is the form of the command being read, quoted back when a token is missing or extra.
class LineReader {
public:
    // Takes over the tokens. The vector is never changed afterwards, so references handed out by
    // take stay valid as long as the reader lives.
    explicit LineReader(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    // Set by dispatch before an entry reads its arguments. It is only a view, so it must point at
    // text that outlives the reader, as the literals in the tables do.
    std::string_view usage;

    bool at_end() const { return next_ >= tokens_.size(); }
    bool next_is(std::string_view word) const { return !at_end() && is_word(tokens_[next_], word); }

    // The reference stays good while later tokens are taken, which lets ads_unit hold on to the
    // unit while it reads the words after it.
    const Token& take(std::string_view what) {
        if (at_end()) fail("missing " + str(what) + " (usage: " + str(usage) + ")");
        return tokens_[next_++];
    }

    // Called by dispatch once an entry has read its arguments, so surplus words are an error and
    // are not silently dropped.
    void done() const {
        if (!at_end()) fail("unexpected " + shown(tokens_[next_]) + " (usage: " + str(usage) + ")");
    }

    Target target(std::string_view what = "TARGET") { return target_of(take(what)); }

    // TARGET.FIELD or TARGET[i]: the last step is the value written or read; a bare
    // $Class.field is the static itself.
    FieldRef field_ref() {
        const Token& token = take("TARGET.FIELD");
        Target parsed = target_of(token);
        // With no steps there is no field or element to split off. Only a static root is itself a
        // value; any other bare root drops to the failure at the end.
        if (parsed.steps.empty()) {
            if (auto* root = std::get_if<StaticRoot>(&parsed.root)) {
                return StaticField{std::move(root->class_name), std::move(root->field)};
            }
        } else if (auto* member = std::get_if<MemberStep>(&parsed.steps.back())) {
            // The name has to be moved out before pop_back destroys the step it lives in. Steps .a
            // then .b give an owner ending in .a and the field b.
            std::string field = std::move(member->name);
            parsed.steps.pop_back();
            return MemberField{std::move(parsed), std::move(field)};
        } else if (auto* element = std::get_if<ElementStep>(&parsed.steps.back())) {
            // Copied before pop_back, since element points into the step that is about to go.
            const std::size_t index = element->index;
            parsed.steps.pop_back();
            return ElementField{std::move(parsed), index};
        }
        fail(shown(token) + " does not end in .FIELD or [i] (usage: " + str(usage) + ")");
    }

    StaticField static_field() {
        const Token& token = take("Class.field");
        // Splits at the first dot, so A.b.c would give the class A and the field b.c, which
        // is_identifier then has to accept or refuse.
        const auto dot = token.text.find('.');
        if (!token.quoted && dot != std::string::npos) {
            StaticField field{token.text.substr(0, dot), token.text.substr(dot + 1)};
            if (is_identifier(field.class_name) && is_identifier(field.field)) return field;
        }
        fail("bad static " + shown(token) + ": expected Class.field");
    }

    // Keeps whether the token was quoted, so 5 and "5" stay different until the type of the field
    // they go into is known.
    Literal literal(std::string_view what) {
        const Token& token = take(what);
        return Literal{token.text, token.quoted};
    }

    // Must be the last thing an entry reads: "left out" simply means that the line has ended. The
    // same goes for optional_count.
    std::optional<Literal> optional_literal(std::string_view what) {
        if (at_end()) return std::nullopt;
        return literal(what);
    }

    std::string name(std::string_view what) {
        const Token& token = take(what);
        if (token.quoted || !is_identifier(token.text)) {
            fail("bad " + str(what) + " " + shown(token) + ": expected a name of letters, digits and _");
        }
        return token.text;
    }

    std::string quoted(std::string_view what) {
        const Token& token = take(what);
        if (!token.quoted) fail("expected " + str(what) + " in double quotes, got " + shown(token));
        return token.text;
    }

    // Takes the key quoted or bare; quotes are needed for one with spaces. An empty key can be
    // written only as "" and is refused.
    std::string store_key() {
        const Token& token = take("KEY");
        if (token.text.empty()) fail("empty store KEY " + shown(token));
        return token.text;
    }

    void word(std::string_view expected) {
        const Token& token = take(expected);
        if (!is_word(token, expected)) fail("expected " + str(expected) + ", got " + shown(token) + " (usage: " + str(usage) + ")");
    }

    // The first word is the one that means true, whatever order the usage text shows: device open
    // passes ok, then fail.
    bool flag(std::string_view yes, std::string_view no) {
        const Token& token = take(str(yes) + "|" + str(no));
        if (is_word(token, yes)) return true;
        if (is_word(token, no)) return false;
        fail("bad value " + shown(token) + ": expected " + str(yes) + " or " + str(no));
    }

    // A whole number from 0 to `most`.
    std::uint64_t whole(std::string_view what, std::uint64_t most = std::numeric_limits<std::uint64_t>::max()) {
        // The number is tried in three ways: as a signed int, as an unsigned one, and last as
        // plain digits, just to choose the right message.
        const Token& token = bare_number(what);
        const std::string base = "bad number " + shown(token) + " for " + str(what);
        const std::string too_big = base + ": out of range (at most " + std::to_string(most) + ")";
        if (const auto value = to_int(token.text)) {
            if (*value < 0) fail(base + ": must not be negative");
            if (static_cast<std::uint64_t>(*value) > most) fail(too_big);
            return static_cast<std::uint64_t>(*value);
        }
        // Reached by values such as 18446744073709551615, which seed accepts because its limit is
        // the whole unsigned 64-bit range.
        if (const auto value = to_unsigned(token.text)) {  // above the int64 range
            if (*value > most) fail(too_big);
            return *value;
        }
        // Here neither reader took the text. A run of 30 digits is reported as out of range, the
        // same run after a minus sign as negative, and 1.5 or a lone minus sign as not a whole
        // number.
        const std::string_view digits = std::string_view(token.text).substr(token.text.starts_with('-') ? 1 : 0);
        const bool too_long = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
        if (too_long) fail(token.text.starts_with('-') ? base + ": must not be negative" : too_big);
        fail(base + ": expected a whole number");
    }

    // The cast loses nothing as long as `most` fits a size_t, as the default does. A caller's own
    // limit must fit too.
    std::size_t count(std::string_view what, std::uint64_t most = std::numeric_limits<std::size_t>::max()) {
        return static_cast<std::size_t>(whole(what, most));
    }

    std::optional<std::size_t> optional_count(std::string_view what) {
        if (at_end()) return std::nullopt;
        return count(what);
    }

    // Every decimal of a script ends up in a float of the game, so it must fit one.
    double real(std::string_view what, bool non_negative = false, double most = std::numeric_limits<float>::max()) {
        // The text is read as a double and then held against the limit: 1e39 is a finite double
        // but more than a float can hold, so it is refused. The limit applies to the size of the
        // number, so it bounds negative values as well.
        const Token& token = bare_number(what);
        const std::string base = "bad number " + shown(token) + " for " + str(what);
        const auto value = to_float(token.text);
        if (!value) fail(base + ": expected a finite decimal number");
        if (non_negative && *value < 0) fail(base + ": must not be negative");
        if (std::abs(*value) > most) fail(base + ": out of range (at most " + shown_number(most) + ")");
        return *value;
    }

private:
    // Ignores whether the token was quoted, so a target with spaces in it can be written in double
    // quotes.
    static Target target_of(const Token& token) {
        auto parsed = parse_target(token.text);
        if (const auto* error = std::get_if<TargetError>(&parsed)) {
            fail("bad target " + shown(token) + ": " + error->message);
        }
        return std::get<Target>(std::move(parsed));
    }

    // Quoted digits are refused for every numeric argument, so a number can't be mixed up with a
    // string.
    const Token& bare_number(std::string_view what) {
        const Token& token = take(what);
        if (token.quoted) fail("bad number " + shown(token) + " for " + str(what) + ": numbers are written without quotes");
        return token;
    }

    std::vector<Token> tokens_;
    // Only ever moves forward. Where two forms share a beginning, next_is looks at the coming
    // token without taking it.
    std::size_t next_ = 0;
};

// A command's words, its usage, and how to read the rest of its tokens. Braced initializers
// evaluate left to right, so `Struct{in.a(), in.b()}` reads tokens in order.
struct Entry {
    std::string_view word;
    std::string_view usage;
    // A plain function pointer, so a table can hold named functions and lambdas alike, but the
    // lambdas must not capture anything.
    Action (*read)(LineReader&);
};

// Declared ahead of its body because the lambdas for ads, device and expect in the main table call
// it.
Action dispatch(LineReader& in, std::string_view group, std::span<const Entry> table);

// The settings store holds 32-bit ints.
std::int64_t stored_int(std::int64_t number, const Token& token, std::string_view command) {
    // 2147483647 passes and 2147483648 fails here, while the script is parsed, not halfway through
    // a run.
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        fail("bad value " + shown(token) + " for " + str(command) + ": out of range (the store holds 32-bit integers)");
    return number;
}

// The quotes decide the type: store k 5 holds an integer, store k "5" a string. A bare word that
// is no integer is an error, not a string.
Action store_value(LineReader& in) {
    Store command{in.store_key(), {}};
    const Token& value = in.take("VALUE");
    if (value.quoted) {
        command.value = value.text;
    } else if (const auto number = to_int(value.text)) {
        command.value = stored_int(*number, value, "store");
    } else {
        fail("bad value " + shown(value) + " for store: expected an integer or a \"quoted string\"");
    }
    return command;
}

// Takes the same values as store, with the same 32-bit limit, and the bare word absent as well.
Action expect_store(LineReader& in) {
    ExpectStore command{in.store_key(), {}};
    const Token& value = in.take("VALUE");
    if (value.quoted) {
        command.value = value.text;
    } else if (is_word(value, "absent")) {
        command.value = Absent{};
    } else if (const auto number = to_int(value.text)) {
        command.value = stored_int(*number, value, "expect store");
    } else {
        fail("bad value " + shown(value) + " for expect store: expected an integer, a \"quoted string\" or absent");
    }
    return command;
}

// The order of the tests matters: whole numbers are tried before floats because to_float would
// accept them too. So 1 becomes an int, 1.0 a double, and a whole number beyond 64 bits falls
// through to a double.
Action expect_field(LineReader& in) {
    ExpectField command{in.field_ref(), {}};
    const Token& value = in.take("VALUE");
    if (value.quoted) {
        command.value = value.text;
    } else if (is_word(value, "true") || is_word(value, "false")) {
        command.value = value.text == "true";
    } else if (is_word(value, "none")) {
        command.value = NoneRef{};
    } else if (is_word(value, "set")) {
        command.value = SetRef{};
    } else if (const auto whole = to_int(value.text)) {
        command.value = *whole;
    } else if (const auto number = to_float(value.text)) {
        command.value = *number;
    } else {
        fail("bad value " + shown(value) + " for expect field: expected an int, a float, true, false, \"string\", none or set");
    }
    return command;
}

// Both forms start with the target, so the word after it decides: a bare to means a second target
// follows, anything else is read as X.
Action move(LineReader& in) {
    Target moved = in.target();
    if (in.next_is("to")) {
        in.take("to");
        return MoveToTarget{std::move(moved), in.target()};
    }
    return MoveToPoint{std::move(moved), Point{in.real("X"), in.real("Y"), in.real("Z")}};
}

Action key(LineReader& in) {
    const Token& key = in.take("KEY");
    static constexpr std::pair<std::string_view, KeyName> kKeys[] = {
        {"back", KeyName::back}, {"up", KeyName::up},   {"down", KeyName::down},   {"left", KeyName::left},
        {"right", KeyName::right}, {"tab", KeyName::tab}, {"enter", KeyName::enter},
    };
    for (const auto& [word, name] : kKeys)
        if (is_word(key, word)) return Key{name};
    fail("unknown key " + shown(key) + " (usage: " + str(in.usage) + ")");
}

// pad N BUTTON | pad N stick X Y | pad N unplug
Action pad(LineReader& in) {
    // Controllers are numbered 0 to 7. The limit also makes the cast to int harmless.
    const int number = static_cast<int>(in.whole("N", 7));
    const Token& what = in.take("BUTTON|stick|unplug");
    if (is_word(what, "stick")) {
        const double x = in.real("X"), y = in.real("Y");
        // Both ends are allowed. The check comes after both numbers are read, so a missing Y is
        // reported before an X that is out of range.
        if (std::abs(x) > 1 || std::abs(y) > 1) fail("a stick goes from -1 to 1 on each axis");
        return PadStick{number, x, y};
    }
    if (is_word(what, "unplug")) return PadUnplug{number};
    static constexpr std::pair<std::string_view, PadButton> kButtons[] = {
        {"a", PadButton::a},         {"b", PadButton::b},       {"x", PadButton::x},         {"y", PadButton::y},
        {"start", PadButton::start}, {"back", PadButton::back}, {"up", PadButton::up},       {"down", PadButton::down},
        {"left", PadButton::left},   {"right", PadButton::right}, {"lb", PadButton::lb},     {"rb", PadButton::rb},
    };
    for (const auto& [word, button] : kButtons)
        if (is_word(what, word)) return PadPress{number, button};
    fail("unknown pad button " + shown(what) + " (usage: " + str(in.usage) + ")");
}

// ads unit UNIT fill on|off | ads unit UNIT latency SECONDS
Action ads_unit(LineReader& in) {
    // Only an empty unit is refused. The name is not compared with any list, so a misspelt one
    // still parses.
    const Token& unit = in.take("UNIT");
    if (unit.text.empty()) fail("empty ad UNIT " + shown(unit));
    const Token& what = in.take("fill|latency");
    if (is_word(what, "fill")) return AdsUnitFill{unit.text, in.flag("on", "off")};
    if (is_word(what, "latency")) return AdsUnitLatency{unit.text, in.real("SECONDS", true)};
    fail("bad word " + shown(what) + ": expected fill or latency (usage: " + str(in.usage) + ")");
}

// expect ads showing none|FORMAT | expect ads banners N
Action expect_ads(LineReader& in) {
    // Reads the third word by hand instead of through another table, so an error in either form
    // quotes the usage that shows both.
    const Token& what = in.take("showing|banners");
    if (is_word(what, "banners")) return ExpectAdsBanners{in.count("N")};
    if (!is_word(what, "showing")) fail("bad word " + shown(what) + ": expected showing or banners (usage: " + str(in.usage) + ")");
    const Token& format = in.take("none|FORMAT");
    // Checking the name here makes a misspelt format an error of the script, not an expectation
    // that fails when run.
    for (std::string_view name : {"none", "interstitial", "rewarded", "rewarded_interstitial", "app_open"})
        if (is_word(format, name)) return ExpectAdsShowing{format.text};
    fail("bad advert " + shown(format) + ": expected none, interstitial, rewarded, rewarded_interstitial or app_open");
}

using R = LineReader;

// Entries without arguments ignore the reader; dispatch still refuses extra words after them.
// Times are read as non-negative.
const Entry ads_commands[] = {
    {"fill", "ads fill on|off", [](R& in) -> Action { return AdsFill{in.flag("on", "off")}; }},
    {"latency", "ads latency SECONDS", [](R& in) -> Action { return AdsLatency{in.real("SECONDS", true)}; }},
    {"pacing", "ads pacing SECONDS", [](R& in) -> Action { return AdsPacing{in.real("SECONDS", true)}; }},
    {"finish", "ads finish", [](R&) -> Action { return AdsFinish{}; }},
    {"close", "ads close", [](R&) -> Action { return AdsClose{}; }},
    {"unit", "ads unit UNIT fill on|off | ads unit UNIT latency SECONDS", ads_unit},
};

// background and foreground are separate words that make the same command, with focused false and
// true.
const Entry device_commands[] = {
    {"memory", "device memory MB", [](R& in) -> Action { return DeviceMemory{in.count("MB")}; }},
    {"lowmemory", "device lowmemory", [](R&) -> Action { return DeviceLowMemory{}; }},
    {"open", "device open fail|ok", [](R& in) -> Action { return DeviceOpen{in.flag("ok", "fail")}; }},
    {"saves", "device saves fail|ok", [](R& in) -> Action { return DeviceSaves{in.flag("ok", "fail")}; }},
    {"background", "device background", [](R&) -> Action { return DeviceFocus{false}; }},
    {"foreground", "device foreground", [](R&) -> Action { return DeviceFocus{true}; }},
};

// The mix's peak in dBFS, from LOW to HIGH, over the last SECONDS.
Action expect_peak(R& in) {
    // Filled field by field because there are checks and the word over between the numbers. LOW
    // and HIGH may be negative: -6 -1 is accepted, -1 -6 is refused, and equal values pass.
    ExpectPeak e;
    e.low_db = in.real("LOW");
    e.high_db = in.real("HIGH");
    if (e.low_db > e.high_db) fail("LOW " + shown_number(e.low_db) + " is above HIGH " + shown_number(e.high_db));
    in.word("over");
    e.seconds = in.real("SECONDS", true, 3600);
    // The non-negative reading above still lets 0 through, and a span of no length has no peak to
    // measure.
    if (e.seconds <= 0) fail("SECONDS must be above 0");
    return e;
}

// Searched after the word expect. The braces in each lambda fix the reading order, so arguments
// must be listed as they stand in the script, with optional counts last.
const Entry expect_commands[] = {
    {"active", "expect active TARGET true|false",
     [](R& in) -> Action { return ExpectActive{in.target(), in.flag("true", "false")}; }},
    {"text", "expect text TARGET \"TEXT\"",
     [](R& in) -> Action { return ExpectText{in.target(), in.quoted("\"TEXT\"")}; }},
    {"store", "expect store KEY INT|\"STRING\"|absent", expect_store},
    {"field", "expect field TARGET.FIELD|TARGET[i] VALUE", expect_field},
    {"fill", "expect fill TARGET X", [](R& in) -> Action { return ExpectFill{in.target(), in.real("X")}; }},
    {"alpha", "expect alpha TARGET X", [](R& in) -> Action { return ExpectAlpha{in.target(), in.real("X")}; }},
    {"playing", "expect playing TARGET true|false",
     [](R& in) -> Action { return ExpectPlaying{in.target(), in.flag("true", "false")}; }},
    {"sound", "expect sound \"CLIP\" [N]",
     [](R& in) -> Action { return ExpectSound{in.quoted("\"CLIP\""), in.optional_count("N")}; }},
    {"heard", "expect heard \"CLIP\" [N]",
     [](R& in) -> Action { return ExpectHeard{in.quoted("\"CLIP\""), in.optional_count("N")}; }},
    {"peak", "expect peak LOW HIGH over SECONDS", expect_peak},
    {"audio", "expect audio suspended|running",
     [](R& in) -> Action { return ExpectAudio{in.flag("suspended", "running")}; }},
    {"count", "expect count TARGET N", [](R& in) -> Action { return ExpectCount{in.target(), in.count("N")}; }},
    {"instances", "expect instances Class N",
     [](R& in) -> Action { return ExpectInstances{in.name("Class"), in.count("N")}; }},
    {"scene", "expect scene N", [](R& in) -> Action { return ExpectScene{in.count("N", kMostScene)}; }},
    {"timescale", "expect timescale X", [](R& in) -> Action { return ExpectTimeScale{in.real("X", true)}; }},
    {"focus", "expect focus TARGET", [](R& in) -> Action { return ExpectFocus{in.target()}; }},
    {"log", "expect log \"SUBSTRING\" [N]",
     [](R& in) -> Action { return ExpectLog{in.quoted("\"SUBSTRING\""), in.optional_count("N")}; }},
    {"nolog", "expect nolog \"SUBSTRING\"", [](R& in) -> Action { return ExpectNoLog{in.quoted("\"SUBSTRING\"")}; }},
    {"ads", "expect ads showing none|FORMAT | expect ads banners N", expect_ads},
    {"event", "expect event \"NAME\" [N]",
     [](R& in) -> Action { return ExpectEvent{in.quoted("\"NAME\""), in.optional_count("N")}; }},
    {"noevent", "expect noevent \"NAME\"", [](R& in) -> Action { return ExpectNoEvent{in.quoted("\"NAME\"")}; }},
};

// The top-level words. A new command needs an entry here or in a group's table, and its struct
// must be one of the types in Action.
const Entry commands[] = {
    {"store", "store KEY INT | store KEY \"STRING\"", store_value},
    {"static", "static Class.field VALUE",
     [](R& in) -> Action { return SetStatic{in.static_field(), in.literal("VALUE")}; }},
    {"set", "set TARGET.FIELD|TARGET[i] VALUE", [](R& in) -> Action { return SetField{in.field_ref(), in.literal("VALUE")}; }},
    {"seed", "seed N", [](R& in) -> Action { return Seed{in.whole("N")}; }},
    {"load", "load N", [](R& in) -> Action { return Load{in.count("N", kMostScene)}; }},
    {"wait", "wait SECONDS", [](R& in) -> Action { return Wait{in.real("SECONDS", true, kMostWaitSeconds)}; }},
    {"frames", "frames N", [](R& in) -> Action { return Frames{in.count("N", kMostFrames)}; }},
    {"timescale", "timescale X", [](R& in) -> Action { return TimeScale{in.real("X", true)}; }},
    {"press", "press TARGET", [](R& in) -> Action { return Press{in.target()}; }},
    {"click", "click TARGET", [](R& in) -> Action { return Click{in.target()}; }},
    {"call", "call TARGET OPERATION [ARG]",
     [](R& in) -> Action { return Call{in.target(), in.name("OPERATION"), in.optional_literal("ARG")}; }},
    {"key", "key back|up|down|left|right|tab|enter", key},
    {"pad", "pad N a|b|x|y|start|back|up|down|left|right|lb|rb | pad N stick X Y | pad N unplug", pad},
    {"move", "move TARGET X Y Z | move TARGET to TARGET", move},
    {"tap", "tap TARGET", [](R& in) -> Action { return Tap{in.target()}; }},
    {"ads", "ads fill|latency|finish|close|unit ...", [](R& in) { return dispatch(in, "ads", ads_commands); }},
    {"device", "device memory|lowmemory|open|saves|background|foreground ...", [](R& in) { return dispatch(in, "device", device_commands); }},
    {"expect", "expect WHAT ...", [](R& in) { return dispatch(in, "expect", expect_commands); }},
};

// Reads the next word, finds it in the table and reads the rest of the line with its entry.
Action dispatch(LineReader& in, std::string_view group, std::span<const Entry> table) {
    std::string choices;
    for (const auto& entry : table) choices += (choices.empty() ? "" : ", ") + str(entry.word);
    // Tested before take, so a lone ads is answered with the words that may follow it and not with
    // a general missing-word message.
    if (in.at_end()) fail("\"" + str(group) + "\" needs one of: " + choices);
    const Token& word = in.take("WORD");
    for (const auto& entry : table) {
        if (!is_word(word, entry.word)) continue;
        // Set before the read so that failures quote this form. For ads fill the outer call sets
        // the general ads usage, then the inner call replaces it with ads fill on|off.
        in.usage = entry.usage;
        Action action = entry.read(in);
        // For a grouped command this runs twice, in the inner call and again in the outer one; the
        // second finds the line already used up.
        in.done();
        return action;
    }
    // An empty group marks the top level, where the list of choices is left out of the message.
    if (group.empty()) fail("unknown command " + shown(word));
    fail("unknown " + str(group) + " command " + shown(word) + " (one of: " + choices + ")");
}

ParseError error_at(std::size_t line, std::string_view message, std::string_view text) {
    return ParseError{line, "line " + std::to_string(line) + ": " + str(message), str(text)};
}

}  // namespace

// Stops at the first bad line and drops the commands read before it, so a caller gets a whole
// script or none. Empty text gives a script with no commands, not an error.
std::variant<Script, ParseError> parse_script(std::string_view text) {
    // The UTF-8 mark some editors put at the start of a file. Left in, it would stick to the first
    // word or hide a leading # and fail the first line.
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());

    Script script;
    std::size_t line_number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Steps over the newline. After a last line without one, pos ends up one past the size,
        // which is harmless because the loop test comes before any use of it.
        pos = end + 1;
        ++line_number;
        // Windows line ends leave a carriage return, which would otherwise become part of the last
        // token.
        if (line.ends_with('\r')) line.remove_suffix(1);

        std::size_t first = 0;
        while (first < line.size() && is_space(line[first])) ++first;
        // Skipped before tokenizing, so an unclosed quote in a comment does no harm. A # further
        // along the line does not start a comment here.
        if (first == line.size() || line[first] == '#') continue;

        auto lexed = tokenize_line(line);
        if (const auto* error = std::get_if<LexError>(&lexed)) return error_at(line_number, error->message, line);
        try {
            LineReader reader(std::get<std::vector<Token>>(std::move(lexed)));
            // Only LineFailure is caught below; other exceptions, such as running out of memory,
            // pass on to the caller.
            script.commands.push_back(Command{line_number, str(line), dispatch(reader, "", commands)});
        } catch (const LineFailure& failure) {
            return error_at(line_number, failure.message, line);
        }
    }
    return script;
}

std::variant<Script, ParseError> parse_file(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code ec;
    // The overload with an error code does not throw; the checks below work from the returned
    // status.
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return ParseError{0, "scenario file \"" + name + "\" does not exist", {}};
    // Asked before opening, since some systems let a directory be opened as a stream and fail only
    // when it is read.
    if (std::filesystem::is_directory(status)) return ParseError{0, "scenario file \"" + name + "\" is a directory", {}};
    // Binary mode hands over the bytes unchanged on every platform; parse_script deals with
    // carriage returns itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) return ParseError{0, "cannot open scenario file \"" + name + "\"", {}};
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return ParseError{0, "cannot read scenario file \"" + name + "\"", {}};

    auto parsed = parse_script(text);
    if (auto* error = std::get_if<ParseError>(&parsed)) {
        error->message = name + ": " + error->message;
    } else {
        std::get<Script>(parsed).source = name;
    }
    return parsed;
}

}  // namespace bt::scenario
