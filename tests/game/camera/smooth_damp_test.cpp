// The turn smoothing arrives like a critically damped spring: steadily, on time, never past.
#include <gtest/gtest.h>

#include "game/camera/SmoothDamp.h"

namespace {

TEST(SmoothDamp, ClosesInWithoutOvershootForAnyStep) {
    struct Case {
        float from, to, smooth_time, dt;
    } cases[] = {{0, 1, 0.1f, 1.0f / 60}, {0, 1, 0.1f, 0.02f}, {5, -3, 0.3f, 1.0f / 30},
                 {0, 1, 0.1f, 0.5f},  // a step far longer than the smoothing time
                 {2, 2.5f, 1.0f, 0.01f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smooth_time);
        SCOPED_TRACE(c.dt);
        float v = 0, value = c.from;
        const float sign = c.to > c.from ? 1.0f : -1.0f;
        float t = 0;
        bool close_on_time = false;
        for (; t < 10 * c.smooth_time + 10 * c.dt; t += c.dt) {
            const float next = smooth_damp(value, c.to, v, c.smooth_time, c.dt);
            EXPECT_GE((next - value) * sign, 0.0f) << "only toward the goal";
            EXPECT_LE((next - c.to) * sign, 0.0f) << "never past it";
            value = next;
            if (c.dt <= 0.5f * c.smooth_time && t + c.dt >= 3 * c.smooth_time && !close_on_time) {
                close_on_time = true;
                EXPECT_LE(std::abs(c.to - value), 0.03f * std::abs(c.to - c.from) + 1e-6f) << "mostly there after 3 smoothing times";
            }
        }
        EXPECT_NEAR(value, c.to, 1e-3f * std::abs(c.to - c.from) + 1e-6f);
    }
}

TEST(SmoothDamp, KeepsItsVelocityAndStandsStillWithoutTime) {
    float v = 0;
    float a = smooth_damp(0, 1, v, 0.2f, 0.02f);
    EXPECT_GT(v, 0.0f);
    const float v_before = v;
    EXPECT_EQ(smooth_damp(a, 1, v, 0.2f, 0), a);
    EXPECT_EQ(v, v_before);
    // Carried speed makes the second step longer than the first.
    float b = smooth_damp(a, 1, v, 0.2f, 0.02f);
    EXPECT_GT(b - a, a);
}

}  // namespace
