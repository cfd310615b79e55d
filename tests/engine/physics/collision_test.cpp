// Collision reports: the relative velocity of an impact, contact points and normals, stays
// while resting and the leave when bodies part.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "physics_probes.h"

namespace bt::test {
namespace {

using V = std::vector<std::string>;

constexpr float kTol = 1e-3f;

TEST_F(PhysicsTest, BallHittingAWallReportsSpeedOnBothSides) {
    GameObject& wall = box("Wall", {0, 0, 0}, {1, 4, 4});
    GameObject& b = ball("Ball", {-3, 0, 0}, 0.5f);
    b.get_component<Rigidbody>()->set_velocity({4, 0, 0});
    auto& wall_rec = record(wall, "W");
    auto& ball_rec = record(b, "B");
    steps(40);

    ASSERT_EQ(ball_rec.collisions.size(), 1u);
    ASSERT_EQ(wall_rec.collisions.size(), 1u);
    const Collision& seen_by_ball = ball_rec.collisions[0];
    const Collision& seen_by_wall = wall_rec.collisions[0];
    // The other's velocity minus ours, as it was before the impact was resolved.
    EXPECT_NEAR(seen_by_ball.relative_velocity.x, -4.0f, kTol);
    EXPECT_NEAR(seen_by_wall.relative_velocity.x, 4.0f, kTol);
    EXPECT_NEAR(seen_by_ball.relative_velocity.y, 0.0f, kTol);
    EXPECT_EQ(seen_by_ball.game_object.get(), &wall);
    EXPECT_EQ(seen_by_wall.game_object.get(), &b);
    EXPECT_EQ(seen_by_wall.rigidbody.get(), b.get_component<Rigidbody>());
    EXPECT_FALSE(seen_by_ball.rigidbody) << "the wall is static";
    EXPECT_EQ(seen_by_ball.collider.get(), wall.get_component<BoxCollider>());
    EXPECT_EQ(seen_by_ball.this_collider.get(), b.get_component<SphereCollider>());

    // Contacts on the wall's face; each normal points from the other collider towards us.
    ASSERT_FALSE(seen_by_ball.contacts.empty());
    for (const ContactPoint& p : seen_by_ball.contacts) {
        EXPECT_NEAR(p.point.x, -0.5f, 0.02f);
        EXPECT_NEAR(p.normal.x, -1.0f, kTol);
    }
    ASSERT_FALSE(seen_by_wall.contacts.empty());
    EXPECT_NEAR(seen_by_wall.contacts[0].normal.x, 1.0f, kTol);
    EXPECT_LT(b.get_component<Rigidbody>()->velocity().x, 0.5f) << "the wall stopped or bounced the ball";
    EXPECT_EQ(ball_rec.count("trigger_enter"), 0);
}

TEST_F(PhysicsTest, TwoBodiesMeetingHeadOnReportTheSumOfTheirSpeeds) {
    GameObject& a = ball("A", {-2, 0, 0}, 0.5f);
    GameObject& b = ball("B", {2, 0, 0}, 0.5f, 2.0f);
    a.get_component<Rigidbody>()->set_velocity({3, 0, 0});
    b.get_component<Rigidbody>()->set_velocity({-2, 0, 0});
    auto& ra = record(a, "A");
    auto& rb = record(b, "B");
    steps(40);  // they meet after 0.6 s
    ASSERT_EQ(ra.collisions.size(), 1u);
    ASSERT_EQ(rb.collisions.size(), 1u);
    EXPECT_NEAR(ra.collisions[0].relative_velocity.x, -5.0f, kTol);
    EXPECT_NEAR(rb.collisions[0].relative_velocity.x, 5.0f, kTol);
}

TEST_F(PhysicsTest, BallDroppedFromRestHitsTheGroundAtTheFallSpeed) {
    GameObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    const float drop = 2.0f;  // from the ball's lowest point to the ground
    GameObject& b = ball("Ball", {0, drop + 0.5f, 0}, 0.5f, 1, true);
    auto& rec = record(b, "B");
    record(ground, "G");
    steps(60);
    ASSERT_EQ(rec.collisions.size(), 1u);
    const glm::vec3 rv = rec.collisions[0].relative_velocity;
    // sqrt(2 g h) = 6.26 m/s; a step of 0.02 s changes the speed by 0.2 m/s.
    EXPECT_NEAR(rv.y, std::sqrt(2 * 9.81f * drop), 0.25f);
    EXPECT_NEAR(rv.x, 0.0f, kTol);
    EXPECT_NEAR(rv.z, 0.0f, kTol);
    // Resting: it keeps touching, every step.
    const int stays = rec.count("collision_stay");
    steps(10);
    EXPECT_EQ(rec.count("collision_stay"), stays + 10);
    EXPECT_EQ(rec.count("collision_leave"), 0);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);

    // Lifted away: the contact ends at the next step, on both sides.
    journal.clear();
    b.get_component<Rigidbody>()->move_to({0, 5, 0});
    steps(1);
    EXPECT_EQ(of("B"), V{"collision_leave:Ground"});
    EXPECT_EQ(of("G"), V{"collision_leave:Ball"});
}

TEST_F(PhysicsTest, KinematicBodiesDoNotCollideWithStaticOnes) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& k = ball("Lift", {0, 0.4f, 0}, 0.5f);
    k.get_component<Rigidbody>()->set_kinematic(true);
    auto& rec = record(k, "K");
    steps(3);
    EXPECT_TRUE(journal.empty()) << "no collision report without a moving body";
    EXPECT_EQ(rec.count("collision_enter"), 0);
    EXPECT_NEAR(k.transform().position().y, 0.4f, 1e-6f) << "not pushed out either";
}

}  // namespace
}  // namespace bt::test
