// The UI renderer on a real GL ES 3 context (Xvfb and Mesa in CI): what lands in the
// framebuffer, checked by properties rather than exact pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/ui/canvas_group.h"
#include "frontend/ui/ui_renderer.h"
#include "gl_context.h"
#include "ui_scene.h"

using namespace bt;
using bt::frontend::UiRenderer;
using bt::test::GlContext;

namespace {

// Draws UI scenes through UiRenderer into a framebuffer and checks the pixels read back. The suite
// shares one GL context, while each test has its own scene and renderer. draw() sets the screen
// size, begins a frame on the background colour, renders and reads back, in that order. Pixel
// positions count from the top left with y downwards, like the rects given to the scene helpers,
// so the two can be compared directly.
constexpr glm::vec4 kBackground{0.0f, 0.0f, 0.0f, 1.0f};

// Because hi is exclusive, hi - lo is the size in pixels. A default region is empty and holds no
// pixel.
struct Region {
    glm::ivec2 lo{0}, hi{0};  // pixels, hi exclusive
    bool holds(int x, int y) const { return x >= lo.x && y >= lo.y && x < hi.x && y < hi.y; }
};

class UiRendererTest : public ::testing::Test, public bt::test::UiScene {
protected:
    // The context is static, made once before the first test and released after the last. Each
    // test's renderer goes with its test object, so it is gone before the context is.
    static void SetUpTestSuite() { gl = std::make_unique<GlContext>(); }
    static void TearDownTestSuite() { gl.reset(); }

    void SetUp() override {
        // A machine without a display skips the tests, but a context that fails on an existing
        // display is a failure. The renderer is set up only after both checks.
        if (gl->no_display()) GTEST_SKIP() << gl->error();
        ASSERT_TRUE(gl->ok()) << gl->error();
        std::string error;
        ASSERT_TRUE(renderer.init(error)) << error;
    }

    GlContext::Pixels draw(glm::ivec2 size = {1280, 720}) {
        // The layout must have the framebuffer's size before drawing, or rects and pixels would
        // not match.
        ui.set_screen_size(glm::vec2(size));
        gl->begin(size, kBackground);
        renderer.draw(engine, size);
        return gl->read();
    }

    // Alpha is ignored, and anything drawn in pure black counts as background, so tests have to
    // draw in other colours.
    static bool background(glm::ivec4 p) { return p.r == 0 && p.g == 0 && p.b == 0; }

    // Pixels that are not the background, inside and outside a region.
    static std::pair<int, int> drawn(const GlContext::Pixels& px, const Region& r) {
        int in = 0, out = 0;
        for (int y = 0; y < px.size.y; ++y)
            for (int x = 0; x < px.size.x; ++x)
                if (!background(px.at(x, y))) (r.holds(x, y) ? in : out)++;
        return {in, out};
    }

    static Region drawn_bounds(const GlContext::Pixels& px, glm::ivec4 colour, int tolerance) {
        // Starts inverted, with lo at the image size and hi at zero, so the first match sets both
        // corners. With no match hi - lo is negative.
        Region r{px.size, {0, 0}};
        for (int y = 0; y < px.size.y; ++y)
            for (int x = 0; x < px.size.x; ++x) {
                const glm::ivec4 d = glm::abs(px.at(x, y) - colour);
                // Each colour channel has to be within the tolerance by itself; alpha is not
                // compared.
                if (d.r <= tolerance && d.g <= tolerance && d.b <= tolerance) {
                    r.lo = glm::min(r.lo, glm::ivec2(x, y));
                    // One past the matching pixel, which keeps hi exclusive.
                    r.hi = glm::max(r.hi, glm::ivec2(x + 1, y + 1));
                }
            }
        return r;
    }

