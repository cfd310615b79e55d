// Helpers shared by the render model tests.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace bt::test {

inline bool logged(std::string_view part) {
    const auto& lines = Log::captured();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

inline int log_count(std::string_view part) {
    const auto& lines = Log::captured();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

// Mutes the log and starts every test with an empty capture.
class QuietLog : public ::testing::Test {
protected:
    QuietLog() {
        Log::set_echo(false);
        Log::clear_capture();
    }
    ~QuietLog() override { Log::set_echo(true); }
};

}  // namespace bt::test
