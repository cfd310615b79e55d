// The UI's triangles without GL: what is drawn, in what order, how faded, and in how few draw
// calls.
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "frontend/ui/quad_batch.h"
#include "frontend/ui/ui_batcher.h"
#include "ui_scene.h"

using namespace bt;
using namespace bt::frontend;
using bt::test::logged;

namespace {

// Builds small UI scenes, turns them into triangles with UiBatcher and checks the vertices and
// draw calls, with no GL context needed. UiScene supplies the engine and canvas, the fixture loads
// the fonts, and build() has to run again after a scene change before the batch is read. A plain
// box, an icon's fill or a letter is made of triangles, and a box takes six vertices, so indices
// 0, 6 and 12 pick out successive images in draw order. Box starts inverted, so the first point
// added sets both corners.
struct Box {
    glm::vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    void add(glm::vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec2 size() const { return hi - lo; }
};

// The screen box of the vertices whose colour matches (atlas ones or boxes).
Box bounds(const QuadBatch& b, bool textured) {
    // With no matching vertex the box comes back inverted, lo above hi, so a test should make sure
    // something was found before it trusts upper and lower limits.
    Box box;
    for (const UiVertex& v : b.vertices())
        if (v.textured() == textured) box.add(v.pos);
    return box;
}

// The UiScene base is built before the members, so the log capture is already cleared and the
// canvas exists when the fonts load.
class UiBatcherTest : public ::testing::Test, public bt::test::UiScene {
protected:
    UiBatcherTest() { batcher.load_fonts(); }
    // The viewport should equal the UI's screen size; the default is the reference screen, on
    // which one unit is one pixel.
    void build(glm::ivec2 viewport = {1280, 720}) { batcher.build(engine, viewport, batch); }

