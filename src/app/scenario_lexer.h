// Scenario lexer: splits one script line into tokens and reads numbers out of them.
// Tokens are separated by spaces (tabs count as spaces). A token that starts with a double
// quote runs to the closing quote and may hold spaces; inside it \" is a quote and \\ a
// backslash, and no other escape exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bt::scenario {

struct Token {
    std::string text;      // unescaped content; for a quoted token, without the quotes
    bool quoted = false;   // written as "..."
    std::size_t column = 1;  // 1-based position of the token's first character in the line

    bool operator==(const Token&) const = default;
};

struct LexError {
    std::size_t column = 1;  // where the offending token starts
    std::string message;     // names the offending token, e.g. unterminated quote in "abc

    bool operator==(const LexError&) const = default;
};

// Tokens of one line (no newline inside). An empty line gives no tokens.
[[nodiscard]] std::variant<std::vector<Token>, LexError> tokenize_line(std::string_view line);

// Token text as it would be written back into a script: quoted and escaped if it was quoted.
[[nodiscard]] std::string quote_token(const Token& token);

// Whole-token number readers. Ints are [-]digits in range; floats are decimal or exponent
// notation and must be finite (nan and inf are refused).
[[nodiscard]] std::optional<std::int64_t> to_int(std::string_view text);
[[nodiscard]] std::optional<std::uint64_t> to_unsigned(std::string_view text);  // digits only
[[nodiscard]] std::optional<double> to_float(std::string_view text);

}  // namespace bt::scenario
