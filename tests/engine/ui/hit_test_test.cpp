// Hit testing: which button a screen point reaches, through draw order, blocking images,
// hidden and locked buttons and canvas groups.
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "ui_fixture.h"

using namespace bt;
using bt::test::UiFixture;

namespace {

// The centre of the 1280x720 screen is (640, 360); boxes are laid out around it.
constexpr glm::vec2 centre{640, 360};

class HitTest : public UiFixture {
protected:
    Button& button(GameObject& parent, const char* name, glm::vec2 position = {0, 0}, glm::vec2 size = {200, 100}) {
        RectTransform& r = box(parent, name, position, size);
        return r.game_object().add_component<Button>();
    }
    Image& image(GameObject& parent, const char* name, glm::vec2 position = {0, 0}, glm::vec2 size = {200, 100}) {
        return box(parent, name, position, size).game_object().add_component<Image>();
    }
    GameObject& root() { return canvas.game_object(); }
};

TEST_F(HitTest, LaterInHierarchyIsOnTopAndMissesHitNothing) {
    Button& first = button(root(), "First");
    Button& second = button(root(), "Second");
    Button& aside = button(root(), "Aside", {400, 0});
    EXPECT_EQ(ui.hit_test(centre), &second);
    EXPECT_EQ(ui.hit_test(centre + glm::vec2(400, 0)), &aside);
    EXPECT_EQ(ui.hit_test({5, 5}), nullptr);
    // A child is drawn after its parent, so a nested button beats the one it sits in, even when
    // the parent comes later than an earlier sibling's subtree.
    Button& nested = button(first.game_object(), "Nested", {0, 0}, {50, 50});
    EXPECT_EQ(ui.hit_test(centre), &second);
    second.game_object().set_active(false);
    EXPECT_EQ(ui.hit_test(centre), &nested);
    EXPECT_EQ(ui.hit_test(centre + glm::vec2(60, 0)), &first);  // outside the nested one
}

TEST_F(HitTest, RectEdgesAtMinAreInsideAtMaxOutside) {
    Button& b = button(root(), "B");  // screen 540..740 by 310..410
    EXPECT_EQ(ui.hit_test({540, 310}), &b);
    EXPECT_EQ(ui.hit_test({739.5f, 409.5f}), &b);
    EXPECT_EQ(ui.hit_test({740, 360}), nullptr);
    EXPECT_EQ(ui.hit_test({640, 410}), nullptr);
}

TEST_F(HitTest, HigherSortOrderCanvasWinsWhateverItsPlace) {
    Canvas& overlay = make_canvas("Overlay", 5);
    Canvas& late = make_canvas("Late", 0);  // later in the hierarchy, same order as the first
    Button& on_overlay = button(overlay.game_object(), "OnOverlay");
    button(root(), "OnBase");
    Button& on_late = button(late.game_object(), "OnLate");
    EXPECT_EQ(ui.hit_test(centre), &on_overlay);
    overlay.sort_order = -1;
    EXPECT_EQ(ui.hit_test(centre), &on_late);  // ties go by hierarchy order
    overlay.set_enabled(false);
    late.sort_order = -2;
    EXPECT_EQ(ui.hit_test(centre)->game_object().name(), "OnBase");
}

TEST_F(HitTest, SkipsButtonsThatCannotBeClicked) {
    Button& below = button(root(), "Below");
    Button& above = button(root(), "Above");
    ASSERT_EQ(ui.hit_test(centre), &above);

    above.interactable = false;
    EXPECT_EQ(ui.hit_test(centre), &below);
    above.interactable = true;

    above.set_enabled(false);
    EXPECT_EQ(ui.hit_test(centre), &below);
    above.set_enabled(true);

    above.game_object().set_active(false);
    EXPECT_EQ(ui.hit_test(centre), &below);
    above.game_object().set_active(true);

    // Hidden through its parent.
    GameObject& panel = box(root(), "Panel", {0, 0}, {600, 400}).game_object();
    Button& inside = button(panel, "Inside");
    ASSERT_EQ(ui.hit_test(centre), &inside);
    panel.set_active(false);
    EXPECT_EQ(ui.hit_test(centre), &above);
}

TEST_F(HitTest, LockedCanvasGroupAboveTheButtonSkipsIt) {
    Button& below = button(root(), "Below");
    GameObject& panel = box(root(), "Panel", {0, 0}, {600, 400}).game_object();
    GameObject& row = box(panel, "Row", {0, 0}, {600, 100}).game_object();
    Button& inside = button(row, "Inside");
    CanvasGroup& group = panel.add_component<CanvasGroup>();
    ASSERT_EQ(ui.hit_test(centre), &inside);

    group.interactable = false;
    EXPECT_EQ(ui.hit_test(centre), &below);
    EXPECT_FALSE(inside.clickable());
    EXPECT_EQ(inside.not_clickable_reason(), "canvas group on Panel is not interactable");

    group.set_enabled(false);  // a disabled group has no say
    EXPECT_EQ(ui.hit_test(centre), &inside);
    group.set_enabled(true);
    group.interactable = true;

    // Not blocking raycasts lets clicks through to what lies below, even onto a button.
    group.blocks_raycasts = false;
    EXPECT_EQ(ui.hit_test(centre), &below);
    EXPECT_TRUE(inside.clickable());  // a script can still press it
}

TEST_F(HitTest, RaycastImagesAboveAButtonBlockIt) {
    image(root(), "Backdrop", {0, 0}, {1280, 720});  // drawn first: under everything
    Button& b = button(root(), "B");
    Image& cover = image(root(), "Cover", {50, 0}, {100, 100});  // over the button's right half
    EXPECT_EQ(ui.hit_test(centre - glm::vec2(60, 0)), &b);       // the backdrop below does not block
    EXPECT_EQ(ui.hit_test(centre + glm::vec2(60, 0)), nullptr);

    cover.raycast_target = false;
    EXPECT_EQ(ui.hit_test(centre + glm::vec2(60, 0)), &b);
    cover.raycast_target = true;

    cover.set_enabled(false);
    EXPECT_EQ(ui.hit_test(centre + glm::vec2(60, 0)), &b);
    cover.set_enabled(true);

    // A transparent group still blocks; one that stops blocking raycasts does not.
    CanvasGroup& fade = cover.game_object().add_component<CanvasGroup>();
    fade.set_alpha(0);
    EXPECT_EQ(ui.hit_test(centre + glm::vec2(60, 0)), nullptr);
    fade.blocks_raycasts = false;
    EXPECT_EQ(ui.hit_test(centre + glm::vec2(60, 0)), &b);
}

TEST_F(HitTest, ButtonGraphicsLeadToTheirButton) {
    Button& b = button(root(), "B");
    b.game_object().add_component<Image>();
    // A label background that pokes out past the button's right edge (740).
    image(b.game_object(), "Label", {120, 0}, {100, 40});
    EXPECT_EQ(ui.hit_test(centre), &b);
    EXPECT_EQ(ui.hit_test(centre + glm::vec2(150, 0)), &b);

    // A greyed-out button drawn over B still shows its graphic, which takes the click.
    Button& greyed = button(root(), "Greyed");
    greyed.interactable = false;
    Image& face = greyed.game_object().add_component<Image>();
    EXPECT_EQ(ui.hit_test(centre), nullptr);
    face.raycast_target = false;
    EXPECT_EQ(ui.hit_test(centre), &b);
}

TEST_F(HitTest, ClickAtRunsTheHitButton) {
    Button& b = button(root(), "B");
    int clicks = 0;
    b.add_listener([&] { ++clicks; });
    EXPECT_EQ(ui.click_at(centre), &b);
    EXPECT_EQ(ui.click_at({1, 1}), nullptr);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, ScaledButtonIsHitWhereItIsDrawn) {
    Button& b = button(root(), "B");  // 540..740 unscaled
    b.transform().set_local_scale({1.5f, 1.5f, 1});
    EXPECT_EQ(ui.hit_test({500, 360}), &b);  // now 490..790
    b.transform().set_local_scale({0.5f, 0.5f, 1});
    EXPECT_EQ(ui.hit_test({560, 360}), nullptr);  // now 590..690
}

}  // namespace
