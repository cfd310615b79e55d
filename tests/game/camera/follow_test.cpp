// How the rig follows: smooth follow rides on the target, free follow turns and tilts by the
// turn inputs within the state's limits; the framing eases toward the active state, in game time.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "camera_rig_fixture.h"

namespace camera_test {
namespace {

// Turns an Euler angle of 0 to 360 degrees into a signed tilt: 355 becomes -5, while 60 stays 60.
float pitch_of(const bt::GameObject& o) {
    float p = o.transform().local_euler_angles().x;
    return p > 180 ? p - 360 : p;
}

// The default state's angles are -5 and 60, yet the tilt runs from 5 to 60: the lower bound is
// minAngle with its sign turned. A negative y raises the tilt and a positive one lowers it. Smooth
// follow settles at 10 whatever y is.
TEST_F(CameraRigTest, TiltIsInDefaultRangeOrTenInSmoothFollow) {
    struct Case {
        const char* name;
        bool smooth;
        float y;
        float pitch;
    } cases[] = {
        {"free, no input: lifted to the lowest tilt", false, 0, 5},
        {"free, pushed down past the limit", false, 1, 5},
        {"free, pushed up past the limit", false, -1, 60},
        {"smooth, pushed up", true, -1, 10},
        {"smooth, no input", true, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setup = [&c](CameraManager& r) {
            r.isSmoothFollow = c.smooth;
            // The fixture holds the camera, and a held rig does not turn in free follow, so the
            // hold has to come off.
            r.holdCamera = false;
        };
        load();
        rig->y = c.y;
        frames(120);
        EXPECT_NEAR(pitch_of(*pivot), c.pitch, 1e-3f);
        if (!c.smooth) {
            EXPECT_NEAR(rig->tiltAngle, c.pitch, 1e-3f);
        }
    }
}

// The position is taken over in one frame while the turn eases. The fixture leaves holdCamera on,
// so this also shows that a hold does not stop the swing in smooth follow.
TEST_F(CameraRigTest, SmoothFollowSitsOnTargetSwingsBehindHeading) {
    setup = [](CameraManager& r) { r.isSmoothFollow = true; };
    load();
    dog->transform().set_position({4, 1, -2});
    dog->transform().set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // faces +x
    frames(1);
    EXPECT_EQ(rig->transform().position(), glm::vec3(4, 1, -2)) << "no easing of the position";
    EXPECT_LT(rig->transform().forward().x, 0.5f) << "the turn eases";
    frames(300);
    EXPECT_NEAR(rig->transform().forward().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rig->transform().forward().y, 0.0f, 1e-4f);
    // A target looking straight up has no heading: the rig turns to the world's forward.
    dog->transform().set_rotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    frames(300);
    EXPECT_NEAR(rig->transform().forward().z, 1.0f, 1e-4f);
}

// Beyond a full turn the angle goes to 0 and the excess is dropped: 359 + 2 = 361 gives 0, not 1.
// 358 + 1 = 359 is still inside and stays.
TEST_F(CameraRigTest, LookAngleWrapsToZeroBeyondAFullTurn) {
    struct Case {
        float from, turn, to;
    } cases[] = {{359, 2, 0}, {-359, -2, 0}, {300, 2, 302}, {-300, -2, -302}, {358, 1, 359}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        SCOPED_TRACE(c.turn);
        setup = [](CameraManager& r) {
            r.holdCamera = false;
            // Without smoothing the whole input counts at once, so a single frame gives the full
            // turn.
            r.turnSmooth = 0;
        };
        load();
        rig->lookAngle = c.from;
        // The rig multiplies x by turnSpeedController, so the division makes this frame's turn
        // exactly c.turn degrees.
        rig->x = c.turn / rig->turnSpeedController;  // enabled with a controller
        frames(1);
        EXPECT_NEAR(rig->lookAngle, c.to, 1e-3f);
    }
}

TEST_F(CameraRigTest, FreeFollowTrailsAndTurnsWithSmoothedInput) {
    setup = [](CameraManager& r) {
        r.holdCamera = false;
        r.targetPosOffset = {0, 2, 0};
    };
    load();
    dog->transform().set_position({10, 0, 0});
    frames(1);
    EXPECT_NEAR(rig->transform().position().x, 10.0f * 5 / 60, 1e-4f) << "Δ × moveSpeed of the way";
    EXPECT_EQ(rig->targetPosition, glm::vec3(10, 2, 0));

    rig->x = 1;
    frames(1);
    EXPECT_GT(rig->smoothX, 0.0f);
    EXPECT_LT(rig->smoothX, 1.0f) << "the input is smoothed";
    float last = rig->smoothX;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        EXPECT_GE(rig->smoothX, last);
        EXPECT_LE(rig->smoothX, 1.0f) << "no overshoot";
        last = rig->smoothX;
    }
    EXPECT_NEAR(last, 1.0f, 1e-3f);
    // Without input the rig keeps its yaw.
    rig->x = 0;
    // These frames let the smoothed input die away; the yaw is read only after them, since it may
    // still change until then.
    frames(120);
    const float yaw = rig->lookAngle;
    frames(120);
    EXPECT_NEAR(rig->lookAngle, yaw, 1e-4f);
    const glm::vec3 f = rig->transform().forward();
    // atan2 answers within -180 to 180 degrees, so a yaw such as 270 is first brought to -90.
    EXPECT_NEAR(std::atan2(f.x, f.z), glm::radians(yaw > 180 ? yaw - 360 : yaw), 1e-3f);

    // Held: the rig does not turn at all.
    rig->holdCamera = true;
    rig->x = 1;
    frames(30);
    EXPECT_NEAR(rig->lookAngle, yaw, 1e-4f);
}

// The framing heads for the state's own values unless a useDefualt flag swaps in the default's. A
// field of view below 1 becomes 2, but in the last row the state has 0 and the borrowed 60 wins.
TEST_F(CameraRigTest, FramingEasesToActiveStateOrBorrowedDefaults) {
    struct Case {
        const char* name;
        bool use_position, use_z, use_fov;
        float fov;
        glm::vec3 pivot_at;
        float z;
        float eased_fov;
    } cases[] = {
        {"the state's own values", false, false, false, 40, {0, 1.8f, 0.5f}, -3, 40},
        {"a field of view of 0 counts as 2", false, false, false, 0, {0, 1.8f, 0.5f}, -3, 2},
        {"just below 1 too", false, false, false, 0.9f, {0, 1.8f, 0.5f}, -3, 2},
        {"1 is taken as it is", false, false, false, 1, {0, 1.8f, 0.5f}, -3, 1},
        {"everything from the default state", true, true, true, 0, {0, 0, 0}, -6, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setup = [&c](CameraManager& r) {
            CameraState s = state("Normal", -3, c.fov, {0, 1.8f, 0.5f});
            s.useDefualtPosition = c.use_position;
            s.useDefualtCameraZ = c.use_z;
            s.useDefualtFov = c.use_fov;
            r.cameraStates = {s};
        };
        load();
        frames(300);
        EXPECT_NEAR(glm::distance(pivot->transform().local_position(), c.pivot_at), 0.0f, 1e-4f);
        EXPECT_NEAR(camera_z(), c.z, 1e-4f);
        EXPECT_NEAR(camera->field_of_view, c.eased_fov, 1e-3f);
    }
}

// Both runs take one frame from the same fresh scene, at scale 1 and at 0.001. The distance moves
// 3 × 5/60 = 0.25 in the first and about 0.00025 in the second; field of view and position must
// slow by the same factor.
TEST_F(CameraRigTest, PausedGameEasesAThousandTimesSlower) {
    struct Run {
        float scale;
        float z_moved = 0, fov_moved = 0, x_moved = 0;
    } runs[] = {{1}, {0.001f}};
    for (Run& run : runs) {
        setup = [](CameraManager& r) { r.cameraStates = {state("Normal", -3, 30)}; };
        load();
        dog->transform().set_position({10, 0, 0});
        engine.time().set_time_scale(run.scale);
        frames(1);
        run.z_moved = camera_z() + 6;
        run.fov_moved = 60 - camera->field_of_view;
        run.x_moved = rig->transform().position().x;
    }
    engine.time().set_time_scale(1);
    EXPECT_NEAR(runs[0].z_moved, 3.0f * 5 / 60, 1e-5f);
    // The tolerance of 10 is 1 percent, which leaves room for float rounding in a difference as
    // small as 0.00025.
    EXPECT_NEAR(runs[0].z_moved / runs[1].z_moved, 1000.0f, 10.0f);
    EXPECT_NEAR(runs[0].fov_moved / runs[1].fov_moved, 1000.0f, 10.0f);
    EXPECT_NEAR(runs[0].x_moved / runs[1].x_moved, 1000.0f, 10.0f);
}

}  // namespace
}  // namespace camera_test
