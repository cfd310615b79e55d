// Scenario parser: turns a scenario script (the text a headless run executes) into commands.
// One command a line; blank lines and lines whose first non-blank character is # are skipped.
// Parsing stops at the first bad line and reports it by number.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "app/scenario_command.h"

namespace bt::scenario {

struct ParseError {
    std::size_t line = 0;  // 1-based; 0 when the file itself could not be read
    std::string message;   // "line 7: unknown command \"pres\"", naming the offending token
    std::string text;      // the line as written (empty for a file error)
};

[[nodiscard]] std::variant<Script, ParseError> parse_script(std::string_view text);

// Reads and parses a script file. Messages start with the file path; a missing or unreadable
// file is an error at line 0.
[[nodiscard]] std::variant<Script, ParseError> parse_file(const std::filesystem::path& path);

}  // namespace bt::scenario
