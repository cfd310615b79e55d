// The frame-rate cap's schedule, on a clock the test moves by hand.
#include "frontend/window/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using bt::frontend::FramePacer;
using ms = std::chrono::duration<double, std::milli>;

// Drives FramePacer with invented times, so the tests never sleep and their results don't depend
// on the machine's speed. Each simulated frame reports when its work ended to next_start, and the
// time returned becomes the start of the next frame. The pacer keeps its schedule between calls,
// so each test or case makes its own. Converting to clock ticks can lose a fraction, hence the
// small tolerances.
FramePacer::Clock::time_point at(double milliseconds) {
    return FramePacer::Clock::time_point(std::chrono::duration_cast<FramePacer::Clock::duration>(ms(milliseconds)));
}
double milliseconds(FramePacer::Clock::time_point t) { return ms(t.time_since_epoch()).count(); }

// Runs frames that each take `work` ms (and, where listed, longer ones) and returns when each
// frame began. The first begins at 1000 ms.
std::vector<double> starts(FramePacer& pacer, int frames, double work, std::vector<std::pair<int, double>> slow = {}) {
    std::vector<double> out;
    double start = 1000;
    for (int i = 0; i < frames; ++i) {
        out.push_back(start);
        double took = work;
        // Inside this loop ms is the listed duration and hides the alias of that name.
        for (auto [frame, ms] : slow)
            if (frame == i) took = ms;
        start = milliseconds(pacer.next_start(at(start + took)));
    }
    return out;
}

TEST(FramePacer, FramesBeginOnAScheduleWithoutDrift) {
    FramePacer pacer;
    pacer.set_rate(60, false, 0);
    const std::vector<double> s = starts(pacer, 61, 5);
    // The first frame's successor may begin as soon as it is done; from then on one period apart.
    EXPECT_NEAR(s[1], 1005, 1e-3);
    for (std::size_t i = 2; i < s.size(); ++i) EXPECT_NEAR(s[i] - s[i - 1], 1000.0 / 60, 1e-3) << "frame " << i;
    // A drift just under the 0.001 ms allowed per step could reach 0.059 ms over 59 steps; this
    // tighter total would catch it.
    EXPECT_NEAR(s[60] - s[1], 59 * 1000.0 / 60, 1e-2) << "the periods add up exactly";
}

TEST(FramePacer, ALateFrameRestartsTheScheduleInsteadOfRushing) {
    FramePacer pacer;
    pacer.set_rate(60, false, 0);
    const std::vector<double> s = starts(pacer, 6, 5, {{3, 40}});
    // Frame 3 begins at 1038.33 and ends at 1078.33, past its successor's slot at 1055. Keeping
    // the old slots would start frame 5 before 1095, closer than one period.
    EXPECT_NEAR(s[4], s[3] + 40, 1e-3) << "the next frame begins as soon as the slow one is done";
    EXPECT_NEAR(s[5] - s[4], 1000.0 / 60, 1e-3) << "and the one after a whole period later";
}

TEST(FramePacer, WhoHoldsTheRate) {
    struct Case {
        const char* what;
        int fps;
        bool vsync;
        int display_hz;
        bool waits;
    };
    const Case cases[] = {
        {"no cap", 0, false, 0, false},
        {"a cap without vsync", 60, false, 60, true},
        {"vsync on a screen as fast as the cap: the swap holds it", 60, true, 60, false},
        {"vsync on a slower screen", 60, true, 50, false},
        {"vsync on a faster screen: the cap holds it", 60, true, 144, true},
        {"vsync on a screen of unknown rate", 60, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer;
        pacer.set_rate(c.fps, c.vsync, c.display_hz);
        EXPECT_EQ(pacer.waits(), c.waits);
        const std::vector<double> s = starts(pacer, 3, 2);
        // The gap after the first frame is skipped because it is short even under a cap. With 2 ms
        // of work, a waiting pacer gives 16.67 ms here and any other gives 2.
        EXPECT_EQ(s[2] - s[1] > 2 + 1e-3, c.waits);
    }
}

TEST(FramePacer, ANewRateStartsItsOwnSchedule) {
    FramePacer pacer;
    pacer.set_rate(30, false, 0);
    (void)starts(pacer, 3, 1);
    pacer.set_rate(60, false, 0);
    EXPECT_NEAR(milliseconds(pacer.next_start(at(5000))), 5000, 1e-3);
    // The old 30 fps period would give 5033.33 here, not 5016.67.
    EXPECT_NEAR(milliseconds(pacer.next_start(at(5001))), 5000 + 1000.0 / 60, 1e-3);
}

}  // namespace
