/*
 * Makes RGBA textures on the CPU from hashed value noise. lattice() gives a repeatable value per
 * grid point, value_noise() blends the four points around a position, and fractal() sums octaves
 * of that; the two makers turn the sum into bytes and hand the pixels to a Texture. Nothing is
 * random or stored between calls, so the same size gives the same picture.
 */
#include "frontend/render3d/procedural_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace bt::frontend {

namespace {
// A hash of a lattice point, 0..1; `period` wraps both axes so the noise tiles.
float lattice(int x, int y, int period) {
    // The second modulo brings negatives into range: with period 8, -1 gives -1, then 7, and stays
    // 7.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // Unsigned arithmetic, because the products are meant to wrap around, which signed integers
    // may not do.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Blends along x on the cell's two edges, then along y between them. The smoothed weights have
// zero slope at the cell borders, so no creases show along the grid.
float value_noise(float x, float y, int period) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = lattice(x0, y0, period), b = lattice(x0 + 1, y0, period);
    const float c = lattice(x0, y0 + 1, period), d = lattice(x0 + 1, y0 + 1, period);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Octaves of noise over a grid `cells` wide at the base octave, tiling over 0..1.
float fractal(float u, float v, int cells, int octaves) {
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // The period doubles with the frequency, so each octave repeats exactly over 0..1 and the
        // sum does too.
        const int period = cells << o;
        sum += amplitude * value_noise(u * static_cast<float>(period), v * static_cast<float>(period), period);
        total += amplitude;
        amplitude *= 0.5f;
    }
    // Brings the sum back to 0..1 whatever the octave count; four octaves total 0.9375.
    return sum / total;
}

// Adding 0.5 rounds to nearest instead of truncating: 0.5 becomes 128.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

TexturePtr make_cloud_texture(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Divides by the width, not the width less one: u = 1 would repeat the column at u = 0
            // when the texture wraps.
            const float u = static_cast<float>(x) / static_cast<float>(width);
            const float v = static_cast<float>(y) / static_cast<float>(height);
            // Halving v gives 8 base cells around but 4 from bottom to top, in keeping with a map
            // that spans twice the angle across. Only u wraps seamlessly as a result.
            const float n = fractal(u, v * 0.5f, 8, 4);
            // Noise up to 0.48 is clear sky and cover is full from about 0.77; 0.58 gives 0.35,
            // stored as 89.
            const float cover = std::clamp((n - 0.48f) * 3.5f, 0.0f, 1.0f);
            const std::size_t i = static_cast<std::size_t>((y * width + x) * 4);
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
            rgba[i + 3] = byte(cover);
        }
    return Texture::from_pixels("Sky clouds", width, height, std::move(rgba));
}

TexturePtr make_grass_texture(int size) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(size);
            const float v = static_cast<float>(y) / static_cast<float>(size);
            // Broad patches and fine speckles.
            const float patches = fractal(u, v, 4, 3), speckle = lattice(x, y, size);
            // Shade runs from 0.75 to 1.10, so even the brightest green, 0.62 * 1.1 = 0.68, is
            // never clipped.
            const float shade = 0.8f + 0.25f * patches + 0.1f * (speckle - 0.5f);
            const std::size_t i = static_cast<std::size_t>((y * size + x) * 4);
            rgba[i] = byte(0.36f * shade);
            rgba[i + 1] = byte(0.62f * shade);
            rgba[i + 2] = byte(0.22f * shade);
            rgba[i + 3] = 255;
        }
    return Texture::from_pixels("Terrain grass", size, size, std::move(rgba));
}

}  // namespace bt::frontend
