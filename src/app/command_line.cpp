/*
 * Turns the argument list into an Options value, or into one message about the first thing found
 * wrong. A single pass reads the arguments from left to right, and options that take a value
 * consume the argument after them. Once all are read, combinations that cannot work together are
 * refused, so the order of the options does not matter for those checks. Nothing is opened or
 * looked up here: paths are only stored for the caller.
 */
#include "app/command_line.h"

#include <charconv>
#include <cstdlib>

namespace bt {
namespace {
// Also printed in the error message for --monkey, so the text follows a change of this limit.
constexpr int64_t kMaxMonkeyActions = 100'000'000;

// Accepts a string only if the whole of it is one number that fits N. On failure the caller's
// variable may be left unset, so it must not be read.
template <typename N>
bool parse_number(const std::string& s, N& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Both tests are needed: from_chars stops happily at the first character it cannot use, so
    // "12ab" would pass as 12 without the check on end. Empty text and overflow show up in ec.
    return ec == std::errc{} && end == s.data() + s.size();
}
}  // namespace

// Returns at the first bad argument, even if --help came before it. An option given twice keeps
// its last value.
std::variant<Options, std::string> parse_command_line(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances the loop's own index, so the value is not read again as an option. The next
        // argument is taken as it stands, even with a leading dash, which lets "--device-memory
        // -5" reach the range check and be quoted in its message. At the end of the list it
        // returns false and leaves v empty, so messages then end in got "".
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
        } else if (a == "--verbose") {
            o.verbose = true;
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
            // The target is unsigned, and from_chars takes no minus sign for such types, so "-1"
            // is refused rather than wrapped to a huge seed. Zero is a valid seed.
            if (!value(v) || !parse_number(v, n)) return "--seed needs a whole number, got \"" + v + "\"";
            o.seed = n;
        } else if (a == "--device-memory") {
            int mb;
            if (!value(v) || !parse_number(v, mb) || mb <= 0)
                return "--device-memory needs a size in MB above 0, got \"" + v + "\"";
            o.device_memory_mb = mb;
        } else if (a == "--monkey") {
            int64_t n;
            // The order matters: n has no value until parse_number succeeds, and || stops before
            // the range tests if it did not.
            if (!value(v) || !parse_number(v, n) || n <= 0 || n > kMaxMonkeyActions)
                return "--monkey needs a count of actions from 1 to " + std::to_string(kMaxMonkeyActions) + ", got \"" + v + "\"";
            o.monkey = n;
        } else if (a == "--window") {
            int w = 0, h = 0;
            std::size_t x = std::string::npos;
            // For "1280x720" the x is at 4, so the parts are "1280" and "720". The search must
            // come before the substr calls, which rely on a found position. Splitting at the first
            // x leaves "720x2" as the height of "1280x720x2", which parse_number refuses, as it
            // does the empty part in "x720".
            if (!value(v) || (x = v.find('x')) == std::string::npos || !parse_number(v.substr(0, x), w) ||
                !parse_number(v.substr(x + 1), h) || w <= 0 || h <= 0)
                return "--window needs a size like 1280x720, got \"" + v + "\"";
            o.window_size = std::pair{w, h};
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return "--screenshot needs a file";
            o.screenshot = v;
        } else if (a == "--audio-out") {
            if (!value(v) || v.empty()) return "--audio-out needs a file";
            o.audio_out = v;
        } else if (a == "--frames") {
            int n;
            if (!value(v) || !parse_number(v, n) || n <= 0) return "--frames needs a count above 0, got \"" + v + "\"";
            o.frames = n;
        } else if (a == "--render-scale") {
            float scale = 0;
            char* end = nullptr;
            if (value(v) && !v.empty()) scale = std::strtof(v.c_str(), &end);
            // An empty v is tested first because end is still null then. Comparing end with the
            // end of the text refuses trailing characters, as in "0.5x". The range is written as a
            // negated "inside" test so that NaN, which strtof can parse and which fails every
            // comparison, is refused too.
            if (v.empty() || end != v.c_str() + v.size() || !(scale >= 0.25f && scale <= 1.0f))
                return "--render-scale needs a share from 0.25 to 1, got \"" + v + "\"";
            o.render_scale = scale;
        } else {
            return "unknown option \"" + a + "\"";
        }
    }
    // These checks wait until the loop is done, since either option of a pair may come first.
    if (o.monkey && o.script) return "--monkey plays on its own; leave out --script";
    if (o.monkey && o.audio_out) return std::string("--audio-out cannot be used with --monkey");
    // The optionals are tested for presence, not for their value. The message names just one
    // option, the first set in the order of the chain; --fullscreen can be the last branch without
    // a test because the condition guarantees that one of the five is set.
    if (o.monkey && (o.screenshot || o.window_size || o.fullscreen || o.frames || o.render_scale))
        return std::string(o.screenshot     ? "--screenshot"
                           : o.window_size  ? "--window"
                           : o.frames       ? "--frames"
                           : o.render_scale ? "--render-scale"
                                            : "--fullscreen") +
               " needs the window; --monkey plays headless";
    // Same chain as for --monkey, so a new option that needs the window has to be added to both
    // conditions and both chains.
    if (o.headless && (o.screenshot || o.window_size || o.fullscreen || o.frames || o.render_scale))
        return std::string(o.screenshot     ? "--screenshot"
                           : o.window_size  ? "--window"
                           : o.frames       ? "--frames"
                           : o.render_scale ? "--render-scale"
                                            : "--fullscreen") +
               " needs the window; leave out --headless";
    return o;
}

