#include "sdk/analytics/analytics_event_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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

AnalyticsEventFile::AnalyticsEventFile(fs::path path, std::ofstream out, int64_t last_sequence)
    : path_(std::move(path)), out_(std::move(out)), last_sequence_(last_sequence) {}

std::unique_ptr<AnalyticsEventFile> AnalyticsEventFile::open(const fs::path& file, std::string& error) {
    std::error_code ec;
    if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) {
        error = "event file " + file.string() + " exists but is not a regular file";
        return nullptr;
    }
    const Tail tail = read_tail(file);
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out) {
        error = "cannot open event file " + file.string() + " for appending: " +
                (errno ? std::strerror(errno) : "unknown error");
        return nullptr;
    }
    if (tail.needs_newline) {
        out.put('\n');
        out.flush();
        if (!out) {
            error = "cannot write to event file " + file.string();
            return nullptr;
        }
    }
    return std::unique_ptr<AnalyticsEventFile>(new AnalyticsEventFile(file, std::move(out), tail.last_sequence));
}

bool AnalyticsEventFile::append(std::string_view line, std::string& error) {
    errno = 0;
    out_.write(line.data(), static_cast<std::streamsize>(line.size()));
    out_.put('\n');
    out_.flush();
    if (!out_) {
        error = "cannot write to event file " + path_.string() + ": " + (errno ? std::strerror(errno) : "write failed");
        return false;
    }
    return true;
}

}  // namespace bt
