/*
 * Cuts single lines of a scenario script into tokens and turns token texts into numbers, checking
 * good and bad input alike. tokenize_line returns either the tokens or a LexError, so the tests
 * ask which one they hold before reading it. Columns count from 1, and a quoted token's column is
 * that of its opening quote. quote_token goes the other way, from a token back to script text. The
 * number functions read the whole text or return nullopt, never the part that happened to fit.
 */
#include "app/scenario_lexer.h"

#include <gtest/gtest.h>

#include <limits>

namespace bt::scenario {
namespace {

// The quoted flag matters because the quotes are gone from the text: the parser takes 3 as a
// number and refuses "3".
struct Expected {
    std::string text;
    bool quoted = false;
    std::size_t column = 0;  // 0: not checked
};

TEST(ScenarioLexer, SplitsAndUnquotes) {
    const struct {
        const char* line;
        std::vector<Expected> tokens;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"load 0", {{"load", false, 1}, {"0", false, 6}}},
        {"  a\t\tb   c  ", {{"a", false, 3}, {"b", false, 6}, {"c", false, 10}}},
        {"expect text @Label \"Two words\"", {{"expect"}, {"text"}, {"@Label"}, {"Two words", true, 20}}},
        {"\"say \\\"hi\\\"\"", {{"say \"hi\"", true, 1}}},
        {"\"back\\\\slash\" x", {{"back\\slash", true, 1}, {"x", false, 15}}},
        {"\"\" \"\"", {{"", true, 1}, {"", true, 4}}},
        {"\"#not a comment\"", {{"#not a comment", true}}},
        {"a\\b", {{"a\\b"}}},  // backslashes only escape inside quotes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto result = tokenize_line(c.line);
        ASSERT_TRUE(std::holds_alternative<std::vector<Token>>(result)) << std::get<LexError>(result).message;
        const auto& tokens = std::get<std::vector<Token>>(result);
        // Must stop the test on a mismatch, as the loop below uses one index for both lists.
        ASSERT_EQ(tokens.size(), c.tokens.size());
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(tokens[i].text, c.tokens[i].text) << "token " << i;
            EXPECT_EQ(tokens[i].quoted, c.tokens[i].quoted) << "token " << i;
            if (c.tokens[i].column != 0) {
                EXPECT_EQ(tokens[i].column, c.tokens[i].column) << "token " << i;
            }
        }
    }
}

// A bad escape is reported at its backslash, the other errors at the start of the token. In x
// "a\nb" the quote is in column 3 and the answer is 5; in store ab"cd" 1 it is 7, where ab begins,
// not 9, where the stray quote stands.
TEST(ScenarioLexer, RejectsBrokenQuotingNamingTheToken) {
    const struct {
        const char* line;
        const char* message;
        std::size_t column;
    } cases[] = {
        {"expect text @A \"open", "unterminated quote in \"open", 16},
        {"x \"ends in backslash\\", "unterminated quote", 3},
        {"x \"a\\nb\"", "bad escape \"\\n\" in \"a\\nb\"", 5},
        {"x \"tab\\t\"", "bad escape \"\\t\"", 7},
        {"store ab\"cd\" 1", "stray quote inside ab\"cd\"", 7},
        {"store \"ab\"cd 1", "missing space after the closing quote in \"ab\"cd", 7},
        {"\"/Canvas/Play Button\"#0", "missing space after the closing quote", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto result = tokenize_line(c.line);
        ASSERT_TRUE(std::holds_alternative<LexError>(result));
        const auto& error = std::get<LexError>(result);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
        EXPECT_EQ(error.column, c.column);
    }
}

TEST(ScenarioLexer, QuoteTokenRoundTrips) {
    for (const char* text : {"", "plain", "two words", "a \"quoted\" word", "back\\slash\\", "\\\"", "#x"}) {
        const Token token{text, true};
        // The words on both sides show quoting that ends too early or too late: the count or the
        // last token would be wrong. The empty text must still come back as a token.
        const auto result = tokenize_line("cmd " + quote_token(token) + " tail");
        ASSERT_TRUE(std::holds_alternative<std::vector<Token>>(result)) << text;
        const auto& tokens = std::get<std::vector<Token>>(result);
        ASSERT_EQ(tokens.size(), 3u) << text;
        EXPECT_EQ(tokens[1].text, text);
        EXPECT_TRUE(tokens[1].quoted);
        EXPECT_EQ(tokens[2].text, "tail");
    }
    EXPECT_EQ(quote_token(Token{"bare", false}), "bare");
}

// The largest 64-bit value passes and the next one, ending in 808, is refused instead of wrapping
// round.
TEST(ScenarioLexer, IntsAreWholeAndInRange) {
    EXPECT_EQ(to_int("0"), 0);
    EXPECT_EQ(to_int("-42"), -42);
    EXPECT_EQ(to_int("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    for (const char* bad : {"", "-", "+1", "1.0", "1e3", "12x", " 1", "9223372036854775808", "0x10"}) {
        EXPECT_EQ(to_int(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(to_unsigned("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    // Any minus sign is refused, even in -0, whose value would fit.
    for (const char* bad : {"", "-1", "-0", "+1", "18446744073709551616", "3.0"}) {
        EXPECT_EQ(to_unsigned(bad), std::nullopt) << bad;
    }
}

// A digit may be missing on one side of the point but not on both. 1e999 is well formed and still
// refused, because it overflows a double to infinity.
TEST(ScenarioLexer, FloatsAreFinite) {
    EXPECT_EQ(to_float("1"), 1.0);
    EXPECT_EQ(to_float("-0.25"), -0.25);
    EXPECT_EQ(to_float(".5"), 0.5);
    EXPECT_EQ(to_float("1e3"), 1000.0);
    EXPECT_EQ(to_float("1."), 1.0);
    EXPECT_EQ(to_float("-.5"), -0.5);
    EXPECT_EQ(to_float("2E-2"), 0.02);
    for (const char* bad : {"", "nan", "NaN", "inf", "-inf", "infinity", "1e999", "1.5s", "+1", "1,5", "0x1p3", ".",
                            "-", "1e", "1e+", " 1", "1 ", "--1", "1.2.3"}) {
        EXPECT_EQ(to_float(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace bt::scenario
