// The painted sprite icons: every kind paints a picture of its own, sized to its square,
// neither empty nor a filled square, the same at every size; the badges are light pictures
// on a dark back. And the canvas they are painted on covers each pixel as its shape does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "frontend/ui/sprite_icons.h"
#include "frontend/ui/sprite_icons_canvas.h"

using namespace bt::frontend;

namespace {

constexpr int kHudSize = 48;  // the smallest the HUD shows an icon

// Counts from 1 to leave out None, which paints nothing and would fail the checks made on every
// icon.
std::vector<SpriteIcon> all_icons() {
    std::vector<SpriteIcon> v;
    for (std::size_t i = 1; i < kSpriteIconCount; ++i) v.push_back(static_cast<SpriteIcon>(i));
    return v;
}

// Relies on the order of the enum: the badges have to stay together from Wolf to Creature, and a
// kind added between them is held to the badge test too.
bool is_badge(SpriteIcon icon) {
    return icon >= SpriteIcon::Wolf && icon <= SpriteIcon::Creature;
}

// Gives access to the painted bytes: two per pixel, lightness then alpha, row by row. At size 48,
// pixel (3, 1) has its lightness at byte (48 + 3) * 2 = 102 and its alpha at 103.
struct Bitmap {
    int size;
    std::vector<unsigned char> px;
    float alpha(int x, int y) const { return px[static_cast<std::size_t>((y * size + x) * 2 + 1)] / 255.0f; }
    float lum(int x, int y) const { return px[static_cast<std::size_t>((y * size + x) * 2)] / 255.0f; }
    // The mean alpha, from 0 to 1, so that pictures of different sizes can be compared. The size
    // must not be 0, which would divide by zero.
    float coverage() const {
        float sum = 0.0f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) sum += alpha(x, y);
        return sum / static_cast<float>(size * size);
    }
};

Bitmap paint(SpriteIcon icon, int size) { return {size, paint_icon(icon, size)}; }

std::string name(SpriteIcon icon) { return "icon " + std::to_string(static_cast<int>(icon)); }

// Two bytes per pixel whatever the size: 13 gives 338 bytes. None, and a size of zero or less,
// must give an empty list.
TEST(SpriteIcons, EveryKindPaintsItsSquareAndNoneNothing) {
    for (SpriteIcon icon : all_icons())
        for (int size : {1, 13, kHudSize, 128}) {
            SCOPED_TRACE(name(icon) + " at " + std::to_string(size));
            EXPECT_EQ(paint_icon(icon, size).size(), static_cast<std::size_t>(size * size * 2));
        }
    EXPECT_TRUE(paint_icon(SpriteIcon::None, 64).empty());
    EXPECT_TRUE(paint_icon(SpriteIcon::Wolf, 0).empty());
    EXPECT_TRUE(paint_icon(SpriteIcon::Wolf, -4).empty());
}

TEST(SpriteIcons, EachIsAShapeNeitherEmptyNorASquare) {
    for (SpriteIcon icon : all_icons()) {
        SCOPED_TRACE(name(icon));
        const Bitmap b = paint(icon, 64);
        const float cover = b.coverage();
        EXPECT_GT(cover, 0.04f);
        // A disc touching all four sides covers about 0.785 of the square, so round badges stay
        // below this limit while a filled square does not.
        EXPECT_LT(cover, 0.85f);
        // The low bit of corner picks the column and the high bit the row: 0 is (0, 0), 1 is (63,
        // 0), 2 is (0, 63), 3 is (63, 63). Each must be fully transparent.
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_EQ(b.alpha(corner % 2 ? 63 : 0, corner / 2 ? 63 : 0), 0.0f) << "corner " << corner;
    }
}

// Compares the covered share, not the pixels. A line of fixed pixel width would take a larger
// share at 48 than at 128 and show up here.
TEST(SpriteIcons, ThePictureIsTheSameAtEverySize) {
    for (SpriteIcon icon : all_icons()) {
        SCOPED_TRACE(name(icon));
        EXPECT_NEAR(paint(icon, kHudSize).coverage(), paint(icon, 128).coverage(), 0.02f);
    }
}

TEST(SpriteIcons, NoTwoKindsPaintTheSamePicture) {
    // Told apart at the HUD's size: a share of the pixels differs clearly in coverage or in
    // how light it is.
    const std::vector<SpriteIcon> icons = all_icons();
    std::vector<Bitmap> bitmaps;
    // Painted once up front, as each bitmap is then compared with all the others.
    for (SpriteIcon icon : icons) bitmaps.push_back(paint(icon, kHudSize));
    for (std::size_t i = 0; i < icons.size(); ++i)
        for (std::size_t j = i + 1; j < icons.size(); ++j) {
            int differ = 0;
            for (int y = 0; y < kHudSize; ++y)
                for (int x = 0; x < kHudSize; ++x) {
                    const Bitmap &a = bitmaps[i], &b = bitmaps[j];
                    const float da = std::abs(a.alpha(x, y) - b.alpha(x, y));
                    // Lightness is weighted by alpha, so that the value stored in a transparent
                    // pixel does not count. This is what tells apart two badges with the same
                    // outline, where the alpha difference is zero.
                    const float dl = std::abs(a.lum(x, y) * a.alpha(x, y) - b.lum(x, y) * b.alpha(x, y));
                    differ += da > 0.5f || dl > 0.5f;
                }
            // 3% of 48 * 48 = 2304 pixels is 69.12, so at least 70 have to differ.
            EXPECT_GT(static_cast<float>(differ) / (kHudSize * kHudSize), 0.03f) << name(icons[i]) << " and " << name(icons[j]);
        }
}

