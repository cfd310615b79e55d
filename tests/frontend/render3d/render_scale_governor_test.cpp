#include "frontend/render3d/render_scale_governor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/render3d/quality_preset.h"

namespace bt::frontend {
namespace {

using G = RenderScaleGovernor;
constexpr double kBudget = 1000.0 / 60.0;

// `windows` windows of frames each `ms` long.
struct Run {
    double ms;
    int windows;
};

void play(G& g, const std::vector<Run>& runs) {
    for (const Run& r : runs)
        for (int i = 0; i < r.windows * G::kWindow; ++i) g.add_frame(r.ms);
}

struct Case {
    std::string name;
    std::vector<Run> runs;
    float scale;
    int drop;
};

class GovernorSeries : public ::testing::TestWithParam<Case> {};

TEST_P(GovernorSeries, EndsAtScaleAndDrop) {
    const Case& c = GetParam();
    G g(kBudget);
    play(g, c.runs);
    EXPECT_NEAR(g.scale(), c.scale, 1e-4f);
    EXPECT_EQ(g.quality_drop(), c.drop);
}

// 33.3 ms at scale 1 wants sqrt(0.5) = 0.707 but falls at most 0.15 a window; 20 ms (just
// over 1.15 x budget) wants 0.913.
INSTANTIATE_TEST_SUITE_P(
    Table, GovernorSeries,
    ::testing::Values(Case{"on_budget_holds_full", {{16.7, 50}}, 1.0f, 0},
                      Case{"slightly_over_holds", {{18.5, 50}}, 1.0f, 0},
                      Case{"just_over_falls_by_the_pixel_share", {{20.0, 1}}, 0.9129f, 0},
                      Case{"half_rate_falls_at_most_kMaxFall", {{33.3, 1}}, 0.85f, 0},
                      Case{"half_rate_reaches_the_floor", {{33.3, 4}}, 0.5f, 0},
                      Case{"floor_then_one_stuck_window_keeps_quality", {{33.3, 5}}, 0.5f, 0},
                      Case{"floor_then_two_stuck_windows_drop_one_step", {{33.3, 6}}, 0.5f, 1},
                      Case{"drops_stop_at_the_last_step", {{50.0, 40}}, 0.5f, G::kMaxQualityDrop},
                      Case{"two_calm_windows_are_not_enough", {{20.0, 1}, {10.0, 2}}, 0.9129f, 0},
                      Case{"calm_stretch_rises_by_kRise", {{20.0, 1}, {10.0, 3}}, 0.9629f, 0},
                      Case{"rise_stops_at_full", {{20.0, 1}, {10.0, 30}}, 1.0f, 0},
                      Case{"quality_comes_back_before_the_scale", {{50.0, 10}, {10.0, 3}}, 0.5f, 2},
                      Case{"all_quality_back_then_scale", {{50.0, 10}, {10.0, 12}}, 0.55f, 0},
                      Case{"near_budget_holds_the_drop", {{50.0, 10}, {18.0, 30}}, 0.5f, 3},
                      Case{"frames_slower_than_a_stall_still_count", {{400.0, 20}}, 0.5f, G::kMaxQualityDrop}),
    [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

// A hitch or a stall (the tab hidden for seconds) is one frame of its window: the median holds.
TEST(RenderScaleGovernor, OneSlowFrameInAWindowChangesNothing) {
    for (double slow : {90.0, 5000.0}) {
        G g(kBudget);
        for (int w = 0; w < 10; ++w)
            for (int i = 0; i < G::kWindow; ++i) g.add_frame(i == 7 ? slow : 16.7);
        EXPECT_EQ(g.scale(), 1.0f) << slow << " ms";
    }
}

// A device at its limit: each rise brings it over budget. The calm stretch before a rise
// doubles each time, so the rises thin out instead of swinging every few windows.
TEST(RenderScaleGovernor, RiseThatFailsWaitsLongerBeforeTheNext) {
    G g(kBudget);
    play(g, {{20.0, 1}});  // 0.913
    const float low = g.scale();
    play(g, {{10.0, G::kCalmWindows}});
    ASSERT_GT(g.scale(), low);
    play(g, {{20.0, 1}});  // the rise failed: back down, the next calm stretch is 2 x
    const float after_fall = g.scale();
    play(g, {{10.0, G::kCalmWindows}});
    EXPECT_EQ(g.scale(), after_fall) << "rose again after the short calm stretch";
    play(g, {{10.0, G::kCalmWindows}});
    EXPECT_GT(g.scale(), after_fall);
}

TEST(RenderScaleGovernor, FixedScaleIgnoresFramesAndIsClamped) {
    G g(kBudget);
    g.set_fixed(0.7f);
    play(g, {{60.0, 20}, {5.0, 20}});
    EXPECT_EQ(g.scale(), 0.7f);
    EXPECT_EQ(g.quality_drop(), 0);
    EXPECT_FALSE(g.governed());
    g.set_fixed(0.1f);
    EXPECT_EQ(g.scale(), G::kFixedLowest);
    g.set_fixed(std::nullopt);
    EXPECT_TRUE(g.governed());
    play(g, {{33.3, 1}});
    EXPECT_LT(g.scale(), 1.0f);
}

TEST(RenderScaleGovernor, CeilingCapsTheScaleAndTheRises) {
    G g(kBudget);
    g.set_ceiling(0.75f);
    EXPECT_EQ(g.scale(), 0.75f);
    play(g, {{10.0, 40}});
    EXPECT_EQ(g.scale(), 0.75f);
    g.set_ceiling(0.2f);  // below the floor
    EXPECT_EQ(g.scale(), G::kLowest);
}

TEST(RenderScaleGovernor, BaseSizeKeepsSmallViewportsAndShrinksDenseOnes) {
    EXPECT_EQ(G::base_size({1280, 720}), glm::ivec2(1280, 720));
    const glm::ivec2 phone = G::base_size({2532, 1170});  // 844 x 390 CSS px at 3 device px each
    EXPECT_LE(double(phone.x) * phone.y, G::kMaxPixels);
    EXPECT_GT(double(phone.x) * phone.y, 0.99 * G::kMaxPixels);
    EXPECT_NEAR(double(phone.x) / phone.y, 2532.0 / 1170.0, 0.01);
    EXPECT_EQ(G::scaled_size({1280, 720}, 0.5f), glm::ivec2(640, 360));
    EXPECT_EQ(G::scaled_size({1, 1}, 0.25f), glm::ivec2(1, 1));
}

// A screen denser than 2 device pixels to the point gets the world at 2 to the point (within
// the 2 MP ceiling); desktops and 2x screens keep the ceiling alone.
TEST(RenderScaleGovernor, DenseScreensDrawTheWorldAtTwoPixelsToThePoint) {
    struct Case {
        glm::ivec2 viewport;
        float ratio;
        glm::ivec2 base;
    } cases[] = {
        {{1280, 720}, 1.0f, {1280, 720}},
        {{2560, 1440}, 2.0f, G::base_size({2560, 1440})},  // the ceiling alone
        {{2532, 1170}, 3.0f, {1688, 780}},                 // 844 x 390 points
        {{1170, 2532}, 3.0f, {780, 1688}},
        {{3200, 1440}, 3.5f, {1828, 822}},
        {{0, 0}, 3.0f, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewport.x) + " at " + std::to_string(c.ratio));
        const glm::ivec2 base = G::base_size(c.viewport, G::max_pixels_for(c.viewport, c.ratio));
        EXPECT_NEAR(base.x, c.base.x, 1);
        EXPECT_NEAR(base.y, c.base.y, 1);
    }
}

// Step down in order: the lights, then a lighter shadow map, the shadows themselves last.
TEST(QualityPresetStepDown, ShadowsGoLast) {
    const QualityPreset ultra = QualityPreset::for_level(5);
    ASSERT_TRUE(ultra.shadows);
    const QualityPreset one = ultra.stepped_down(1), two = ultra.stepped_down(2), three = ultra.stepped_down(3);
    EXPECT_EQ(one.max_point_lights, 2);
    EXPECT_TRUE(one.shadows);
    EXPECT_EQ(one.shadow_map_size, ultra.shadow_map_size);
    EXPECT_TRUE(two.shadows);
    EXPECT_LT(two.shadow_map_size, ultra.shadow_map_size);
    EXPECT_LT(two.shadow_distance, ultra.shadow_distance);
    EXPECT_FALSE(three.shadows);
    EXPECT_FALSE(ultra.stepped_down(9).shadows);
    EXPECT_EQ(ultra.stepped_down(0).max_point_lights, ultra.max_point_lights);
    // The draw distance and the terrain are the game's own to set: no step touches them.
    EXPECT_EQ(three.draw_distance, ultra.draw_distance);
    EXPECT_EQ(three.terrain_error_scale, ultra.terrain_error_scale);
}

}  // namespace
}  // namespace bt::frontend
