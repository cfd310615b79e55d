// Canvas scaling and RectTransform layout: rects through the parent chain to screen pixels.
#include <cmath>
#include <ostream>

#include "engine/ui/button.h"
#include "engine/ui/image.h"

#include "engine/core/type_info.h"
#include "ui_fixture.h"

using namespace bt;
using bt::test::UiFixture;

namespace {

void expect_rect(const UiRect& got, glm::vec2 min, glm::vec2 size) {
    EXPECT_NEAR(got.min.x, min.x, 1e-3f);
    EXPECT_NEAR(got.min.y, min.y, 1e-3f);
    EXPECT_NEAR(got.size.x, size.x, 1e-3f);
    EXPECT_NEAR(got.size.y, size.y, 1e-3f);
}

struct ScreenCase {
    const char* name;
    glm::vec2 screen;
    float scale;    // expected canvas scale factor (match 0.5)
};

// 1080x1920 portrait: log2(1080/1280) + log2(1920/720) averages to log2(1.5).
const ScreenCase screens[] = {
    {"desktop", {1280, 720}, 1.0f},
    {"full_hd", {1920, 1080}, 1.5f},
    {"portrait", {1080, 1920}, 1.5f},
};

struct LayoutCase {
    const char* name;
    glm::vec2 anchor_min, anchor_max, pivot, position, size_delta;
    // Expected screen rect (top-left corner, size) for each entry of `screens`.
    glm::vec2 min[3], size[3];
};

const LayoutCase layouts[] = {
    {"bottom_left_corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
     {{10, 650}, {15, 975}, {15, 1815}}, {{100, 50}, {150, 75}, {150, 75}}},
    {"top_right_corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100},
     {{1070, 10}, {1605, 15}, {765, 15}}, {{200, 100}, {300, 150}, {300, 150}}},
    {"stretched_with_margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20},
     {{20, 10}, {30, 15}, {30, 15}}, {{1240, 700}, {1860, 1050}, {1020, 1890}}},
    {"centre_top_left_pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 40},
     {{640, 360}, {960, 540}, {540, 960}}, {{100, 40}, {150, 60}, {150, 60}}},
    {"bottom_stretch_bar_lifted", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 60},
     {{0, 630}, {0, 945}, {0, 1785}}, {{1280, 60}, {1920, 90}, {1080, 90}}},
};

struct Param {
    LayoutCase layout;
    int screen;
};

std::ostream& operator<<(std::ostream& os, const Param& p) { return os << p.layout.name << "@" << screens[p.screen].name; }

class Layout : public UiFixture, public ::testing::WithParamInterface<Param> {};

TEST_P(Layout, ScreenRect) {
    const Param& p = GetParam();
    const ScreenCase& s = screens[p.screen];
    ui.set_screen_size(s.screen);
    EXPECT_FLOAT_EQ(canvas.scale_factor(), s.scale);
    const LayoutCase& l = p.layout;
    RectTransform& r = element(canvas.game_object(), "Box", l.anchor_min, l.anchor_max, l.pivot, l.position, l.size_delta);
    expect_rect(r.screen_rect(), l.min[p.screen], l.size[p.screen]);
    // The layout rect is in reference units: the screen rect divided by the scale.
    EXPECT_NEAR(r.rect().size.x * s.scale, l.size[p.screen].x, 1e-3f);
    EXPECT_NEAR(r.rect().size.y * s.scale, l.size[p.screen].y, 1e-3f);
}

std::vector<Param> all_params() {
    std::vector<Param> out;
    for (const LayoutCase& l : layouts)
        for (int s = 0; s < 3; ++s) out.push_back({l, s});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Anchors, Layout, ::testing::ValuesIn(all_params()),
                         [](const auto& info) { return std::string(info.param.layout.name) + "_" + screens[info.param.screen].name; });

using CanvasScale = UiFixture;

