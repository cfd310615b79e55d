/*
 * Checks how target texts are parsed into a root, which says where to start, and a list of steps
 * to follow from there. Roots are a class, a static field or an object path; steps go to a member,
 * a list element or a child. The tests compare parsed structures, turn them back into text, and
 * check the message for malformed input. Nothing here needs an engine or a scene.
 */
#include "app/scenario_target.h"

#include <gtest/gtest.h>

namespace bt::scenario {
namespace {

// For texts that must parse. A parse error is recorded as a failure and an empty Target returned,
// so the caller's comparisons still run and std::get is not used on the wrong alternative.
Target parsed(std::string_view text) {
    auto result = parse_target(text);
    if (auto* error = std::get_if<TargetError>(&result)) {
        ADD_FAILURE() << text << ": " << error->message;
        return {};
    }
    return std::get<Target>(result);
}

// An index left out means 0, and the star sets the hidden flag. A static root takes its first
// .field as part of the root, which is why its steps are empty too. Path names may contain spaces
// and parentheses.
TEST(ScenarioTarget, RootsCarryClassIndexAndHiddenFlag) {
    const struct {
        const char* text;
        TargetRoot root;
    } cases[] = {
        {"@Gameplay_Script_Handler", ClassRoot{"Gameplay_Script_Handler", 0, false}},
        {"@Coin:3", ClassRoot{"Coin", 3, false}},
        {"@*Coin", ClassRoot{"Coin", 0, true}},
        {"@*Coin:12", ClassRoot{"Coin", 12, true}},
        {"$Level_Model_Destruction.instance", StaticRoot{"Level_Model_Destruction", "instance"}},
        {"/Canvas", PathRoot{{"Canvas"}}},
        {"/Canvas/Menu Panel/Play (1)", PathRoot{{"Canvas", "Menu Panel", "Play (1)"}}},
    };
    for (const auto& c : cases) {
        const Target target = parsed(c.text);
        EXPECT_EQ(target.root, c.root) << c.text;
        EXPECT_TRUE(target.steps.empty()) << c.text;
    }
}

TEST(ScenarioTarget, ChainsCombineFreely) {
    const Target target = parsed("@Gameplay_Script_Handler.levels[3].start_point#0.Transform");
    EXPECT_EQ(target.root, TargetRoot(ClassRoot{"Gameplay_Script_Handler"}));
    // Square brackets pick a list element and # picks a child, so the two zero-based numbers here
    // end up in different step types.
    const std::vector<TargetStep> steps = {MemberStep{"levels"}, ElementStep{3}, MemberStep{"start_point"},
                                           ChildStep{0, false}, MemberStep{"Transform"}};
    EXPECT_EQ(target.steps, steps);

    const Target from_static = parsed("$Level_Model_Destruction.instance.dogs[0]#last.enabled");
    EXPECT_EQ(from_static.root, TargetRoot(StaticRoot{"Level_Model_Destruction", "instance"}));
    // instance belongs to the root, so the steps start at dogs. #last is stored as index 0 with
    // the flag set, and equality compares both.
    const std::vector<TargetStep> static_steps = {MemberStep{"dogs"}, ElementStep{0}, ChildStep{0, true},
                                                  MemberStep{"enabled"}};
    EXPECT_EQ(from_static.steps, static_steps);

    // A path ends where the first step begins.
    const Target from_path = parsed("/Canvas/Score Panel#2[1].Text");
    EXPECT_EQ(from_path.root, TargetRoot(PathRoot{{"Canvas", "Score Panel"}}));
    // The # closes the name Score Panel, space included, and everything after it is read as steps.
    const std::vector<TargetStep> path_steps = {ChildStep{2, false}, ElementStep{1}, MemberStep{"Text"}};
    EXPECT_EQ(from_path.steps, path_steps);
}

// The short form drops a class index of 0 and leading zeros, so @*Coin:007 becomes @*Coin:7. A
// child index of 0 stays, because removing #0 would name the parent instead.
TEST(ScenarioTarget, CanonicalTextParsesBackToTheSameTarget) {
    const struct {
        const char* text;
        const char* canonical;
    } cases[] = {
        {"@Coin:0", "@Coin"},
        {"@*Coin:007.value", "@*Coin:7.value"},
        {"@A.b[10]#4#last.C", "@A.b[10]#4#last.C"},
        {"$GameConstants.Mode2.x", "$GameConstants.Mode2.x"},
        {"/Canvas/Menu Panel#0", "/Canvas/Menu Panel#0"},
    };
    for (const auto& c : cases) {
        const Target target = parsed(c.text);
        EXPECT_EQ(to_text(target), c.canonical);
        EXPECT_EQ(parsed(to_text(target)), target) << c.text;
    }
}

// Columns count from 1, so the x in @Class:x is at column 8. Indices end at 2147483647: one more
// is refused, and so are 4294967296, which would wrap to 0 in 32 bits, and a number too long for
// 64 bits.
TEST(ScenarioTarget, MalformedTargetsSayWhatIsWrong) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "empty target"},
        {"Coin", "starts with @Class, $Class.field or /Path"},
        {"@", "expected a class name after '@' at the end"},
        {"@*", "expected a class name after '@'"},
        {"@9Lives", "expected a class name after '@' at column 2, found '9'"},
        {"@Class:", "expected an index after ':'"},
        {"@Class:x", "expected an index after ':' (a whole number from 0) at column 8, found 'x'"},
        {"@Class:-1", "expected an index after ':'"},
        {"@Class:99999999999999999999999", "an index after ':' is out of range"},
        {"@Class:4294967296", "an index after ':' is out of range at column 8"},
        {"@Class:2147483648", "an index after ':' is out of range"},
        {"@Class:1:2", "expected .name, [index] or #child at column 9, found ':'"},
        {"$Class", "a static needs $Class.field"},
        {"$Class.", "expected a static field name"},
        {"$.field", "expected a class name after '$'"},
        {"@A.", "expected a name after '.' at the end"},
        {"@A..b", "expected a name after '.' at column 4"},
        {"@A[", "expected an element index after '['"},
        {"@A[]", "expected an element index after '['"},
        {"@A[1", "expected ']' at the end"},
        {"@A[1x]", "expected ']' at column 5, found 'x'"},
        {"@A[-1]", "expected an element index"},
        {"@A#", "expected a child index or 'last' after '#'"},
        {"@A#-1", "expected a child index or 'last' after '#' (a whole number from 0) at column 4, found '-'"},
        {"@A#la", "expected #last or #N"},
        {"@A#lastly", "expected .name, [index] or #child at column 8, found 'l'"},
        {"@A b", "expected .name, [index] or #child at column 3"},
        {"/", "empty name in the path at column 2"},
        {"/Canvas//Button", "empty name in the path at column 9"},
        {"/Canvas/", "empty name in the path"},
        {"/Canvas/.x", "empty name in the path"},
    };
    for (const auto& c : cases) {
        const auto result = parse_target(c.text);
        // Has to be an ASSERT, because the next line would throw if the text had parsed. The
        // std::get<Target> in the message is evaluated only on failure, when a Target is what the
        // result holds.
        ASSERT_TRUE(std::holds_alternative<TargetError>(result)) << c.text << " parsed as " << to_text(std::get<Target>(result));
        const auto& message = std::get<TargetError>(result).message;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.text << ": " << message;
    }
}

// Letters, digits and underscores are accepted, but not a digit in front, and an empty string is
// no identifier.
TEST(ScenarioTarget, Identifiers) {
    EXPECT_TRUE(is_identifier("Gameplay_Script_Handler"));
    EXPECT_TRUE(is_identifier("_x9"));
    for (const char* bad : {"", "9a", "a-b", "a.b", "a b"}) EXPECT_FALSE(is_identifier(bad)) << bad;
}

}  // namespace
}  // namespace bt::scenario
