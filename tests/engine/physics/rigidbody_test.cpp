// Rigid bodies: the four force modes on a known mass, torques, kinematic bodies following
// their transform, teleports, constraints, drag and refused input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "physics_probes.h"

namespace bt::test {
namespace {

// Far below 0.02, the smallest speed change in the tables below, so a wrong mode cannot slip
// through.
constexpr float kTol = 1e-4f;

// Two questions tell the modes apart: whether the push acts at once or over the next step, and
// whether mass divides it. A force of 10 on 2 kg is 5 m/s², which makes 0.1 m/s in one step of
// 0.02 s; the same number as an impulse gives 5 m/s at once.
struct ModeCase {
    ForceMode mode;
    const char* name;
    float at_once;     // speed change before any step
    float after_step;  // speed change after one 0.02 s step
};

// A push of 10 along x on a 2 kg ball.
const ModeCase kLinear[] = {
    {ForceMode::Force, "force", 0, 10.0f / 2 * 0.02f},
    {ForceMode::Acceleration, "acceleration", 0, 10.0f * 0.02f},
    {ForceMode::Impulse, "impulse", 10.0f / 2, 10.0f / 2},
    {ForceMode::VelocityChange, "velocity change", 10.0f, 10.0f},
};

TEST_F(PhysicsTest, ForceModesOnAKnownMass) {
    for (const ModeCase& c : kLinear) {
        GameObject& o = ball(c.name, {0, 0, 0}, 0.5f, 2.0f);
        o.set_layer(1);
        auto& rb = *o.get_component<Rigidbody>();
        steps(1);  // in the world
        rb.add_force({10, 0, 0}, c.mode);
        // Read before a step has run: the two continuous modes must still show 0, the two instant
        // ones their full change.
        EXPECT_NEAR(rb.velocity().x, c.at_once, kTol) << c.name;
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.after_step, kTol) << c.name;
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.after_step, kTol) << c.name << ": a force lasts one step";
        EXPECT_NEAR(rb.velocity().y, 0, kTol) << c.name;
        bt::destroy(o);
        // The balls are all made at the origin, so the old one is cleared away in a frame of no
        // length before the next is created. It goes to the engine directly because steps() would
        // advance time by 0.02 s.
        engine.step(0.0);
    }
}

// A twist of 1 about y on a 2 kg ball of radius 0.5: inertia 0.4 m r² = 0.2 kg m².
const ModeCase kAngular[] = {
    {ForceMode::Force, "torque", 0, 1.0f / 0.2f * 0.02f},
    {ForceMode::Acceleration, "angular acceleration", 0, 1.0f * 0.02f},
    {ForceMode::Impulse, "angular impulse", 1.0f / 0.2f, 1.0f / 0.2f},
    {ForceMode::VelocityChange, "spin change", 1.0f, 1.0f},
};

TEST_F(PhysicsTest, TorqueModesOnAKnownInertia) {
    for (const ModeCase& c : kAngular) {
        GameObject& o = ball(c.name, {0, 0, 0}, 0.5f, 2.0f);
        auto& rb = *o.get_component<Rigidbody>();
        // Drag would take a little off the spin in each step and spoil the exact values.
        rb.set_angular_drag(0);
        steps(1);
        rb.add_torque({0, 1, 0}, c.mode);
        EXPECT_NEAR(rb.angular_velocity().y, c.at_once, kTol) << c.name;
        steps(1);
        EXPECT_NEAR(rb.angular_velocity().y, c.after_step, kTol) << c.name;
        bt::destroy(o);
        engine.step(0.0);
    }
}

