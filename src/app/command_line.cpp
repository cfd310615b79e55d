#include "app/command_line.h"

#include <charconv>

namespace bt {
namespace {
template <typename N>
bool parse_number(const std::string& s, N& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}
}  // namespace

std::variant<Options, std::string> parse_command_line(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--script") {
            if (!value(v)) return "--script needs a file";
            o.script = v;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return "--data-dir needs a folder";
            o.data_dir = v;
        } else if (a == "--content") {
            if (!value(v) || v.empty()) return "--content needs a folder";
            o.content_dir = v;
        } else if (a == "--seed") {
            uint64_t n;
            if (!value(v) || !parse_number(v, n)) return "--seed needs a whole number, got \"" + v + "\"";
            o.seed = n;
        } else if (a == "--device-memory") {
            int mb;
            if (!value(v) || !parse_number(v, mb) || mb <= 0)
                return "--device-memory needs a size in MB above 0, got \"" + v + "\"";
            o.device_memory_mb = mb;
        } else {
            return "unknown option \"" + a + "\"";
        }
    }
    return o;
}

std::string usage_text() {
    return "usage: barktown [options]\n"
           "  --headless            run without a window or audio device\n"
           "  --script FILE         run a scenario script (see docs/scenarios.md)\n"
           "  --data-dir DIR        keep the settings store in DIR\n"
           "                        (default $XDG_DATA_HOME/barktown or ~/.local/share/barktown)\n"
           "  --content DIR         read the game's content files from DIR (default: the shipped ones)\n"
           "  --seed N              seed the random source (default: the clock)\n"
           "  --device-memory MB    pretend the device has this much memory\n"
           "  --version             print the version\n"
           "  --help                print this text\n"
           "Without a display and without --script, barktown plays its demo scenario.\n";
}

}  // namespace bt