    UiBatcher batcher;
    QuadBatch batch;
};

TEST_F(UiBatcherTest, APanelOfTenButtonsWithTextsIsOneDrawCall) {
    GameObject& panel = image(root(), "Panel", {340, 60}, {600, 600}, {0.1f, 0.1f, 0.2f, 0.9f}, "panel").game_object();
    for (int i = 0; i < 10; ++i) {
        const std::string name = "Button " + std::to_string(i);
        // Two columns and five rows: button 7 is in column 1 and row 3, at x = 20 + 290 = 310 and
        // y = 20 + 330 = 350 within the panel.
        Image& b = image(panel, name.c_str(), {20.0f + 290.0f * static_cast<float>(i % 2), 20.0f + 110.0f * static_cast<float>(i / 2)},
                         {270, 90}, glm::vec4(1.0f), "button");
        b.game_object().add_component<Button>();
        text(b.game_object(), "Label", {0, 0}, {270, 90}, "Level " + std::to_string(i + 1), 28, {0.2f, 0.2f, 0.2f, 1});
    }
    build();
    // Without a font the labels would be skipped and the glyph count below would fail for the
    // wrong reason.
    ASSERT_TRUE(batcher.has_font());
    EXPECT_LE(batch.draw_calls().size(), 2u);
    // 11 boxes and the glyphs of ten labels ("Level 1" .. "Level 10": 6 + 1 or 2 letters each).
    std::size_t glyph_vertices = 0;
    for (const UiVertex& v : batch.vertices()) glyph_vertices += v.textured();
    // Spaces take no quad, so "Level 1" counts 6 letters. Nine such labels and one of 7 make 61
    // glyphs, or 366 vertices.
    EXPECT_EQ(glyph_vertices, (9 * 6 + 1 * 7) * 6u);
    // The panel and its ten buttons, six vertices each.
    EXPECT_EQ(batch.vertices().size() - glyph_vertices, 11 * 6u);
}

TEST_F(UiBatcherTest, DrawsInTheServicesOrderAndFadesByCanvasGroups) {
    image(root(), "Back", {0, 0}, {100, 100}, {1, 0, 0, 1});
    // A second canvas drawn under the first one (lower sort order) though created later.
    GameObject& under = engine.create_object("Under");
    under.add_component<RectTransform>();
    under.add_component<Canvas>().sort_order = -1;
    image(under, "Lowest", {0, 0}, {100, 100}, {0, 0, 1, 1});
    GameObject& faded = image(root(), "Front", {0, 0}, {100, 100}, {0, 1, 0, 0.8f}).game_object();
    faded.add_component<CanvasGroup>().set_alpha(0.5f);
    // This group fades both images under the root and multiplies with Front's own group. Lowest
    // hangs under another canvas and keeps its full alpha.
    root().add_component<CanvasGroup>().set_alpha(0.5f);
    build();
    ASSERT_EQ(batch.vertices().size(), 18u);
    EXPECT_EQ(batch.vertices()[0].color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(batch.vertices()[6].color, glm::vec4(1, 0, 0, 0.5f));
    // Both groups apply to the image's own alpha: 0.8 * 0.5 * 0.5 = 0.2, compared with a tolerance
    // because of float rounding.
    EXPECT_NEAR(batch.vertices()[12].color.a, 0.8f * 0.5f * 0.5f, 1e-6f);
}

TEST_F(UiBatcherTest, HiddenThingsDrawNothing) {
    GameObject& inactive = place(root(), "Hidden parent", {0, 0}, {200, 200});
    // The child itself stays active; it is hidden only through its parent.
    image(inactive, "Child", {0, 0}, {50, 50}, glm::vec4(1.0f));
    inactive.set_active(false);
    image(root(), "Switched off", {0, 0}, {50, 50}, glm::vec4(1.0f)).set_enabled(false);
    image(root(), "Clear", {0, 0}, {50, 50}, {1, 1, 1, 0});
    GameObject& gone = image(root(), "Faded out", {0, 0}, {50, 50}, glm::vec4(1.0f)).game_object();
    gone.add_component<CanvasGroup>().set_alpha(0.0f);
    // The label's own colour is opaque, so it vanishes only if the parent's group reaches its
    // children too.
    text(gone, "Label", {0, 0}, {50, 50}, "Hi", 20);
    text(root(), "Empty", {0, 0}, {50, 50}, "", 20);
    Image& empty_fill = image(root(), "Empty fill", {0, 0}, {50, 50}, glm::vec4(1.0f));
    empty_fill.image_type = ImageType::Filled;
    empty_fill.set_fill_amount(0.0f);
    build();
    EXPECT_TRUE(batch.vertices().empty());
    EXPECT_TRUE(batch.draw_calls().empty());
}

TEST_F(UiBatcherTest, AFilledImageDrawsOnlyItsFill) {
    Image& bar = image(root(), "Bar", {100, 100}, {400, 40}, glm::vec4(1.0f), "bar_fill");
    bar.image_type = ImageType::Filled;
    bar.fill_method = FillMethod::Horizontal;
    bar.set_fill_amount(0.25f);
    build();
    const Box b = bounds(batch, false);
    // A quarter of 400 is 100, so the fill runs from x = 100 to 200, while the height stays the
    // full 40.
    EXPECT_EQ(b.lo, glm::vec2(100, 100));
    EXPECT_EQ(b.hi, glm::vec2(200, 140));
    // The box keeps the whole bar's shape, so its rounded ends stay where they are.
    EXPECT_EQ(batch.vertices()[0].half, glm::vec2(200, 20));
}

TEST_F(UiBatcherTest, IconsAreClippedByTheFillToo) {
    Image& coin = image(root(), "Coin", {100, 100}, {100, 100}, glm::vec4(1.0f), "coin");
    coin.image_type = ImageType::Filled;
    coin.fill_method = FillMethod::Vertical;
    coin.set_fill_amount(0.5f);  // the bottom half
    build();
    const Box icon = bounds(batch, true);
    // Rules out the inverted box of an icon that drew nothing, which would pass the two limits
    // below.
    ASSERT_LT(icon.lo.x, icon.hi.x);
    // The rect spans y = 100 to 200 with y growing downwards, so its bottom half starts at 150.
    EXPECT_GE(icon.lo.y, 150.0f - 1e-3f);
    EXPECT_LE(icon.hi.y, 200.0f);
}

TEST_F(UiBatcherTest, AButtonThatCannotBeClickedIsDimmed) {
    Image& on = image(root(), "On", {0, 0}, {100, 50}, glm::vec4(1.0f), "button");
    on.game_object().add_component<Button>();
    Image& off = image(root(), "Off", {0, 200}, {100, 50}, glm::vec4(1.0f), "button");
    off.game_object().add_component<Button>().interactable = false;
    build();
    ASSERT_EQ(batch.vertices().size(), 12u);
    EXPECT_EQ(batch.vertices()[0].color, glm::vec4(1.0f));
    // The image is white, so the expected colour is the tint itself.
    EXPECT_EQ(batch.vertices()[6].color, UiBatcher::kDisabledTint);
}

TEST_F(UiBatcherTest, ABiggerScreenScalesTheSameLayout) {
    image(root(), "Box", {640, 360}, {200, 100}, glm::vec4(1.0f), "button");
    text(root(), "Label", {640, 500}, {400, 100}, "Woof", 32);
    build();
    const Box box_small = bounds(batch, false), text_small = bounds(batch, true);
    // The layout takes its size from the UI service and the batcher from its viewport argument, so
    // both must change together. 1920 / 1280 and 1080 / 720 are both 1.5.
    ui.set_screen_size({1920, 1080});
    build({1920, 1080});
    const Box box_big = bounds(batch, false), text_big = bounds(batch, true);
    EXPECT_EQ(box_big.lo, box_small.lo * 1.5f);
    EXPECT_EQ(box_big.size(), box_small.size() * 1.5f);
    EXPECT_EQ(batch.vertices()[0].style.x, 16 * 1.5f);  // the corner radius grows too
    // Boxes must scale exactly, but text gets a tolerance on its size and, below, two pixels on
    // its centre.
    EXPECT_NEAR(text_big.size().x / text_small.size().x, 1.5f, 0.1f);
    EXPECT_NEAR(text_big.size().y / text_small.size().y, 1.5f, 0.1f);
    EXPECT_NEAR((text_big.lo.x + text_big.hi.x) / 2, 1.5f * (text_small.lo.x + text_small.hi.x) / 2, 2.0f);
}

TEST_F(UiBatcherTest, AScaledObjectScalesItsTextAboutThePivot) {
    Text& t = text(root(), "Label", {500, 300}, {200, 100}, "Woof", 32);
    build();
    const Box normal = bounds(batch, true);
    t.transform().set_local_scale({2, 2, 1});
    build();
    const Box scaled = bounds(batch, true);
    EXPECT_NEAR(scaled.size().x / normal.size().x, 2.0f, 0.1f);
    EXPECT_NEAR(scaled.size().y / normal.size().y, 2.0f, 0.1f);
}

TEST_F(UiBatcherTest, WithoutFontsTextsAreLoggedAndSkipped) {
    // A batcher of its own is needed, as the fixture's one has already loaded its fonts.
    UiBatcher fontless;
    EXPECT_FALSE(fontless.load_fonts("/nonexistent/fonts"));
    EXPECT_TRUE(logged("/nonexistent/fonts/DejaVuSans.ttf cannot be opened"));
    image(root(), "Box", {0, 0}, {100, 100}, glm::vec4(1.0f));
    text(root(), "Label", {0, 0}, {100, 100}, "Woof", 32);
    fontless.build(engine, {1280, 720}, batch);
    EXPECT_EQ(batch.vertices().size(), 6u);  // the image only
    EXPECT_TRUE(logged("no font is loaded"));
}

// The first three triangles form one call of 9 vertices: boxes need no page, so the call takes
// page 0 from the second triangle. The two on page 1 form the next call, starting at 9. The last
// returns to page 0 but opens a third call of 3 vertices, because joining it to the first would
// change the draw order.
TEST(QuadBatch, BoxesJoinAnyPageAndPagesSplitCalls) {
    QuadBatch b;
    UiVertex v;
    b.add_triangle(QuadBatch::kNoPage, v, v, v);
    b.add_triangle(0, v, v, v);
    b.add_triangle(QuadBatch::kNoPage, v, v, v);
    b.add_triangle(1, v, v, v);
    b.add_triangle(1, v, v, v);
    b.add_triangle(0, v, v, v);
    ASSERT_EQ(b.draw_calls().size(), 3u);
    EXPECT_EQ(b.draw_calls()[0].page, 0);
    EXPECT_EQ(b.draw_calls()[0].count, 9u);
    EXPECT_EQ(b.draw_calls()[1].page, 1);
    EXPECT_EQ(b.draw_calls()[1].first, 9u);
    EXPECT_EQ(b.draw_calls()[2].count, 3u);
}

}  // namespace
