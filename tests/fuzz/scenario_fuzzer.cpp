// Fuzzes the scenario parser. Besides not crashing, it must agree with itself:
//  - a line written back token by token (quote_token) lexes to the same tokens;
//  - a target written back (to_text) parses to the same target;
//  - the script rewritten that way parses to the same commands, or fails at the same line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/scenario_lexer.h"
#include "app/scenario_parser.h"
#include "app/scenario_target.h"

namespace sc = bt::scenario;

namespace {

// Aborting is how a mismatch reaches the fuzzing engine, which keeps the input as a crash. Because
// the function does not return, callers may use a pointer straight after the check that faults on
// null, as check_target does with `back`.
[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "scenario_fuzzer: %s\n", what.c_str());
    std::abort();
}

// The quoted flag counts as well as the text, so a token that comes back with the same letters but
// has lost its quotes is a difference.
bool same_words(const std::vector<sc::Token>& a, const std::vector<sc::Token>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].text != b[i].text || a[i].quoted != b[i].quoted) return false;
    return true;
}

// Each token of a line is tried here, whatever its place in the command. One that does not parse
// as a target is skipped, since only a target that was accepted has to survive the trip through
// to_text.
void check_target(const sc::Token& token) {
    const auto parsed = sc::parse_target(token.text);
    const auto* target = std::get_if<sc::Target>(&parsed);
    if (!target) return;
    const std::string text = sc::to_text(*target);
    const auto again = sc::parse_target(text);
    const auto* back = std::get_if<sc::Target>(&again);
    if (!back) fault("target \"" + token.text + "\" written as \"" + text + "\" no longer parses");
    if (!(*back == *target)) fault("target \"" + token.text + "\" written as \"" + text + "\" parses to another target");
}

// The line's tokens written back, with a space before and after so that neither a leading byte
// order mark nor a trailing carriage return of a token is taken for the line's own.
std::string rewritten(const std::vector<sc::Token>& tokens) {
    std::string out;
    for (const auto& token : tokens) out += " " + sc::quote_token(token);
    return out + " ";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = sc::parse_script(text);

    // Rewrite the script line by line, up to the first line that does not lex.
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    // parse_script above received the input whole, mark included. Only the copy that is split here
    // loses it, so that the mark does not become part of the first token.
    std::string_view rest = text.starts_with(byte_order_mark) ? text.substr(byte_order_mark.size()) : text;
    std::string canonical;
    std::size_t line_number = 0;
    std::size_t lex_failure = 0;
    std::size_t pos = 0;
    // A final newline opens no further line: "a\n" counts as one line and "a\n\nb" as three.
    while (pos < rest.size()) {
        std::size_t end = rest.find('\n', pos);
        if (end == std::string_view::npos) end = rest.size();
        std::string_view line = rest.substr(pos, end - pos);
        pos = end + 1;
        ++line_number;
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') {
            // An empty line stands in for a blank or comment line. Dropping it would shift the
            // later lines and break the line number comparisons below.
            canonical += '\n';
            continue;
        }
        const auto lexed = sc::tokenize_line(line);
        if (std::holds_alternative<sc::LexError>(lexed)) {
            // The failing line is counted but not added, so `canonical` ends just before it and
            // `line_number` is the last line reached.
            lex_failure = line_number;
            break;
        }
        const auto& tokens = std::get<std::vector<sc::Token>>(lexed);
        const std::string line_again = rewritten(tokens);
        const auto relexed = sc::tokenize_line(line_again);
        const auto* tokens_again = std::get_if<std::vector<sc::Token>>(&relexed);
        if (!tokens_again || !same_words(tokens, *tokens_again))
            fault("line " + std::to_string(line_number) + " written back lexes differently: " + line_again);
        for (const auto& token : tokens) check_target(token);
        canonical += line_again + '\n';
    }

    const auto reparsed = sc::parse_script(canonical);
    if (const auto* error = std::get_if<sc::ParseError>(&parsed)) {
        // Lines count from 1, and no error may lie past the last line the loop reached. For empty
        // input that limit is 0, so any parse error there is a fault.
        if (error->line == 0 || error->line > line_number)
            fault("error at line " + std::to_string(error->line) + " of " + std::to_string(line_number));
        const std::string prefix = "line " + std::to_string(error->line) + ": ";
        if (!error->message.starts_with(prefix)) fault("error message without its line: " + error->message);
        // An error earlier than the lexing failure is fine, because a line can lex and still be no
        // valid command. A later one would mean the parser got past a line that does not lex.
        if (lex_failure != 0 && error->line > lex_failure)
            fault("lexing fails at line " + std::to_string(lex_failure) + " but the parse only at " +
                  std::to_string(error->line));
        if (error->line == lex_failure) {
            if (!std::holds_alternative<sc::Script>(reparsed))
                fault("the lines before a lexing failure, written back, no longer parse");
            return 0;
        }
        // Here the failing line did lex, so it is part of `canonical` and has to fail again. Only
        // its number is compared, not the message.
        const auto* again = std::get_if<sc::ParseError>(&reparsed);
        if (!again || again->line != error->line)
            fault("written back, the script no longer fails at line " + std::to_string(error->line));
        return 0;
    }
    if (lex_failure != 0) fault("line " + std::to_string(lex_failure) + " does not lex but the script parsed");
    const auto& script = std::get<sc::Script>(parsed);
    const auto* again = std::get_if<sc::Script>(&reparsed);
    if (!again) fault("written back, the script fails: " + std::get<sc::ParseError>(reparsed).message);
    if (again->commands.size() != script.commands.size()) fault("written back, the script has another command count");
    for (std::size_t i = 0; i < script.commands.size(); ++i) {
        const auto& a = script.commands[i];
        const auto& b = again->commands[i];
        // The action and the line must match, while the command's text serves the message alone.
        if (a.line != b.line || !(a.action == b.action))
            fault("written back, line " + std::to_string(a.line) + " parses to another command: " + a.text);
    }
    return 0;
}
