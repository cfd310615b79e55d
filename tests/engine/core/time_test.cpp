#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace {

int fixed_steps(bt::Time& time) {
    int n = 0;
    while (time.next_fixed_step()) ++n;
    return n;
}

// One frame at a time scale: the scaled delta and the fixed steps it runs. The game's own
// scales (0, 0.001, 1) and a modest speed-up keep their exact deltas; a huge scale is held at
// the frame cap, so the frame still ends.
TEST(Time, AFrameCountsAtMostTheCapOfScaledTime) {
    struct Case {
        float scale;
        double real;
        double delta;
        int steps;
    } cases[] = {
        {0.0f, 1.0 / 60, 0.0, 0},
        {0.001f, 1.0 / 60, 0.001 / 60, 0},
        {1.0f, 0.02, 0.02, 1},
        {1.0f, 5.0, bt::Time::kMaxDelta, 16},  // a long hitch
        {2.0f, 0.05, 0.1, 5},
        {1e6f, 1.0 / 60, bt::Time::kMaxDelta, 16},
        {1e30f, 1.0 / 60, bt::Time::kMaxDelta, 16},
        {std::numeric_limits<float>::max(), 1.0, bt::Time::kMaxDelta, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        bt::Time time;
        time.set_time_scale(c.scale);
        time.begin_frame(c.real);
        EXPECT_NEAR(time.delta_time(), c.delta, 1e-7);
        EXPECT_FLOAT_EQ(time.unscaled_delta_time(), static_cast<float>(c.real));
        EXPECT_EQ(fixed_steps(time), c.steps);
        EXPECT_NEAR(time.time(), c.delta, 1e-7);
    }
}

TEST(Time, AScaleThatIsNotFiniteOrIsNegativeIsRefusedAndLogged) {
    bt::Log::set_echo(false);
    for (float bad : {-1.0f, -0.001f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        bt::Log::clear_capture();
        bt::Time time;
        time.set_time_scale(0.5f);
        time.set_time_scale(bad);
        EXPECT_EQ(time.time_scale(), 0.5f) << bad;
        ASSERT_EQ(bt::Log::captured().size(), 1u) << bad;
        EXPECT_NE(bt::Log::captured()[0].find("refused time scale"), std::string::npos);
        EXPECT_NE(bt::Log::captured()[0].find("keeping 0.5"), std::string::npos) << bt::Log::captured()[0];
    }
    bt::Log::set_echo(true);
}

}  // namespace