TEST_F(PhysicsTest, ForcesGivenBeforeTheBodyIsInTheWorldAreKept) {
    GameObject& o = engine.create_object("Coin");
    // Inactive from the start, so the body is not yet in the world when the pushes arrive and they
    // have to be stored. They use different axes and modes so that each can be checked by itself.
    o.set_active(false);
    o.add_component<BoxCollider>();
    auto& rb = o.add_component<Rigidbody>();
    rb.set_use_gravity(false);
    rb.add_force({0, 500, 0}, ForceMode::Force);
    rb.add_force({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb.in_world());
    o.set_active(true);
    steps(1);
    // The mass is left at its default and counts as 1 here: 500 over one step of 0.02 s gives 10
    // m/s.
    EXPECT_NEAR(rb.velocity().y, 500.0f * 0.02f, kTol);
    EXPECT_NEAR(rb.velocity().z, 3.0f, kTol);
}

TEST_F(PhysicsTest, RelativeForcesUseTheObjectsAxes) {
    GameObject& o = ball("Ball", {0, 0, 0}, 0.5f);
    o.transform().set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // forward is +x
    auto& rb = *o.get_component<Rigidbody>();
    // A quarter turn about y carries local +z onto world +x, so the local push (0, 0, 2) must show
    // up as (2, 0, 0).
    rb.add_relative_force({0, 0, 2}, ForceMode::VelocityChange);
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 2.0f, kTol);
    EXPECT_NEAR(rb.velocity().z, 0.0f, kTol);
}

TEST_F(PhysicsTest, GravityDragAndConstraints) {
    GameObject& falling = ball("Falling", {0, 100, 0}, 0.5f, 1, true);
    GameObject& slowed = ball("Slowed", {10, 0, 0}, 0.5f);
    GameObject& railed = ball("Railed", {20, 0, 0}, 0.5f, 1, true);
    auto& drag = *slowed.get_component<Rigidbody>();
    drag.set_drag(1);
    drag.set_velocity({10, 0, 0});
    auto& rail = *railed.get_component<Rigidbody>();
    rail.set_constraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ);
    // The push has a part on each axis, but only the one along x may survive the constraints.
    rail.add_force({1, 1, 1}, ForceMode::VelocityChange);
    steps(1);
    // Drag divides the speed: 10 / 1.02 = 9.804. Multiplying by 1 - 0.02 would give 9.800, which
    // the tolerance of 0.001 tells apart.
    EXPECT_NEAR(drag.velocity().x, 10.0f / (1 + 0.02f), 1e-3f);
    steps(49);  // one second in all
    // 50 steps of 0.02 s at 9.81 m/s² add up to exactly one second of gravity.
    EXPECT_NEAR(falling.get_component<Rigidbody>()->velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(rail.velocity().x, 1.0f, kTol);
    EXPECT_NEAR(railed.transform().position().y, 0.0f, kTol) << "frozen against gravity";
    EXPECT_NEAR(railed.transform().position().z, 0.0f, kTol);

    physics.set_gravity({0, 0, 0});
    // Taken after the change, so the later comparison shows that a body already in the world
    // follows the new gravity and just keeps its speed.
    const float v = falling.get_component<Rigidbody>()->velocity().y;
    steps(5);
    EXPECT_NEAR(falling.get_component<Rigidbody>()->velocity().y, v, kTol);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
    GameObject& pusher = box("Pusher", {0, 0, 0}, {1, 1, 1});
    auto& k = pusher.add_component<Rigidbody>();
    k.set_kinematic(true);
    // The ball's left side is at 0.7 and the pusher's face at 0.5, so they start 0.2 apart and the
    // push begins only after a few moves.
    GameObject& b = ball("Ball", {1.2f, 0, 0}, 0.5f);
    steps(1);
    for (int i = 0; i < 20; ++i) {
        pusher.transform().translate({0.05f, 0, 0}, Space::World);  // 2.5 m/s
        steps(1);
    }
    // 20 moves of 0.05 make 1.0. The pusher's face ends at x = 1.5, so the ball must have been
    // driven out of its way.
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-5f) << "the body does not move its transform";
    EXPECT_NEAR(pusher.transform().position().y, 0.0f, 1e-6f) << "no gravity on a kinematic body";
    EXPECT_GT(b.transform().position().x, 1.2f + 0.3f) << "pushed along";
    EXPECT_GT(b.get_component<Rigidbody>()->velocity().x, 1.0f);
    // Bullet has it where the transform says.
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({1, 5, 0}, {0, -1, 0}, 10, PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.game_object.get(), &pusher);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformTeleportsIt) {
    GameObject& b = ball("Ball", {0, 0, 0}, 0.5f);
    auto& rb = *b.get_component<Rigidbody>();
    rb.set_velocity({1, 0, 0});
    steps(1);
    b.transform().set_position({0, 10, 0});
    steps(1);
    EXPECT_NEAR(b.transform().position().y, 10.0f, kTol);
    // One step at 1 m/s from the new x = 0 gives 0.02. A result of 0.04 would mean that the
    // distance covered before the teleport was kept.
    EXPECT_NEAR(b.transform().position().x, 0.02f, kTol) << "moved on from the new place, keeping its speed";
}

