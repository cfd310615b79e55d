// Texture: an RGBA8 image asset shared by the materials that use it (std::shared_ptr to
// const; a texture does not change once made). Rows run bottom to top: pixel (0, 0) is at
// uv (0, 0), so a GL renderer uploads `pixels()` as it is.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/type_precision.hpp>

#include "engine/render/color.h"

namespace bt {

class Texture;
using TexturePtr = std::shared_ptr<const Texture>;

class Texture {
    struct Key {
        explicit Key() = default;
    };

public:
    static constexpr int kMaxSize = 4096;

    // Null, with a log line naming the texture, for a size outside 1..kMaxSize or a pixel
    // buffer that is not width * height * 4 bytes.
    static TexturePtr from_pixels(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    // Procedural makers. A size outside 1..kMaxSize (or a checker cell below 1) is logged and
    // clamped into range, so these always return a texture; with an AssetCache on the running
    // engine, equal names and parameters give the one shared texture.
    static TexturePtr solid(std::string name, int width, int height, const Color& color);
    // Squares of `cell` pixels, `a` in the bottom-left one.
    static TexturePtr checker(std::string name, int width, int height, int cell, const Color& a, const Color& b);
    // A vertical blend from `bottom` (row 0) to `top` (the last row).
    static TexturePtr gradient(std::string name, int width, int height, const Color& bottom, const Color& top);

    Texture(Key, std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // The pixel at column x, row y (row 0 at the bottom); out of range reads as (0, 0, 0, 0).
    glm::u8vec4 pixel(int x, int y) const;

private:
    std::string name_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace bt
