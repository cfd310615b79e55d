#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/tween/ease.h"

using namespace bt;

namespace {

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

// Reference values worked out from the curve formulas by hand, not by calling the code.
const EasePoint kPoints[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InSine, 0.5f, 0.2928932f},        // 1 - cos(pi/4)
    {Ease::OutSine, 0.5f, 0.7071068f},       // sin(pi/4)
    {Ease::InOutSine, 0.75f, 0.8535534f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},          // 2^-5
    {Ease::OutExpo, 0.25f, 0.8232233f},      // 1 - 2^-2.5
    {Ease::InOutExpo, 0.75f, 0.984375f},
    {Ease::InCirc, 0.5f, 0.1339746f},        // 1 - sqrt(3/4)
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.75f, 0.9330127f},
    {Ease::InElastic, 0.9f, -0.25f},         // dips below the start before the end
    {Ease::OutElastic, 0.1f, 1.25f},         // overshoots the end early
    {Ease::InOutElastic, 0.25f, 0.0119694f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.75f, 1.0996818f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.3f, 0.680625f},
    {Ease::OutBounce, 0.8f, 0.94f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    // Flashes with the default overshoot (2 flashes: 3 raised-cosine half waves) and period 0.
    {Ease::Flash, 1.0f / 6, 0.5f},
    {Ease::Flash, 1.0f / 3, 1.0f},           // the first flash reaches the end
    {Ease::Flash, 0.5f, 0.5f},
    {Ease::Flash, 2.0f / 3, 0.0f},           // back at the start in between
    {Ease::InFlash, 0.5f, 0.8535534f},       // the flash curve at 0.25
    {Ease::OutFlash, 0.5f, 0.1464466f},      // the flash curve at 0.75
    {Ease::InOutFlash, 0.25f, 0.3086583f},   // the flash curve at 0.125
    {Ease::InOutFlash, 0.5f, 0.5f},
    // Unset is the default, OutQuad.
    {Ease::Unset, 0.5f, 0.75f},
};

TEST(EaseTest, CurvesPassThroughKnownPoints) {
    for (const auto& p : kPoints)
        EXPECT_NEAR(evaluate_ease(p.ease, p.t), p.expected, 2e-5f) << ease_name(p.ease) << " at " << p.t;
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_EQ(evaluate_ease(e, 0.0f), 0.0f) << ease_name(e);
        EXPECT_EQ(evaluate_ease(e, 1.0f), 1.0f) << ease_name(e);
        EXPECT_EQ(evaluate_ease(e, 0.0f, 5.0f, 0.5f), 0.0f) << ease_name(e);
        EXPECT_EQ(evaluate_ease(e, 1.0f, 5.0f, 0.5f), 1.0f) << ease_name(e);
    }
}

TEST(EaseTest, CurvesAreDistinctAndInOutVariantsAreSymmetric) {
    // No two table entries share a curve by mistake (a swapped case in the switch).
    for (int a = 1; a < kEaseCount; ++a)
        for (int b = a + 1; b < kEaseCount; ++b) {
            float diff = 0;
            for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
                diff += std::abs(evaluate_ease(static_cast<Ease>(a), t) - evaluate_ease(static_cast<Ease>(b), t));
            EXPECT_GT(diff, 1e-3f) << ease_name(static_cast<Ease>(a)) << " vs " << ease_name(static_cast<Ease>(b));
        }
    // In-out curves are point symmetric about the middle: f(t) + f(1 - t) = 1.
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                   Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce, Ease::InOutFlash})
        for (float t : {0.1f, 0.2f, 0.35f})
            EXPECT_NEAR(evaluate_ease(e, t) + evaluate_ease(e, 1 - t), 1.0f, 1e-4f) << ease_name(e);
}

struct FlashPoint {
    float overshoot, period, t, expected;
};

TEST(EaseTest, FlashCountAndFadeFollowOvershootAndPeriod) {
    const FlashPoint points[] = {
        {1, 0, 0.25f, 0.1464466f},  // one flash: a single raised-cosine rise
        {1, 0, 0.5f, 0.5f},
        {3, 0, 0.4f, 0.0f},         // three flashes: back at the start at 2/5
        {3, 0, 0.6f, 1.0f},
        {3, 1, 0.4f, 0.4f},         // period 1: the fall at 2/5 only reaches 1 - (1 - 0.4)
        {3, -1, 0.4f, 0.6f},        // period -1: falls start faint (depth 0.4 at 2/5)
        {3, 0.5f, 0.8f, 0.4f},      // depth 1 - 0.5 * 0.8 at the last fall
        {2.6f, 0, 0.4f, 0.0f},      // the overshoot rounds to whole flashes
        {-4, 0, 0.5f, 0.5f},        // and is at least one
    };
    for (const auto& p : points)
        EXPECT_NEAR(evaluate_ease(Ease::Flash, p.t, p.overshoot, p.period), p.expected, 2e-5f)
            << "overshoot " << p.overshoot << " period " << p.period << " at " << p.t;
}

TEST(EaseTest, StoredNumbersOutsideTheTableAreLoggedAndUnset) {
    Log::set_echo(false);
    Log::clear_capture();
    EXPECT_EQ(ease_from_index(35, "ease"), Ease::InOutFlash);
    EXPECT_EQ(ease_from_index(36, "RectTweener.ease"), Ease::Unset);
    ASSERT_EQ(Log::captured().size(), 1u);
    EXPECT_NE(Log::captured()[0].find("RectTweener.ease"), std::string::npos);
    EXPECT_NE(Log::captured()[0].find("36"), std::string::npos);
    EXPECT_EQ(ease_name(Ease::OutBounce), "OutBounce");
    EXPECT_EQ(static_cast<int>(Ease::InOutBounce), 31);
    EXPECT_EQ(static_cast<int>(Ease::Flash), 32);
}

}  // namespace