TEST(SpriteIcons, BadgesAreALightPictureOnADarkBackWithALightRim) {
    for (SpriteIcon icon : all_icons()) {
        if (!is_badge(icon)) continue;
        SCOPED_TRACE(name(icon));
        const Bitmap b = paint(icon, 64);
        int dark = 0, picture = 0, rim = 0, rim_light = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Distance of the pixel's centre from the icon's centre, as a fraction of the
                // side: 0.5 is the middle of an edge.
                const float r = std::hypot((static_cast<float>(x) + 0.5f) / 64.0f - 0.5f,
                                           (static_cast<float>(y) + 0.5f) / 64.0f - 0.5f);
                const bool opaque = b.alpha(x, y) > 0.8f;
                // Pixels between 0.4 and 0.44, and from 0.475 outwards, are not counted, so the
                // blended edges of the rim do not disturb either measure.
                if (r < 0.4f) {
                    dark += opaque && b.lum(x, y) < 0.3f;
                    picture += opaque && b.lum(x, y) > 0.8f;
                } else if (r > 0.44f && r < 0.475f) {
                    ++rim;
                    rim_light += opaque && b.lum(x, y) > 0.8f;
                }
            }
        // The inner disc in pixels, about 2059. The limits below then ask for at least 248 light
        // and 412 dark ones; the rest may be blends or half tones.
        const float inner = 3.14159f * 0.4f * 0.4f * 64 * 64;
        EXPECT_GT(picture / inner, 0.12f) << "the picture";
        EXPECT_GT(dark / inner, 0.2f) << "the back";
        EXPECT_GT(static_cast<float>(rim_light) / static_cast<float>(rim), 0.9f) << "the rim";
    }
}

TEST(IconCanvas, CoversEachPixelAsItsShapeDoes) {
    // Blocks far from an edge are decided by one sample: the result must still match the
    // shape pixel by pixel, for round, pointed, thin and mirrored shapes.
    using namespace bt::frontend::icons;
    // The lambdas below hold star and line by reference, so both must outlive shapes.
    const std::vector<vec2> star = star_points(5, {0.5f, 0.5f}, 0.45f, 0.12f);
    const vec2 line[] = {{0.1f, 0.9f}, {0.4f, 0.2f}, {0.9f, 0.6f}};
    // Each returns a signed distance in fractions of the side, negative inside. The negated circle
    // therefore fills everything outside it.
    const std::vector<std::function<float(vec2)>> shapes = {
        [](vec2 p) { return circle(p, {0.5f, 0.5f}, 0.3f); },
        [](vec2 p) { return ring(circle(p, {0.4f, 0.6f}, 0.25f), 0.01f); },
        [&](vec2 p) { return polygon(p, star); },
        [&](vec2 p) { return stroke(p, line, 0.04f, 0.004f); },
        [](vec2 p) {
            return smooth_union(ellipse(p, {0.3f, 0.3f}, {0.2f, 0.1f}), box(p, {0.6f, 0.6f}, {0.3f, 0.2f}, 0.05f), 0.05f);
        },
        [](vec2 p) { return taper(mirrored(turned(p, {0.5f, 0.5f}, 30.0f)), {0.6f, 0.2f}, {0.9f, 0.8f}, 0.08f, 0.01f); },
        [](vec2 p) { return -circle(p, {0.5f, 0.5f}, 0.45f); },
    };
    // At size 5 a pixel is 0.2 of the side, wider than the ring or the stroke; at 100 there is
    // much more interior and empty space.
    for (int size : {5, 64, 100}) {
        const float n = static_cast<float>(size);
        for (std::size_t s = 0; s < shapes.size(); ++s) {
            IconCanvas c(size);
            c.paint(shapes[s], 0.5f);
            const std::vector<unsigned char> bytes = c.bytes();
            int wrong = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const vec2 p((static_cast<float>(x) + 0.5f) / n, (static_cast<float>(y) + 0.5f) / n);
                    // The expected alpha straight from the distance at the pixel's centre. Times n
                    // it is in pixels, and the edge is a ramp one pixel wide: half a pixel inside
                    // gives 1, on the edge 0.5, half a pixel outside 0.
                    const float cover = std::clamp(0.5f - shapes[s](p) * n, 0.0f, 1.0f);
                    const int got = bytes[static_cast<std::size_t>((y * size + x) * 2 + 1)];
                    // One level of 255 is allowed for rounding: a cover of 0.5 is 127.5, which may
                    // end as 127 or 128.
                    wrong += std::abs(got - static_cast<int>(std::lround(cover * 255.0f))) > 1;
                }
            EXPECT_EQ(wrong, 0) << "shape " << s << " at " << size;
        }
    }
}

}  // namespace
