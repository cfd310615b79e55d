#include "sdk/analytics/analytics_event_file.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

namespace bt {
namespace fs = std::filesystem;

namespace {

std::optional<int64_t> sequence_of(std::string_view line) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return std::nullopt;
    auto it = j.find("seq");
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int64_t>();
}

struct Tail {
    int64_t last_sequence = 0;
    bool needs_newline = false;  // the file ends in a torn line
};

// Reads the file from its end in growing windows until a line with a sequence number turns up;
// the event lines are short, so the first window nearly always holds one.
Tail read_tail(const fs::path& file) {
    Tail tail;
    std::ifstream in(file, std::ios::binary);
    if (!in) return tail;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0) return tail;

    char last = '\n';
    in.seekg(size - 1);
    in.get(last);
    tail.needs_newline = last != '\n';

    std::string window;
    for (std::streamoff length = std::min<std::streamoff>(size, 4096);; length = std::min(size, length * 4)) {
        window.assign(static_cast<std::size_t>(length), '\0');
        in.seekg(size - length);
        in.read(window.data(), length);
        if (!in) return tail;

        // Lines from the last one back; a line cut by the window's start waits for a wider window.
        std::size_t end = window.size();
        while (end > 0) {
            const std::size_t newline = window.rfind('\n', end - 1);
            if (newline == std::string::npos && length < size) break;
            const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
            if (auto seq = sequence_of(std::string_view(window).substr(start, end - start))) {
                tail.last_sequence = *seq;
                return tail;
            }
            end = newline == std::string::npos ? 0 : newline;
        }
        if (length == size) return tail;
    }
}

}  // namespace

AnalyticsEventFile::AnalyticsEventFile(fs::path path, AppendFile out, int64_t last_sequence)
    : path_(std::move(path)), out_(std::move(out)), last_sequence_(last_sequence) {}

std::unique_ptr<AnalyticsEventFile> AnalyticsEventFile::open(const fs::path& file, std::string& error) {
    std::error_code ec;
    if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) {
        error = "event file " + file.string() + " exists but is not a regular file";
        return nullptr;
    }
    const Tail tail = read_tail(file);
    AppendFile out;
    std::string why;
    if (!out.open(file, AppendFile::Start::keep, why)) {
        error = "event file: " + why;
        return nullptr;
    }
    if (tail.needs_newline && !out.write("\n", why)) {
        error = "event file: " + why;
        return nullptr;
    }
    return std::unique_ptr<AnalyticsEventFile>(new AnalyticsEventFile(file, std::move(out), tail.last_sequence));
}

bool AnalyticsEventFile::append(std::string_view line, std::string& error) {
    std::string text(line);
    text += '\n';
    std::string why;
    if (!out_.write(text, why)) {
        error = "event file: " + why;
        return false;
    }
    return true;
}

}  // namespace bt
