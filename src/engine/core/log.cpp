#include "engine/core/log.h"

#include <cstdio>

namespace bt {
namespace {
std::vector<std::string>& capture() {
    static std::vector<std::string> lines;
    return lines;
}
bool& echo_flag() {
    static bool on = true;
    return on;
}
}  // namespace

void Log::write(std::string_view line) {
    capture().emplace_back(line);
    if (echo_flag()) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}

const std::vector<std::string>& Log::captured() { return capture(); }
void Log::clear_capture() { capture().clear(); }
void Log::set_echo(bool on) { echo_flag() = on; }
bool Log::echo() { return echo_flag(); }

}  // namespace bt
