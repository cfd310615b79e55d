// The target highlight and hint: where the hint's marker goes for a point in view, beside the
// view or behind the camera, and what lighting a target does to its look and undoes again.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "game/effects/TargetGlow.h"
#include "game/effects/TargetPointer.h"

namespace {

// One placement call and the result it must give. The expected values fix the conventions: y grows
// downwards, and angles are degrees from straight up, positive to the right, so 90 points right,
// -90 left and 180 down.
struct PlaceCase {
    const char* name;
    glm::vec2 point;
    bool in_front;
    glm::vec2 expected;
    float angle;
    bool on_screen;
};

TEST(TargetPointerPlace, InViewOverThePointElseAtTheEdgeTurnedToIt) {
    const glm::vec2 lo(50, 50), hi(1230, 670);  // centre (640, 360), half 590 x 310
    // Out of view, the offset from the centre is scaled by the smaller of half width over |dx| and
    // half height over |dy|. In the corner case the offset is (4360, 4640) and 310 / 4640 = 0.0668
    // is less than 590 / 4360, so x is 640 + 4360 * 0.0668 = 931.3 and y is 670. The box's own
    // edge still counts as in view.
    const PlaceCase cases[] = {
        {"in view", {300, 200}, true, {300, 200}, 180, true},
        {"on the box's edge", {50, 670}, true, {50, 670}, 180, true},
        {"right of the view", {2000, 360}, true, {1230, 360}, 90, false},
        {"left of the view, a little low", {-1000, 442}, true, {50, 389.5f}, -92.86f, false},  // 590 / 1640 of the way
        {"above the view", {640, -500}, true, {640, 50}, 0, false},
        {"towards a corner: held to the box", {5000, 5000}, true, {931.3f, 670}, 136.78f, false},  // 310 / 4640
        {"behind, to the left: at the edge even though the point is inside", {400, 360}, false, {50, 360}, -90, false},
        {"straight behind: below", {640, 360}, false, {640, 670}, 180, false},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TargetPointer::Placement p = TargetPointer::place(c.point, c.in_front, lo, hi);
        EXPECT_EQ(p.on_screen, c.on_screen);
        EXPECT_NEAR(p.point.x, c.expected.x, 0.5f);
        EXPECT_NEAR(p.point.y, c.expected.y, 0.5f);
        // Angles are compared as plain numbers, not round the circle: 270 fails against -90 and
        // -180 fails against 180, so the sign is part of what is expected.
        EXPECT_NEAR(p.angle, c.angle, 0.6f);
    }
}

TEST(TargetPointerPlace, BehindAPanelBesideItsNearestSide) {
    const glm::vec2 lo(50, 50), hi(1230, 670);
    const bt::UiRect panel{{10, 80}, {290, 360}};  // the task list: x 10..300, y 80..440
    // The marker goes 70 out from the side nearest the point, its arrow turned back at the panel,
    // and is then held inside lo and hi. Right gives 300 + 70 = 370 and bottom 440 + 70 = 510,
    // while left gives 10 - 70 = -60 and top 80 - 70 = 10, both held at 50.
    const PlaceCase cases[] = {
        {"near its right side", {270, 300}, true, {370, 300}, -90, false},
        {"near its bottom", {150, 430}, true, {150, 510}, 0, false},
        {"near its left side: held inside the screen", {20, 300}, true, {50, 300}, 90, false},
        {"near its top: held below the screen's top", {150, 90}, true, {150, 50}, 180, false},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TargetPointer::Placement p = TargetPointer::beside(c.point, panel, 70, lo, hi);
        EXPECT_EQ(p.on_screen, c.on_screen);
        EXPECT_NEAR(p.point.x, c.expected.x, 0.5f);
        EXPECT_NEAR(p.point.y, c.expected.y, 0.5f);
        EXPECT_NEAR(p.angle, c.angle, 0.6f);
    }
}

TEST(TargetPointerPlace, OffTheControlsToTheNearestFreeSpot) {
    const glm::vec2 lo(50, 50), hi(1230, 670), half(40, 40);
    // The stick at the bottom left, the jump and bite buttons at the bottom right, touching.
    const std::vector<bt::UiRect> controls = {{{50, 440}, {280, 280}}, {{940, 500}, {150, 150}}, {{1090, 500}, {150, 150}}};
    struct Case {
        const char* name;
        TargetPointer::Placement in;
        glm::vec2 expected;
        float angle;
        bool on_screen;
    };
    // A moved marker, 80 wide, ends 3 clear of the control: 330 + 40 + 3 = 373 beside the stick
    // and 500 - 40 - 3 = 457 above the buttons. The shortest move that stays within lo and hi
    // wins: from (1090, 560) up is 103, left past both buttons is 193, and right or down leaves
    // the box. An edge marker keeps its angle, but an arrow over its point loses on_screen once
    // moved and is turned back.
    const Case cases[] = {
        {"clear of them: unchanged", {{640, 360}, 30, true}, {640, 360}, 30, true},
        {"edge marker on the stick: along the edge past it, still turned to the point", {{190, 670}, 200, false}, {373, 670}, 200, false},
        {"arrow beside the stick: out to the right, turned back to its point", {{350, 600}, 180, true}, {373, 600}, -90, false},
        {"between two buttons that touch: above both", {{1090, 560}, 120, false}, {1090, 457}, 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TargetPointer::Placement p = TargetPointer::clear_of(c.in, controls, half, lo, hi);
        EXPECT_EQ(p.on_screen, c.on_screen);
        EXPECT_NEAR(p.point.x, c.expected.x, 0.5f);
        EXPECT_NEAR(p.point.y, c.expected.y, 0.5f);
        EXPECT_NEAR(p.angle, c.angle, 0.6f);
        // Every control is checked, since stepping off one button can land the marker on its
        // neighbour. Being apart on one axis is enough, and touching edges count as apart.
        for (const bt::UiRect& r : controls) {
            const bool apart = p.point.x + half.x <= r.min.x || p.point.x - half.x >= r.max().x ||
                               p.point.y + half.y <= r.min.y || p.point.y - half.y >= r.max().y;
            EXPECT_TRUE(apart);
        }
    }
}

// A 1280x720 screen, a main camera at the origin looking along +z and the hint on a canvas.
struct TargetPointerTest : ::testing::Test {
    bt::Engine engine;
    TargetPointer* pointer = nullptr;
    bt::GameObject* marker = nullptr;
    bt::Image* disc = nullptr;
    bt::Image* arrow = nullptr;

    void SetUp() override {
        engine.add_service<bt::UiService>().set_screen_size({1280, 720});
        bt::GameObject& eye = engine.create_object("Eye");
        eye.set_tag(bt::Camera::kMainCameraTag);
        eye.add_component<bt::Camera>();
        bt::GameObject& canvas = engine.create_object("Canvas");
        canvas.add_component<bt::Canvas>();
        canvas.add_component<bt::RectTransform>();
        // The component goes on the layer and the marker under it, so hiding the marker leaves the
        // component's own object active.
        bt::GameObject& layer = canvas.create_child("Target_Pointer");
        layer.add_component<bt::RectTransform>();
        marker = &layer.create_child("Marker");
        auto& rect = marker->add_component<bt::RectTransform>();
        // Both anchors at the parent's corner make the anchored position count from there, so
        // placed() can be compared with screen pixels.
        rect.anchor_min = rect.anchor_max = {0, 0};
        disc = &marker->add_component<bt::Image>();
        bt::GameObject& turned = marker->create_child("Arrow");
        turned.add_component<bt::RectTransform>();
        arrow = &turned.add_component<bt::Image>();
        pointer = &layer.add_component<TargetPointer>();
        pointer->marker = bt::Ref<bt::RectTransform>(&rect);
        pointer->disc = bt::Ref<bt::Image>(disc);
        pointer->arrow = bt::Ref<bt::Image>(arrow);
        engine.step(1.0 / 60);
    }
    glm::vec2 placed() const { return marker->get_component<bt::RectTransform>()->anchored_position(); }
};

TEST_F(TargetPointerTest, FollowsThePointAndHidesWithoutOne) {
    EXPECT_FALSE(marker->active_self()) << "nothing to point at yet";

    // Straight ahead, the arrow's point a lift above the target: the screen's middle column.
    pointer->point_at({0, -TargetPointer::kLift, 10});
    // The target lies kLift below the camera's axis, so the arrow's point, raised by kLift, falls
    // on the axis and lands at 1280 / 2 = 640 and 720 / 2 = 360.
    engine.step(1.0 / 60);
    EXPECT_TRUE(marker->active_self());
    EXPECT_TRUE(pointer->onScreen);
    EXPECT_FALSE(disc->enabled()) << "over the target only the arrow shows";
    EXPECT_NEAR(placed().x, 640, 0.5f);
    EXPECT_NEAR(placed().y, 360, 0.5f);
    EXPECT_NEAR(arrow->rotation, 180, 1e-3f);

    // Behind and to the right: at the right edge, the arrow turned right.
    pointer->point_at({5, 0, -10});
    engine.step(1.0 / 60);
    EXPECT_FALSE(pointer->onScreen);
    EXPECT_TRUE(disc->enabled());
    EXPECT_NEAR(placed().x, 1280 - TargetPointer::kEdgeMargin, 0.5f);
    EXPECT_GT(arrow->rotation, 45);
    EXPECT_LT(arrow->rotation, 135);

    pointer->clear();
    engine.step(1.0 / 60);
    EXPECT_FALSE(marker->active_self());
}

TEST(TargetGlowTest, LitSwapsInGlowingCopiesUnlitRestoresPlain) {
    bt::Engine engine;
    bt::GameObject& prop = engine.create_object("Prop");
    bt::GameObject& look = prop.create_child("Look");
    auto& part = look.create_child("Part0").add_component<bt::MeshRenderer>();
    const auto plain = std::make_shared<bt::Material>("Paint", bt::Shading::Lit);
    part.material = plain;
    bt::GameObject& ring = prop.create_child("Target_Glow");
    ring.add_component<bt::MeshRenderer>().material = std::make_shared<bt::Material>("Disc", bt::Shading::Transparent);
    ring.set_active(false);
    auto& glow = prop.add_component<TargetGlow>();
    glow.look = bt::Ref<bt::GameObject>(&look);
    glow.ring = bt::Ref<bt::GameObject>(&ring);

    glow.set_lit(true);
    ASSERT_NE(part.material, plain);
    EXPECT_TRUE(part.material->has_texture(TargetGlow::kEmissionMap));
    EXPECT_FALSE(plain->has_texture(TargetGlow::kEmissionMap)) << "the shared paint stays as it was";
    EXPECT_TRUE(ring.active_self());
    // Starting at 1 and 0, the wrong way round, lets the first sample between them replace both.
    // 120 steps of 1/60 are two seconds, which must take in the pulse's lowest and highest points
    // to within 0.02; a slower pulse would need more steps.
    float low = 1, high = 0;
    for (int i = 0; i < 120; ++i) {
        engine.step(1.0 / 60);
        low = std::min(low, glow.glow());
        high = std::max(high, glow.glow());
        // The fallback is black, so a missing emission colour fails the check on red instead of
        // passing on a default.
        const bt::Color e = part.material->get_color(TargetGlow::kEmissionColor, bt::Color(0, 0, 0, 1));
        ASSERT_GT(e.r, 0.0f);
    }
    EXPECT_LT(low, TargetGlow::kLowGlow + 0.02f) << "it pulses down";
    EXPECT_GT(high, TargetGlow::kHighGlow - 0.02f) << "and up";

    glow.set_lit(false);
    // Pointer equality: the part gets back the very material it had, not an equal copy.
    EXPECT_EQ(part.material, plain);
    EXPECT_FALSE(ring.active_self());
    EXPECT_EQ(glow.glow(), 0.0f);

    // A copy (a quest's actors are copies of a template) glows its own parts.
    glow.set_lit(true);
    // The copy is made while the original is lit. It must still come up unlit, then make its own
    // glowing material and use the ring among its own children, not the template's.
    bt::GameObject& twin = engine.instantiate(prop);
    auto* twin_glow = twin.get_component<TargetGlow>();
    ASSERT_NE(twin_glow, nullptr);
    EXPECT_FALSE(twin_glow->lit());
    twin_glow->set_lit(true);
    auto* twin_part = twin.find_child("Look")->child(0)->get_component<bt::MeshRenderer>();
    EXPECT_NE(twin_part->material, part.material);
    EXPECT_TRUE(twin_part->material->has_texture(TargetGlow::kEmissionMap));
    EXPECT_EQ(twin_glow->ring.get(), twin.find_child("Target_Glow"));
}

}  // namespace
