// Screenshots: the current framebuffer read back and written as a PNG (stb_image_write).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace bt::frontend {

struct Pixels {
    glm::ivec2 size{0};
    std::vector<uint8_t> rgba;  // rows top to bottom

    uint32_t at(int x, int y) const;  // 0xRRGGBBAA
    // Distinct colours seen (up to `limit`), to tell a drawn frame from a flat one.
    int distinct_colours(int limit = 64) const;
};

// The current GL read framebuffer's pixels (a GL context must be current).
Pixels read_framebuffer(glm::ivec2 size);

// Writes `pixels` as a PNG, creating the folder; false with `error` naming the file.
[[nodiscard]] bool write_png(const std::filesystem::path& file, const Pixels& pixels, std::string& error);

}  // namespace bt::frontend
