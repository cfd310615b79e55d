// The barktown command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace bt {

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool verbose = false;  // the engine log on the terminal too
    std::optional<std::string> script;
    std::optional<std::string> data_dir;
    std::optional<std::string> content_dir;
    std::optional<uint64_t> seed;
    std::optional<int> device_memory_mb;
    std::optional<int64_t> monkey;  // --monkey N: N random player actions, headless
    // The window
    std::optional<std::pair<int, int>> window_size;  // --window WxH
    bool fullscreen = false;
    std::optional<std::string> screenshot;  // PNG written after the last frame
    std::optional<std::string> audio_out;   // .wav of the run's mix
    std::optional<int> frames;              // frames to draw before ending
    std::optional<float> render_scale;      // --render-scale S: the world's fixed share of its size
};

// Options, or a message naming the bad argument.
std::variant<Options, std::string> parse_command_line(const std::vector<std::string>& args);
std::string usage_text();

}  // namespace bt
