// Draws the web page's app icons at build time: the game's paw, in the dog's warm orange, on a
// square of the page's night blue that fills the whole picture (a launcher may cut it to any
// shape; the paw stays within the middle 60 %, clear of a round mask).
// Usage: app_icons OUTDIR   (writes OUTDIR/icon-192.png and OUTDIR/icon-512.png)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "frontend/ui/sprite_icons.h"

namespace {

using Rgb = std::array<float, 3>;
constexpr Rgb kBack = {0x1a / 255.0f, 0x1f / 255.0f, 0x33 / 255.0f};  // the page's background
constexpr Rgb kPaw = {0xf2 / 255.0f, 0x9a / 255.0f, 0x3a / 255.0f};
constexpr float kPawShare = 0.6f;

std::vector<unsigned char> draw(int size) {
    const int paw_size = static_cast<int>(std::lround(size * kPawShare));
    const std::vector<unsigned char> paw = bt::frontend::paint_icon(bt::frontend::SpriteIcon::Paw, paw_size);
    const int at = (size - paw_size) / 2;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float lum = 0.0f, alpha = 0.0f;
            const int px = x - at, py = y - at;
            if (px >= 0 && py >= 0 && px < paw_size && py < paw_size) {
                const std::size_t i = (static_cast<std::size_t>(py) * paw_size + px) * 2;
                lum = paw[i] / 255.0f;
                alpha = paw[i + 1] / 255.0f;
            }
            unsigned char* out = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c) {
                const float v = kBack[c] * (1.0f - alpha) + kPaw[c] * lum * alpha;
                out[c] = static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            }
            out[3] = 255;
        }
    }
    return rgba;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: app_icons OUTDIR\n");
        return 2;
    }
    for (int size : {192, 512}) {
        const std::string file = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        const std::vector<unsigned char> rgba = draw(size);
        if (!stbi_write_png(file.c_str(), size, size, 4, rgba.data(), size * 4)) {
            std::fprintf(stderr, "app_icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
