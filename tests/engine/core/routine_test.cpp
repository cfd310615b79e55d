/*
 * Runs coroutines on a component and reads from its counter how far each one got after a known
 * number of frames. A routine has already run to its first wait when start_routine returns, and
 * later frames resume it. Hiding or destroying the owner's object ends its routines for good,
 * while disabling just the component does not.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/reflect.h"

using namespace bt;

namespace {

// Steps through a script of waits and records how far it got.
struct Waiter : Component {
    BT_COMPONENT(Waiter, Component)
    int reached = 0;
    Routine scaled(double s) {
        co_await wait_seconds(s);
        reached = 1;
        co_await next_frame();
        reached = 2;
    }
    Routine real(double s) {
        co_await wait_real_seconds(s);
        reached = 1;
    }
    Routine forever() {
        for (;;) {
            co_await next_frame();
            ++reached;
        }
    }
    Routine stops_itself() {
        ++reached;
        // The running routine is stopped too, but it carries on to its next wait; it is simply not
        // resumed from there.
        stop_all_routines();
        co_await next_frame();
        reached = 100;  // never reached
    }
};

}  // namespace

BT_REFLECT(Waiter) {}

namespace {

struct RoutineTest : ::testing::Test {
    Engine engine;
    Waiter* w = nullptr;
    // The engine owns the component, so this pointer must not be used once the object has been
    // destroyed.
    void SetUp() override { w = &engine.create_object("w").add_component<Waiter>(); }
};

TEST_F(RoutineTest, ScaledWaitStallsAtScaleZeroRealWaitGoesOn) {
    auto& other = engine.create_object("other").add_component<Waiter>();
    w->start_routine(w->scaled(0.5));
    other.start_routine(other.real(0.5));
    engine.time().set_time_scale(0);
    // 60 frames are 1 s of real time, past the 0.5 s real wait, while scaled time has not moved.
    engine.run_frames(60);
    EXPECT_EQ(w->reached, 0);
    EXPECT_EQ(other.reached, 1);
    engine.time().set_time_scale(1);
    // 29 frames add about 0.483 s, just short of the wait.
    engine.run_frames(29);
    EXPECT_EQ(w->reached, 0);
    engine.run_frames(1);
    EXPECT_EQ(w->reached, 1) << "0.5 s of scaled time after 30 frames at 1/60";
    // The routine then waits for the next frame, so its second mark comes one frame after the
    // first.
    engine.run_frames(1);
    EXPECT_EQ(w->reached, 2);
}

TEST_F(RoutineTest, EndsWhenObjectIsHiddenAndDoesNotComeBack) {
    w->start_routine(w->forever());
    engine.run_frames(3);
    EXPECT_EQ(w->reached, 3);
    w->game_object().set_active(false);
    // No frame runs between hiding and showing, and the routine must still be gone.
    w->game_object().set_active(true);
    engine.run_frames(3);
    EXPECT_EQ(w->reached, 3);
    EXPECT_EQ(engine.routines().size(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItsRoutines) {
    w->start_routine(w->forever());
    w->set_enabled(false);
    engine.run_frames(2);
    EXPECT_EQ(w->reached, 2);
}

TEST_F(RoutineTest, EndsWithItsDestroyedOwnerAndMayStopItself) {
    w->start_routine(w->stops_itself());
    EXPECT_EQ(w->reached, 1);
    engine.run_frames(2);
    EXPECT_EQ(w->reached, 1);
    w->start_routine(w->forever());
    destroy(w->game_object());
    engine.run_frames(2);
    EXPECT_EQ(engine.routines().size(), 0u);
}

TEST_F(RoutineTest, HiddenObjectCannotStartOne) {
    w->game_object().set_active(false);
    // An id of 0 means that nothing was started.
    EXPECT_EQ(w->start_routine(w->forever()), 0u);
    EXPECT_EQ(engine.routines().size(), 0u);
}

}  // namespace
