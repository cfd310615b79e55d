/*
 * Reads the framebuffer into a top-down, opaque RGBA image, and writes such an image to disk as a
 * PNG. The pixel lookups serve a sampled colour count that can tell a flat frame from a drawn one.
 * Empty sizes give an empty image on reading and an error on writing.
 */
#include "frontend/screenshot.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace bt::frontend {

uint32_t Pixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= size.x || y >= size.y) return 0;
    const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size.x + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

int Pixels::distinct_colours(int limit) const {
    std::set<uint32_t> seen;
    for (int y = 0; y < size.y; y += 2)
        for (int x = 0; x < size.x; x += 2) {
            // Every second pixel of every second row is sampled, and alpha is forced to 255 so
            // that only RGB tells colours apart.
            seen.insert(at(x, y) | 0xFFu);
            if (static_cast<int>(seen.size()) >= limit) return limit;
        }
    return static_cast<int>(seen.size());
}

Pixels read_framebuffer(glm::ivec2 size) {
    Pixels px;
    if (size.x <= 0 || size.y <= 0) return px;
    px.size = size;
    std::size_t row = static_cast<std::size_t>(size.x) * 4;
    px.rgba.resize(row * size.y);
    // Rows must be packed tightly to match `row`: with an alignment of 8, a row of 3 pixels (12
    // bytes) would be padded to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, px.rgba.data());
    // GL's rows run bottom to top.
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 then 1 and 3 change places,
    // and row 2 stays.
    for (int y = 0; y < size.y / 2; ++y) {
        uint8_t* a = &px.rgba[y * row];
        uint8_t* b = &px.rgba[(size.y - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (std::size_t i = 3; i < px.rgba.size(); i += 4) px.rgba[i] = 255;  // a screenshot is opaque
    return px;
}

bool write_png(const std::filesystem::path& file, const Pixels& pixels, std::string& error) {
    if (pixels.size.x <= 0 || pixels.size.y <= 0) {
        error = "nothing to write to " + file.string() + ": the frame is empty";
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The error code is tested, not the return value, which is also false when the folder already
    // exists.
    if (ec) {
        error = "cannot make the folder " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    // Written next to the target and moved over it, so a failed write leaves no half picture.
    std::filesystem::path tmp = file;
    // Appended to the whole name, so shot.png is written as shot.png.part in the same folder.
    tmp += ".part";
    if (!stbi_write_png(tmp.c_str(), pixels.size.x, pixels.size.y, 4, pixels.rgba.data(), pixels.size.x * 4)) {
        std::filesystem::remove(tmp, ec);
        error = "cannot write the screenshot " + file.string();
        return false;
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        // The message is built before the cleanup below, which overwrites `ec`.
        error = "cannot write the screenshot " + file.string() + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace bt::frontend
