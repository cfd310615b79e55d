// Images (fill amount, native size), canvas groups combining, and texts through reflection.
#include <limits>

#include "engine/core/type_info.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace bt;
using bt::test::logged;
using bt::test::UiFixture;

namespace {

using ImageTest = UiFixture;

TEST_F(ImageTest, FillAmountClampsAndRefusesNaN) {
    Image& bar = box(canvas.game_object(), "Health", {0, 0}, {200, 20}).game_object().add_component<Image>();
    const struct {
        // Infinity is clamped like any other large value; only NaN, which has no place in the
        // range, is refused.
        float in, out;
    } cases[] = {{0.4f, 0.4f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {std::numeric_limits<float>::infinity(), 1.0f},
                 {0.0f, 0.0f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        bar.set_fill_amount(c.in);
        EXPECT_FLOAT_EQ(bar.fill_amount(), c.out) << c.in;
    }
    // The loop leaves the bar at 1, so 0.3 is set first: the kept value then cannot be mistaken
    // for a clamp to either end.
    bar.set_fill_amount(0.3f);
    bar.set_fill_amount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(bar.fill_amount(), 0.3f);
    EXPECT_TRUE(logged("UI: image Health refused fill amount NaN; keeps 0.3"));
    // Scripts write it through reflection, clamped the same way.
    std::string error;
    // The write succeeds and error stays unused, because an out-of-range value is clamped to 1 and
    // not rejected.
    ASSERT_TRUE(Image::static_type().find_field("fill_amount")->write(&bar, Value(5.0), error)) << error;
    EXPECT_FLOAT_EQ(bar.fill_amount(), 1.0f);
}

TEST_F(ImageTest, NativeSizeFromTheRegistryThenTheStoredSize) {
    ui.set_sprite_size("bone", {64, 32});
    RectTransform& r = box(canvas.game_object(), "Icon", {0, 0}, {10, 10});
    Image& icon = r.game_object().add_component<Image>();
    icon.sprite = "bone";
    // The stored size serves only when the registry has no entry for the sprite, as with "strip"
    // below.
    icon.sprite_size = {5, 5};  // the registry wins
    icon.set_native_size();
    EXPECT_EQ(r.rect().size, glm::vec2(64, 32));

    // Stretched anchors: the rect, not size_delta, takes the sprite's size.
    RectTransform& wide = element(canvas.game_object(), "Wide", {0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {0, 10});
    Image& strip = wide.game_object().add_component<Image>();
    strip.sprite = "strip";
    strip.sprite_size = {300, 16};
    strip.set_native_size();
    EXPECT_EQ(wide.rect().size, glm::vec2(300, 16));
    // A stretched width is the anchor span plus size_delta.x. With a parent 1280 wide, reaching
    // 300 takes 300 - 1280 = -980, while the unstretched height is simply 16.
    EXPECT_EQ(wide.size_delta, glm::vec2(300 - 1280, 16));

    Image& unknown = box(canvas.game_object(), "Mystery", {0, 0}, {10, 10}).game_object().add_component<Image>();
    unknown.sprite = "ghost";
    // Neither source knows "ghost", so the call leaves the 10 by 10 size alone and logs the
    // reason.
    unknown.set_native_size();
    EXPECT_EQ(unknown.game_object().get_component<RectTransform>()->size_delta, glm::vec2(10, 10));
    EXPECT_TRUE(logged("UI: image Mystery cannot take its native size: the size of sprite \"ghost\" is unknown"));
}

using CanvasGroupTest = UiFixture;

// Enabled groups on the object and its ancestors multiply together. The icon gets 0.5 * 0.5 =
// 0.25, while Screen, which has only its own group, gets 0.5.
TEST_F(CanvasGroupTest, AlphaMultipliesDownTheHierarchy) {
    GameObject& screen = box(canvas.game_object(), "Screen", {0, 0}, {400, 400}).game_object();
    GameObject& panel = box(screen, "Panel", {0, 0}, {200, 200}).game_object();
    Image& icon = box(panel, "Icon", {0, 0}, {50, 50}).game_object().add_component<Image>();
    icon.color.a = 0.8f;
    CanvasGroup& outer = screen.add_component<CanvasGroup>();
    CanvasGroup& inner = panel.add_component<CanvasGroup>();
    outer.set_alpha(0.5f);
    inner.set_alpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::effective_alpha(icon.game_object()), 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::effective_alpha(screen), 0.5f);
    // The image's own version also includes its colour's alpha: 0.8 * 0.25 = 0.2.
    EXPECT_FLOAT_EQ(icon.effective_alpha(), 0.2f);
    // A disabled group counts as 1, so only the outer 0.5 remains.
    inner.set_enabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::effective_alpha(icon.game_object()), 0.5f);
    inner.set_enabled(true);

    // Alpha is clamped to 0..1 when set, so 3 is stored as 1 and -1 as 0, which makes the whole
    // product 0.
    inner.set_alpha(3);
    EXPECT_FLOAT_EQ(inner.alpha(), 1.0f);
    inner.set_alpha(-1);
    EXPECT_FLOAT_EQ(CanvasGroup::effective_alpha(icon.game_object()), 0.0f);
    inner.set_alpha(std::numeric_limits<float>::quiet_NaN());
    // NaN is refused and the 0 left by the previous call stays.
    EXPECT_FLOAT_EQ(inner.alpha(), 0.0f);
    EXPECT_TRUE(logged("UI: canvas group Panel refused alpha NaN"));

    // Interactable: any one locked group above locks everything below it.
    EXPECT_TRUE(CanvasGroup::effective_interactable(icon.game_object()));
    outer.interactable = false;
    EXPECT_FALSE(CanvasGroup::effective_interactable(icon.game_object()));
    // The inner group is still interactable, so the search has to go on past it to find the one
    // that locks.
    EXPECT_EQ(CanvasGroup::locking_group(icon.game_object()), &outer);
    // Locks apply downwards only: the canvas is the parent of the locked Screen and stays
    // interactable.
    EXPECT_TRUE(CanvasGroup::effective_interactable(canvas.game_object()));
}

TEST_F(ImageTest, ColourAndTextFieldsAreReachableByReflection) {
    Text& label = box(canvas.game_object(), "Coins", {0, 0}, {100, 30}).game_object().add_component<Text>();
    const TypeInfo& type = Text::static_type();
    std::string error;
    ASSERT_TRUE(type.find_field("text")->write(&label, Value("1500"), error)) << error;
    // Reflection splits the colour in two: "color" takes three components and "alpha" sets the
    // fourth, so the two writes together give (1, 0.5, 0, 0.5).
    ASSERT_TRUE(type.find_field("color")->write(&label, Value(glm::vec3(1, 0.5f, 0)), error)) << error;
    ASSERT_TRUE(type.find_field("alpha")->write(&label, Value(0.5), error)) << error;
    // An enum field is written as its integer value, hence the cast to int64_t.
    ASSERT_TRUE(type.find_field("alignment")->write(&label, Value(static_cast<int64_t>(TextAlignment::MiddleCenter)), error));
    EXPECT_EQ(label.text, "1500");
    EXPECT_EQ(label.color, glm::vec4(1, 0.5f, 0, 0.5f));
    EXPECT_EQ(label.alignment, TextAlignment::MiddleCenter);
}

}  // namespace