TEST_F(PhysicsTest, NonFiniteInputIsRefusedAndTheWorldStaysFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    GameObject& b = ball("Ball", {0, 0, 0}, 0.5f, 1, true);
    auto& rb = *b.get_component<Rigidbody>();
    rb.add_force({nan, 0, 0});
    rb.add_force({0, inf, 0}, ForceMode::Impulse);
    rb.add_torque({0, nan, 0});
    rb.set_velocity({nan, 0, 0});
    rb.set_angular_velocity({0, 0, inf});
    rb.move_to({nan, 0, 0});
    physics.teleport(b, {0, inf, 0});
    rb.set_mass(0);
    rb.set_mass(-1);
    rb.set_mass(nan);
    rb.set_drag(nan);
    physics.set_gravity({0, nan, 0});
    // Seven pushes, speeds and moves, three masses and one drag are refused, and each line names
    // the object. The gravity line belongs to the world and is counted separately.
    EXPECT_EQ(log_lines_with("Ball"), 11);
    EXPECT_EQ(log_lines_with("gravity"), 1);
    EXPECT_EQ(rb.mass(), 1.0f);
    // Ten steps are 0.2 s, so the fall speed must be 1.962 m/s, as if none of the refused calls
    // had been made.
    steps(10);
    const glm::vec3 p = b.transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.2f, 1e-3f) << "gravity still acts normally";
    EXPECT_NEAR(p.x, 0.0f, kTol);
}

TEST_F(PhysicsTest, ABodyWithoutCollidersStillFalls) {
    GameObject& o = engine.create_object("Ghost");
    auto& rb = o.add_component<Rigidbody>();
    box("Ground", {0, -2, 0}, {10, 1, 10});
    steps(50);
    EXPECT_NEAR(rb.velocity().y, -9.81f, 1e-3f) << "falls through everything";
    // The ground's top is at y = -1.5. A second of free fall covers about 5 m, so being below -4
    // means the body went straight through.
    EXPECT_LT(o.transform().position().y, -4.0f);
}

TEST_F(PhysicsTest, DisabledBodyLeavesItsCollidersAsStaticOnes) {
    GameObject& b = ball("Ball", {0, 0, 0}, 0.5f, 1, true);
    auto& rb = *b.get_component<Rigidbody>();
    steps(5);
    const float y = b.transform().position().y;
    rb.set_enabled(false);
    // Checked before a step, so the collider must turn static as soon as the body is disabled.
    EXPECT_TRUE(b.get_component<SphereCollider>()->is_static());
    steps(5);
    // Compared exactly, since nothing may move the object any more.
    EXPECT_EQ(b.transform().position().y, y);
    RaycastHit hit;
    // The cast goes through the height where the ball stopped: the collider is still there, but
    // the hit no longer carries a body.
    ASSERT_TRUE(physics.raycast({-5, y, 0}, {1, 0, 0}, 100, PhysicsWorld::kAllLayers, hit));
    EXPECT_FALSE(hit.rigidbody);
    rb.set_enabled(true);
    steps(1);
    EXPECT_LT(b.transform().position().y, y);
}

}  // namespace
}  // namespace bt::test
