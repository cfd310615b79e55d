#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <system_error>

#include "engine/core/append_file.h"
#include "engine/core/plain_text.h"

namespace bt {
namespace {
struct Sinks {
    std::mutex mutex;  // the advert SDK's worker may log too
    std::vector<std::string> capture;
    bool echo = true;
    AppendFile file;
    std::filesystem::path file_path;
    std::uintmax_t file_bytes = 0;
};

Sinks& sinks() {
    static Sinks s;
    return s;
}

// The file keeps at most kMaxFileBytes; past that it becomes "<name>.1" (the one before goes)
// and a new one starts, so a long session never fills the phone.
void rotate_if_full(Sinks& s) {
    if (s.file_bytes < Log::kMaxFileBytes) return;
    s.file.close();
    std::error_code ec;
    std::filesystem::path old = s.file_path;
    old += ".1";
    std::filesystem::rename(s.file_path, old, ec);
    std::string ignored;  // a log that cannot go on is simply closed; there is nowhere to say so
    s.file.open(s.file_path, AppendFile::Start::empty, ignored);
    s.file_bytes = 0;
}
}  // namespace

void Log::write(std::string_view text) {
    // Lines quote content, scripts, SDK messages and addresses: written out, a newline or a
    // return in them cannot start a line of its own.
    const std::string line = escape_controls(text);
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    s.capture.emplace_back(line);
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file.is_open()) {
        const std::string written = line + '\n';
        std::string ignored;
        s.file.write(written, ignored);
        s.file_bytes += written.size();
        rotate_if_full(s);
    }
}

bool Log::open_file(const std::filesystem::path& path, std::string& error) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    std::string why;
    if (!s.file.open(path, AppendFile::Start::keep, why)) {
        error = "cannot write the log file: " + why;
        return false;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    s.file_path = path;
    s.file_bytes = ec ? 0 : size;
    rotate_if_full(s);
    return true;
}

void Log::close_file() {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    s.file.close();
    s.file_path.clear();
    s.file_bytes = 0;
}

const std::vector<std::string>& Log::captured() { return sinks().capture; }
void Log::clear_capture() {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    s.capture.clear();
}
void Log::set_echo(bool on) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}
bool Log::echo() { return sinks().echo; }

}  // namespace bt
