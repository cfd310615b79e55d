// The engine log: every diagnostic line of the game goes here. Lines go into a capture that the
// scenario runner and the tests read back, to the log file when one is open (the game keeps
// one in its data folder), and to stderr unless muted (the game echoes only with --verbose).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace bt {

class Log {
public:
    static void write(std::string_view line);             // one line, its control characters escaped
    static const std::vector<std::string>& captured();    // every line since the last clear
    static void clear_capture();
    static void set_echo(bool on);                        // echo to stderr (default on)
    static bool echo();

    // Lines are appended to `path` from now on (false, with the reason, when it cannot be
    // written). Past kMaxFileBytes the file moves to "<path>.1" and a new one starts.
    static bool open_file(const std::filesystem::path& path, std::string& error);
    static void close_file();
    static constexpr std::uintmax_t kMaxFileBytes = 512 * 1024;
};

inline std::string to_log_text(std::string_view s) { return std::string(s); }
inline std::string to_log_text(const char* s) { return s; }
inline std::string to_log_text(const std::string& s) { return s; }
inline std::string to_log_text(char c) { return std::string(1, c); }
inline std::string to_log_text(bool b) { return b ? "true" : "false"; }
template <typename N>
    requires std::is_arithmetic_v<N>
std::string to_log_text(N n) {
    if constexpr (std::is_floating_point_v<N>) {
        std::string s = std::to_string(n);
        while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
        return s;
    } else {
        return std::to_string(n);
    }
}


// Convenience: bt::log("Physics: ", name, " has a NaN position").
template <typename... Parts>
void log(const Parts&... parts) {
    std::string line;
    (line.append(to_log_text(parts)), ...);
    Log::write(line);
}

}  // namespace bt
