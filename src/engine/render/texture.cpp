/*
 * Makes immutable RGBA textures, four bytes per pixel, row by row. The pattern makers solid(),
 * checker() and gradient() each put their own parameters in a cache key and hand a colour function
 * to make(), which clamps the size and fills the pixels if the cache does not supply them. All
 * pixel data passes through from_pixels(), which refuses a bad size or length instead of
 * correcting it.
 */
#include "engine/render/texture.h"

#include <algorithm>

#include "engine/assets/asset_cache.h"
#include "engine/assets/asset_key.h"
#include "engine/core/log.h"

namespace bt {

namespace {

int clamp_size(const std::string& name, const char* what, int value) {
    int clamped = std::clamp(value, 1, Texture::kMaxSize);
    if (clamped != value)
        log("Texture: ", name, " has ", what, " ", value, ", outside 1..", Texture::kMaxSize, "; using ", clamped);
    return clamped;
}

// `i` counts pixels, not bytes.
void put(std::vector<std::uint8_t>& px, std::size_t i, const Color& c) {
    px[i * 4 + 0] = Color::to_byte(c.r);
    px[i * 4 + 1] = Color::to_byte(c.g);
    px[i * 4 + 2] = Color::to_byte(c.b);
    px[i * 4 + 3] = Color::to_byte(c.a);
}

// Returns the key so that calls can be nested, as checker() does for its two colours. The order of
// the colours is part of the key.
AssetKey& add(AssetKey& key, const Color& c) { return key.add(c.r).add(c.g).add(c.b).add(c.a); }

// `key` holds the maker's kind and its own parameters; the name and the size are added here.
// The texture comes from the engine's asset cache when it has one of these parameters.
template <typename ColorAt>
TexturePtr make(AssetKey key, std::string name, int width, int height, ColorAt color_at) {
    // Clamped before both the key and the build, so an oversized request shares the texture of the
    // largest size, and from_pixels() accepts the dimensions.
    width = clamp_size(name, "width", width);
    height = clamp_size(name, "height", height);
    auto build = [&] {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) put(px, static_cast<std::size_t>(y) * width + x, color_at(x, y, height));
        return Texture::from_pixels(name, width, height, std::move(px));
    };
    AssetCache* cache = AssetCache::current();
    // The name is part of the key: equal patterns under different names are separate textures.
    return cache ? cache->texture(key.add(name).add(width).add(height).str(), build) : build();
}

}  // namespace

Texture::Texture(Key, std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {}

// Returns null on refusal, so callers with their own pixels must check the result.
TexturePtr Texture::from_pixels(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        log("Texture: ", name, " has size ", width, " x ", height, ", outside 1..", kMaxSize, "; not made");
        return nullptr;
    }
    std::size_t expected = static_cast<std::size_t>(width) * height * 4;
    if (rgba.size() != expected) {
        log("Texture: ", name, " has ", rgba.size(), " bytes of pixels where ", width, " x ", height, " RGBA needs ",
            expected, "; not made");
        return nullptr;
    }
    return std::make_shared<const Texture>(Key{}, std::move(name), width, height, std::move(rgba));
}

TexturePtr Texture::solid(std::string name, int width, int height, const Color& color) {
    AssetKey key("Solid");
    add(key, color);
    return make(std::move(key), std::move(name), width, height, [&](int, int, int) { return color; });
}

TexturePtr Texture::checker(std::string name, int width, int height, int cell, const Color& a, const Color& b) {
    // Corrected before it enters the key, and before the colour function divides by it.
    if (cell < 1) {
        log("Texture: ", name, " has checker cell ", cell, ", below 1; using 1");
        cell = 1;
    }
    AssetKey key("Checker");
    key.add(cell);
    add(add(key, a), b);
    // Integer division gives the cell's column and row, and an even sum takes `a`. With cell 8,
    // pixel (10, 3) is in column 1, row 0, so it takes `b`.
    return make(std::move(key), std::move(name), width, height,
                [&](int x, int y, int) { return ((x / cell + y / cell) % 2 == 0) ? a : b; });
}

TexturePtr Texture::gradient(std::string name, int width, int height, const Color& bottom, const Color& top) {
    AssetKey key("Gradient");
    add(add(key, bottom), top);
    return make(std::move(key), std::move(name), width, height, [&](int, int y, int h) {
        // Dividing by h - 1 makes the last row exactly `top`; with 5 rows, row 2 gets 0.5. A
        // single row would divide by zero, so it takes `bottom`. `h` is the clamped height from
        // make(), not the one requested.
        float t = h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0.0f;
        return Color(bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                     bottom.b + (top.b - bottom.b) * t, bottom.a + (top.a - bottom.a) * t);
    });
}

glm::u8vec4 Texture::pixel(int x, int y) const {
    // Outside the texture the result is transparent black; coordinates neither wrap nor clamp.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::u8vec4(0);
    // Byte offset of the pixel: at width 4, pixel (1, 2) starts at (2 * 4 + 1) * 4 = 36.
    std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

}  // namespace bt