    static inline std::unique_ptr<GlContext> gl;
    UiRenderer renderer;
};

TEST_F(UiRendererTest, ImageFillsItsRectAndTextDrawsInsideItsRect) {
    image(root(), "Red", {100, 100}, {200, 120}, {1, 0, 0, 1});
    text(root(), "Title", {500, 300}, {300, 80}, "Barktown", 40, {1, 1, 1, 1});
    const GlContext::Pixels px = draw();
    EXPECT_LE(renderer.draw_calls(), 2);
    EXPECT_GE(renderer.draw_calls(), 1);

    const Region red{{100, 100}, {300, 220}}, title{{500, 300}, {800, 380}};
    // An image without a sprite must be solid up to its very edge. The assertion stops at the
    // first wrong pixel instead of reporting up to 24000.
    for (int y = red.lo.y; y < red.hi.y; ++y)
        for (int x = red.lo.x; x < red.hi.x; ++x) ASSERT_EQ(px.at(x, y), glm::ivec4(255, 0, 0, 255)) << x << "," << y;
    int text_pixels = 0, bright = 0, stray = 0;
    for (int y = 0; y < px.size.y; ++y)
        for (int x = 0; x < px.size.x; ++x) {
            // The red rect has been checked in full above, so what is left is either text or
            // stray.
            if (red.holds(x, y) || background(px.at(x, y))) continue;
            if (title.holds(x, y)) {
                ++text_pixels;
                bright += px.at(x, y).r > 200;
            } else {
                ++stray;
            }
        }
    EXPECT_GT(text_pixels, 300);  // eight letters at 40 px
    // Bright pixels show that the letters have a solid core and are not just faint edges.
    EXPECT_GT(bright, 100);
    EXPECT_EQ(stray, 0);
}

TEST_F(UiRendererTest, CanvasGroupAlphaBlendsHalfWay) {
    image(root(), "White", {0, 0}, {100, 100}, glm::vec4(1.0f)).game_object().add_component<CanvasGroup>().set_alpha(0.5f);
    const GlContext::Pixels px = draw();
    const glm::ivec4 p = px.at(50, 50);
    // White at alpha 0.5 over black gives 127.5, and the tolerance covers rounding.
    EXPECT_NEAR(p.r, 128, 3);
    EXPECT_NEAR(p.g, 128, 3);
    EXPECT_NEAR(p.b, 128, 3);
    EXPECT_TRUE(background(px.at(150, 50)));
}

TEST_F(UiRendererTest, AHiddenObjectDrawsNothing) {
    image(root(), "Hidden", {0, 0}, {400, 400}, glm::vec4(1.0f)).game_object().set_active(false);
    text(root(), "Off", {0, 0}, {400, 400}, "Woof", 40).set_enabled(false);
    const GlContext::Pixels px = draw();
    EXPECT_EQ(renderer.draw_calls(), 0);
    // An empty region holds nothing, so every drawn pixel would count as outside.
    EXPECT_EQ(drawn(px, {}).second, 0);
}

TEST_F(UiRendererTest, AHalfHorizontalFillCoversTheLeftHalfOfItsRect) {
    Image& bar = image(root(), "Bar", {200, 200}, {400, 100}, {0, 1, 0, 1});
    bar.image_type = ImageType::Filled;
    bar.fill_method = FillMethod::Horizontal;
    bar.set_fill_amount(0.5f);
    const GlContext::Pixels px = draw();
    const auto [in, out] = drawn(px, {{200, 200}, {400, 300}});
    // Half of the 400 pixel width times the full height of 100, exact to the pixel.
    EXPECT_EQ(in, 200 * 100);
    EXPECT_EQ(out, 0);
}

TEST_F(UiRendererTest, TwoScreenSizesScaleTheSameLayout) {
    // Anchored to the centre of the screen, 200x100 reference units.
    GameObject& o = root().create_child("Centre");
    RectTransform& r = o.add_component<RectTransform>();
    r.size_delta = {200, 100};
    o.add_component<Image>().color = {0, 0, 1, 1};
    text(root(), "Label", {440, 500}, {400, 100}, "Woof", 40, {1, 1, 0, 1});

    const GlContext::Pixels small = draw({640, 360});
    const Region box_small = drawn_bounds(small, {0, 0, 255, 255}, 0);
    // The tolerance takes in nearly solid yellow and leaves out the letters' dimmer edges, which
    // blend into the black.
    const Region text_small = drawn_bounds(small, {255, 255, 0, 255}, 60);
    const GlContext::Pixels big = draw({1280, 720});
    const Region box_big = drawn_bounds(big, {0, 0, 255, 255}, 0);
    const Region text_big = drawn_bounds(big, {255, 255, 0, 255}, 60);

    // At 640x360 the scale is 0.5, so the box is 100x50 around the centre (320, 180): x from 270
    // to 370 and y from 155 to 205.
    EXPECT_EQ(box_small.lo, glm::ivec2(270, 155));
    EXPECT_EQ(box_small.hi, glm::ivec2(370, 205));
    EXPECT_EQ(box_big.lo, box_small.lo * 2);
    EXPECT_EQ(box_big.hi, box_small.hi * 2);
    const glm::vec2 ts(text_small.hi - text_small.lo), tb(text_big.hi - text_big.lo);
    // Makes sure the small label was found at all before its width is used as a divisor.
    ASSERT_GT(ts.x, 10.0f);
    EXPECT_NEAR(tb.x / ts.x, 2.0f, 0.2f);
    EXPECT_NEAR(tb.y / ts.y, 2.0f, 0.25f);
}

TEST_F(UiRendererTest, RoundedAndIconSpritesStayInsideTheirRects) {
    image(root(), "Button", {100, 100}, {260, 80}, glm::vec4(1.0f), "button");
    image(root(), "Jump", {500, 100}, {120, 120}, glm::vec4(1.0f), "button_jump");
    image(root(), "Lock", {700, 100}, {80, 80}, glm::vec4(1.0f), "lock");
    const GlContext::Pixels px = draw();
    // Three different sprites, rounded boxes and icons alike, still share a single draw call.
    EXPECT_EQ(renderer.draw_calls(), 1);
    const Region button{{100, 100}, {360, 180}}, jump{{500, 100}, {620, 220}}, lock{{700, 100}, {780, 180}};
    int stray = 0;
    for (int y = 0; y < px.size.y; ++y)
        for (int x = 0; x < px.size.x; ++x)
            if (!background(px.at(x, y)) && !button.holds(x, y) && !jump.holds(x, y) && !lock.holds(x, y)) ++stray;
    EXPECT_EQ(stray, 0);
    EXPECT_TRUE(background(px.at(100, 100)));             // the rounded corner is cut
    EXPECT_GT(px.at(230, 140).r, 200);                    // a light face
    // One pixel in from the left edge at half height, compared with a point well inside the
    // button.
    EXPECT_LT(px.at(101, 140).r, px.at(230, 140).r);      // with a darker rim
    EXPECT_TRUE(background(px.at(501, 101)));             // a round button
    EXPECT_LT(px.at(560, 160).r, 150);                    // the dark arrow in its middle
    EXPECT_GT(px.at(515, 160).r, 150);                    // on the light face
    EXPECT_EQ(drawn(px, lock).first > 800, true);         // the padlock shows
}

}  // namespace