TEST_F(CanvasScale, MatchPicksWidthHeightOrBetween) {
    ui.set_screen_size({2560, 720});  // twice as wide as the reference, as tall
    canvas.match_width_or_height = 0;
    EXPECT_FLOAT_EQ(canvas.scale_factor(), 2.0f);
    EXPECT_FLOAT_EQ(canvas.size().x, 1280.0f);
    canvas.match_width_or_height = 1;
    EXPECT_FLOAT_EQ(canvas.scale_factor(), 1.0f);
    canvas.match_width_or_height = 0.5f;
    EXPECT_FLOAT_EQ(canvas.scale_factor(), std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(canvas.screen_size().x, 2560.0f);
}

TEST_F(CanvasScale, BadScreenSizeIsRefusedAndBadReferenceFallsBack) {
    ui.set_screen_size({0, 720});
    EXPECT_EQ(ui.screen_size(), glm::vec2(1280, 720));
    EXPECT_TRUE(bt::test::logged("screen size 0x720 refused"));
    ui.set_screen_size({1920, 1080});
    canvas.reference_resolution = {0, 0};
    EXPECT_FLOAT_EQ(canvas.scale_factor(), 1.5f);
    EXPECT_TRUE(bt::test::logged("canvas Canvas has reference resolution 0x0"));
}

using ParentChain = UiFixture;

TEST_F(ParentChain, ChildIsLaidOutInsideItsParentRect) {
    ui.set_screen_size({1920, 1080});
    // A 400x200 panel whose bottom-left corner sits at (100, 100) reference units.
    RectTransform& panel = element(canvas.game_object(), "Panel", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});
    // Stretched over the panel's right half, inset by 10 on each side.
    RectTransform& half = element(panel.game_object(), "Half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    expect_rect(half.rect(), {210, 10}, {180, 180});
    // Reference (310..490, 110..290), y up, at scale 1.5 on a 1080-pixel-high screen.
    expect_rect(half.screen_rect(), {465, 1080 - 435}, {270, 270});
}

TEST_F(ParentChain, ParentScaleScalesChildrenAboutItsPivot) {
    RectTransform& panel = box(canvas.game_object(), "Panel", {0, 0}, {200, 100});  // centred: 540..740, 310..410
    RectTransform& corner = element(panel.game_object(), "Corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20});
    panel.transform().set_local_scale({2, 2, 1});
    // The panel doubles about the screen centre (640, 360): 440..840 by 260..460 (y up).
    expect_rect(panel.screen_rect(), {440, 720 - 460}, {400, 200});
    // Its top-right 20x20 corner doubles with it and stays in the top-right corner.
    expect_rect(corner.screen_rect(), {800, 720 - 460}, {40, 40});
    // Layout rects ignore the scale.
    expect_rect(corner.rect(), {180, 80}, {20, 20});
}

TEST_F(ParentChain, CanvasRectIsTheScreenBrokenChainsAreReported) {
    ui.set_screen_size({1920, 1080});
    RectTransform& own = canvas.game_object().add_component<RectTransform>();
    expect_rect(own.rect(), {0, 0}, {1280, 720});
    expect_rect(own.screen_rect(), {0, 0}, {1920, 1080});

    // A plain object in between is skipped, once reported.
    GameObject& plain = canvas.game_object().create_child("Plain");
    RectTransform& inner = element(plain, "Inner", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    expect_rect(inner.screen_rect(), {0, 1065}, {15, 15});
    EXPECT_TRUE(bt::test::logged("UI: Inner has Plain above it with neither a RectTransform nor a Canvas"));

    // Without any canvas the element lies on the bare screen at scale 1.
    RectTransform& loose = engine.create_object("Loose").add_component<RectTransform>();
    loose.size_delta = {100, 100};
    expect_rect(loose.screen_rect(), {910, 490}, {100, 100});
    EXPECT_TRUE(bt::test::logged("UI: Loose is not under a canvas"));
}

TEST_F(ParentChain, FieldsAreReachableByReflection) {
    RectTransform& r = box(canvas.game_object(), "Box", {0, 0}, {100, 100});
    r.anchored_position3.z = 7;
    const TypeInfo& type = RectTransform::static_type();
    std::string error;
    ASSERT_TRUE(type.find_field("anchored_position")->write(&r, Value(glm::vec3(30, 40, 99)), error)) << error;
    EXPECT_EQ(r.anchored_position3, glm::vec3(30, 40, 7));  // z kept
    ASSERT_TRUE(type.find_field("anchor_max")->write(&r, Value(glm::vec3(1, 1, 0)), error)) << error;
    EXPECT_EQ(r.anchor_max, glm::vec2(1, 1));
    EXPECT_EQ(type.find_field("size_delta")->read(&r).as<glm::vec3>(), glm::vec3(100, 100, 0));
    EXPECT_FLOAT_EQ(static_cast<float>(Canvas::static_type().find_field("scale_factor")->read(&canvas).as<double>()), 1.0f);
}

}  // namespace

// A banner along the top takes a band of the screen: the canvases are laid out below it, so a
// button at the top-left corner moves down with it and is still where a click finds it.
TEST_F(ParentChain, TheTopInsetLaysTheCanvasesOutBelowIt) {
    RectTransform& back = element(canvas.game_object(), "Back", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {160, 60});
    back.game_object().add_component<Image>();
    Button& button = back.game_object().add_component<Button>();
    expect_rect(back.screen_rect(), {20, 20}, {160, 60});

    ui.set_top_inset(80);
    const float s = canvas.scale_factor();  // the canvas now scales to 1280x640
    EXPECT_LT(s, 1.0f);
    expect_rect(back.screen_rect(), {20 * s, 80 + 20 * s}, {160 * s, 60 * s});
    EXPECT_EQ(ui.hit_test(back.screen_rect().center()), &button);
    EXPECT_EQ(ui.hit_test({40, 30}), nullptr) << "the band itself is the banner's";
    RectTransform& own = canvas.game_object().add_component<RectTransform>();
    expect_rect(own.screen_rect(), {0, 80}, {1280, 640});

    // Held to half the screen; a bad value clears it.
    ui.set_top_inset(1000);
    EXPECT_FLOAT_EQ(ui.top_inset(), 360);
    ui.set_top_inset(std::nanf(""));
    EXPECT_FLOAT_EQ(ui.top_inset(), 0);
}

// A phone's notch, rounded corners and home indicator: the canvases keep inside the safe
// insets, a corner button sits at the inset corner, a wider top band (a banner) wins over the
// top inset, and the canvas scale never drops below the floor a small dense screen sets.
TEST_F(ParentChain, SafeInsetsAndTheUnitFloorShapeTheCanvas) {
    RectTransform& back = element(canvas.game_object(), "Back", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {160, 60});
    RectTransform& next = element(canvas.game_object(), "Next", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {160, 60});
    RectTransform& own = canvas.game_object().add_component<RectTransform>();

    ui.set_safe_insets({100, 0, 60, 40});
    const float s = canvas.scale_factor();  // 1120x680 of the 1280x720 screen
    EXPECT_FLOAT_EQ(s, std::exp2(0.5f * (std::log2(1120.0f / 1280) + std::log2(680.0f / 720))));
    expect_rect(own.screen_rect(), {100, 0}, {1120, 680});
    expect_rect(back.screen_rect(), {100 + 20 * s, 20 * s}, {160 * s, 60 * s});
    expect_rect(next.screen_rect(), {1220 - 180 * s, 680 - 80 * s}, {160 * s, 60 * s});

    ui.set_top_inset(50);
    ui.set_safe_insets({100, 30, 60, 40});
    expect_rect(own.screen_rect(), {100, 50}, {1120, 630});

    // Each side held to half the screen; NaN is none.
    ui.set_top_inset(0);
    ui.set_safe_insets({std::nanf(""), -5, 2000, 10});
    EXPECT_EQ(ui.safe_insets(), (UiService::Insets{0, 0, 640, 10}));
    expect_rect(own.screen_rect(), {0, 0}, {640, 710});

    ui.set_safe_insets({});
    EXPECT_FLOAT_EQ(canvas.scale_factor(), 1.0f);
    ui.set_min_unit_pixels(1.5f);
    EXPECT_FLOAT_EQ(canvas.scale_factor(), 1.5f);
    expect_rect(back.screen_rect(), {30, 30}, {240, 90});
    ui.set_min_unit_pixels(0.5f);  // a floor below the scale changes nothing
    EXPECT_FLOAT_EQ(canvas.scale_factor(), 1.0f);
    ui.set_min_unit_pixels(std::nanf(""));
    EXPECT_FLOAT_EQ(ui.min_unit_pixels(), 0.0f);
}
