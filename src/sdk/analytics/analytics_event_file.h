// The analytics event file: one JSON object per line, appended and flushed line by line, so a
// crash loses at most the line being written. Opening an existing file continues it: the
// sequence number goes on from its last readable line, and a torn last line (no newline at the
// end) is closed off first, so the torn part stays on a line of its own and new lines parse.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/append_file.h"

namespace bt {

class AnalyticsEventFile {
public:
    // Opens `file` for appending, creating it when absent. On failure returns nullptr with
    // `error` naming the file and the reason.
    static std::unique_ptr<AnalyticsEventFile> open(const std::filesystem::path& file, std::string& error);

    // The "seq" of the last line that parses, 0 for a new or unreadable file.
    int64_t last_sequence() const { return last_sequence_; }
    // Writes `line` and a newline and flushes. False with `error` set when the write failed.
    [[nodiscard]] bool append(std::string_view line, std::string& error);
    const std::filesystem::path& path() const { return path_; }

private:
    AnalyticsEventFile(std::filesystem::path path, AppendFile out, int64_t last_sequence);

    std::filesystem::path path_;
    AppendFile out_;
    int64_t last_sequence_ = 0;
};

}  // namespace bt