// The ranges and defaults are written out by hand here, so a change to a limit such as the 0.25 to
// 1 of --render-scale must be made in this text as well.
std::string usage_text() {
    return "usage: barktown [options]\n"
           "  --headless            run without a window or audio device\n"
           "  --script FILE         run a scenario script (see docs/scenarios.md)\n"
           "  --data-dir DIR        keep the settings store in DIR\n"
           "                        (default $XDG_DATA_HOME/barktown or ~/.local/share/barktown;\n"
           "                        the headless demo: a temporary folder of its own)\n"
           "  --content DIR         read the game's content files from DIR (default: the shipped ones)\n"
           "  --seed N              seed the random source (default: the clock)\n"
           "  --device-memory MB    pretend the device has this much memory\n"
           "  --monkey N            play N random player actions headless, checking after each what\n"
           "                        must always hold (balances, unlocks, one wallet, audio service and\n"
           "                        ad manager, live self-references); with --seed S it replays exactly\n"
           "  --window WxH          the window's size (default 1280x720); F11 toggles full screen\n"
           "  --fullscreen          start in full screen\n"
           "  --frames N            end after N frames (of 1/60 s each)\n"
           "  --render-scale S      draw the 3D world at this share (0.25 to 1) of its size, fixed; 1\n"
           "                        draws it whole. Without it the share follows the frame times\n"
           "                        (0.5 to 1, and lighter shadows and lights below 0.5)\n"
           "  --screenshot FILE     write the last frame as a PNG and end (after --frames N, default 1;\n"
           "                        with --script, the script runs first and the picture shows where\n"
           "                        it left the game)\n"
           "  --audio-out FILE      write the run's sound mix to FILE as a 16-bit stereo .wav (window\n"
           "                        or headless; headless the mix follows the game's clock)\n"
           "  --verbose             print the game's log lines on the terminal too (they always go\n"
           "                        to barktown.log in the data folder)\n"
           "  --version             print the version\n"
           "  --help                print this text\n"
           "With a display (DISPLAY or WAYLAND_DISPLAY) barktown opens its window; without one, or\n"
           "with --headless, it runs the script, or without --script plays its demo scenario.\n"
           "In the window: WASD or the arrows move, Shift runs, Space jumps, E bites, Escape is back\n"
           "(in play it pauses, as P does); Q works the tongue, J the jump pad, C the camera, Enter a\n"
           "panel's Next or OK.\n";
}

}  // namespace bt
