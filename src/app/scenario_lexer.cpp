/*
 * Splits one script line into tokens and converts token text to numbers. tokenize_line() yields
 * either all the tokens or the first error, with a 1-based column for the message, and
 * quote_token() turns a token back into script form. The number readers take a whole text or
 * nothing, so a partly numeric word is never cut down to its leading digits.
 */
#include "app/scenario_lexer.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace bt::scenario {
namespace {

// Only blanks and tabs separate tokens; any other character, a carriage return included, becomes
// part of one.
bool is_space(char c) { return c == ' ' || c == '\t'; }

// The rest of the line from `from`, for naming a broken quoted token in a message.
std::string excerpt(std::string_view line, std::size_t from) {
    constexpr std::size_t limit = 40;
    std::string_view rest = line.substr(from);
    if (rest.size() <= limit) return std::string(rest);
    return std::string(rest.substr(0, limit)) + "...";
}

}  // namespace

// Scans left to right, one token per round. The line store name "a \"b\"" gives three tokens at
// columns 1, 7 and 12, the last one quoted with the text a "b". An empty or blank line gives an
// empty list, not an error.
std::variant<std::vector<Token>, LexError> tokenize_line(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (is_space(line[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        Token token;
        token.column = start + 1;
        if (line[i] == '"') {
            // Remembered because the text alone cannot tell "5" from 5, and because "" is a valid,
            // empty token.
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i];
                if (c == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (c == '\\') {
                    // Leaving the loop with closed still false brings this case to the
                    // unterminated quote error below.
                    if (i + 1 >= line.size()) break;  // a lone backslash at the end: unterminated
                    const char next = line[i + 1];
                    if (next != '"' && next != '\\') {
                        // The column is that of the backslash, while the other errors point at the
                        // start of the token.
                        return LexError{i + 1, "bad escape \"\\" + std::string(1, next) + "\" in " +
                                                   excerpt(line, start) + " (only \\\" and \\\\ exist)"};
                    }
                    token.text.push_back(next);
                    i += 2;
                    continue;
                }
                token.text.push_back(c);
                ++i;
            }
            if (!closed) return LexError{start + 1, "unterminated quote in " + excerpt(line, start)};
            // Refuses "a"b, which would otherwise split into two tokens with no space between
            // them.
            if (i < line.size() && !is_space(line[i])) {
                return LexError{start + 1, "missing space after the closing quote in " + excerpt(line, start)};
            }
        } else {
            while (i < line.size() && !is_space(line[i])) {
                // Refuses a"b c", where the quote would not group the words. A backslash out here
                // is an ordinary character.
                if (line[i] == '"') {
                    std::size_t end = i;
                    while (end < line.size() && !is_space(line[end])) ++end;
                    return LexError{start + 1, "stray quote inside " +
                                                   std::string(line.substr(start, end - start)) +
                                                   " (quote the whole token)"};
                }
                token.text.push_back(line[i]);
                ++i;
            }
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Reverses tokenize_line(): the quoted text a"b comes out as "a\"b", which reads back as the same
// token.
std::string quote_token(const Token& token) {
    if (!token.quoted) return token.text;
    std::string out = "\"";
    for (char c : token.text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// Takes an optional minus and decimal digits. "12x" fails because reading stops before the end,
// "+5" because from_chars knows no plus sign, and 9223372036854775808 because it is one too large.
std::optional<std::int64_t> to_int(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> to_unsigned(std::string_view text) {
    // from_chars for unsigned refuses a sign already; an empty text gives an error too.
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

namespace {
// A decimal number as a script writes it: [-]digits[.digits][e[+-]digits], at least one digit
// before the exponent. (Not every library's from_chars reads floating point yet.)
bool decimal_number(std::string_view text) {
    std::size_t i = 0, digits = 0;
    auto run = [&] {
        std::size_t n = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++n;
        return n;
    };
    // A leading plus is refused, as in to_int().
    if (i < text.size() && text[i] == '-') ++i;
    digits += run();
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits += run();
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "-" do not.
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // An exponent mark needs digits after it: "1e" and "1e+" fail.
        if (run() == 0) return false;
    }
    return i == text.size();
}
}  // namespace

// The form is checked first because strtod alone would also take "inf", "nan", hexadecimal,
// leading blanks and trailing text.
std::optional<double> to_float(std::string_view text) {
    if (!decimal_number(text)) return std::nullopt;
    const std::string copy(text);  // strtod needs the end marked; the game keeps the "C" locale
    const double value = std::strtod(copy.c_str(), nullptr);
    // "1e999" has a valid form but overflows to infinity, so it is refused here.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace bt::scenario
