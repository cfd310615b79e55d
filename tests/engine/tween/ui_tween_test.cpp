/*
 * Checks tweens that drive a rect transform's anchored position and a canvas group's alpha: values
 * partway and at the end, scaled against unscaled time, and what stops on a kill or when a
 * component is destroyed. One fixture step advances 0.25 s, so expected values follow from steps
 * taken over duration. A tween's handle tests true while it runs and false once it has ended.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "tween_fixture.h"

using namespace bt;
using bt::test::TweenFixture;

namespace {

struct UiTweenTest : TweenFixture {
    RectTransform& rect = obj.add_component<RectTransform>();
    CanvasGroup& group = obj.add_component<CanvasGroup>();
};

TEST_F(UiTweenTest, AnchoredMovesAndFadesReachTheirValues) {
    rect.anchored_position3 = {10, 20, 5};
    tweens.anchored_move_to(rect, {30, 40}, 1.0f).set_ease(Ease::Linear);
    group.set_alpha(1);
    tweens.fade_to(group, 0.0f, 0.5f).set_ease(Ease::Linear).set_update(UpdateType::Unscaled);
    engine.time().set_time_scale(0);
    // This step is half of the 0.5 s fade, which ignores the time scale of 0 that holds the move
    // still.
    step();
    EXPECT_FLOAT_EQ(group.alpha(), 0.5f);
    EXPECT_EQ(rect.anchored_position3, glm::vec3(10, 20, 5));  // scaled time: paused
    engine.time().set_time_scale(1);
    step(2);
    EXPECT_EQ(rect.anchored_position3, glm::vec3(20, 30, 5));  // the 2D move keeps z
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
    step(2);
    tweens.anchored_move_3d_to(rect, {0, 0, 1}, 0.5f).set_ease(Ease::Linear);
    step();
    EXPECT_EQ(rect.anchored_position3, glm::vec3(15, 20, 3));
}

TEST_F(UiTweenTest, KillStopsMovesScalesTurnsButNotTheFade) {
    int completions = 0;
    auto count = [&] { ++completions; };
    tweens.anchored_move_to(rect, {100, 0}, 1.0f).on_complete(count);
    tweens.scale_local_to(rect.transform(), 2.0f, 1.0f).on_complete(count);
    tweens.rotate_local_to(rect.transform(), {0, 0, 90}, 1.0f).on_complete(count);
    auto fade = tweens.fade_to(group, 0.0f, 1.0f).on_complete(count);
    step();
    // The count covers the move, the scale and the turn. The fade survives a kill by object, so
    // its completion is the only one counted below.
    EXPECT_EQ(tweens.kill_tweens_of(obj), 3);
    EXPECT_TRUE(fade);
    step(4);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(group.alpha(), 0);
    // Killing by the rect transform itself finds its moves.
    tweens.anchored_move_to(rect, {0, 0}, 1.0f);
    EXPECT_EQ(tweens.kill_tweens_of(rect), 1);
}

TEST_F(UiTweenTest, RectTransformDestroyedAloneEndsItsMovesQuietly) {
    int completions = 0;
    auto move = tweens.anchored_move_3d_to(rect, {1, 1, 1}, 1.0f).on_complete([&] { ++completions; });
    auto scale = tweens.scale_local_to(obj.transform(), 2.0f, 1.0f).set_ease(Ease::Linear);
    step();
    destroy(rect);
    step(2);
    EXPECT_FALSE(move);
    EXPECT_TRUE(scale);  // the object lives on
    // Brings the total to five steps, 1.25 s, past the end of the 1 s scale.
    step(2);
    EXPECT_EQ(obj.transform().local_scale(), glm::vec3(2));
    EXPECT_EQ(completions, 0);
}

}  // namespace
