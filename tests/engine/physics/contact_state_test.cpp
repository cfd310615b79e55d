// Contact state kept from step to step: a pair that parts and meets again enters again, a
// pair nobody listened to is still known when a listener joins, a collider that turns into a
// trigger ends one contact and begins the other, and many pairs report in registration order.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "physics_probes.h"

namespace bt::test {
namespace {

using V = std::vector<std::string>;

TEST_F(PhysicsTest, PairThatPartsAndMeetsAgainEntersAgain) {
    GameObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& b = ball("Ball", {0, 0.5f, 0}, 0.5f, 1, true);
    auto& rec = record(b, "B");
    record(ground, "G");
    steps(5);
    ASSERT_EQ(rec.count("collision_enter"), 1);
    // Up by a few centimetres: apart for a few steps, then down again onto the same ground.
    b.get_component<Rigidbody>()->move_to({0, 0.6f, 0});
    b.get_component<Rigidbody>()->set_velocity({0, 0, 0});
    journal.clear();
    steps(30);
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal[0], "G:collision_leave:Ball");
    EXPECT_EQ(journal[1], "B:collision_leave:Ground");
    const auto again = std::find(journal.begin(), journal.end(), "G:collision_enter:Ball");
    ASSERT_NE(again, journal.end()) << "meeting again is an enter, not a stay";
    ASSERT_NE(again + 1, journal.end());
    EXPECT_EQ(again[1], "B:collision_enter:Ground");
    for (auto it = again + 2; it != journal.end(); ++it)
        EXPECT_NE(it->find("collision_stay"), std::string::npos) << "then it rests: " << *it;
    EXPECT_EQ(rec.count("collision_enter"), 2);
}

TEST_F(PhysicsTest, LateListenerHearsStaysWithTheirPoints) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& b = ball("Ball", {0, 0.5f, 0}, 0.5f, 1, true);
    steps(5);  // touching, with no one listening
    auto& rec = record(b, "B");
    steps(2);
    EXPECT_EQ(of("B"), (V{"collision_stay:Ground", "collision_stay:Ground"}))
        << "the contact began before the listener came";
    EXPECT_GT(rec.stay_contacts, 0u);
}

TEST_F(PhysicsTest, SolidTurnedTriggerEndsOneContactBeginsOther) {
    GameObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& b = ball("Ball", {0, 0.5f, 0}, 0.5f, 1, false);
    record(b, "B");
    steps(3);
    journal.clear();
    ground.get_component<BoxCollider>()->is_trigger = true;
    steps(1);
    EXPECT_EQ(of("B"), (V{"collision_leave:Ground", "trigger_enter:Ground"}));
    journal.clear();
    ground.get_component<BoxCollider>()->is_trigger = false;
    steps(1);
    EXPECT_EQ(of("B"), (V{"trigger_leave:Ground", "collision_enter:Ground"}));
}

// Balls registered before and after the ground they rest on: each step's reports go pair by
// pair in the order of the earlier collider of each pair, then of the later one.
TEST_F(PhysicsTest, ManyPairsReportInRegistrationOrder) {
    GameObject& a = ball("A", {-2, 0.5f, 0}, 0.5f, 1, true);
    GameObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& c = ball("C", {2, 0.5f, 0}, 0.5f, 1, true);
    GameObject& d = ball("D", {0, 0.5f, 2}, 0.5f, 1, true);
    record(d, "D");
    record(ground, "G");
    record(a, "A");
    record(c, "C");
    steps(5);
    journal.clear();
    steps(1);
    EXPECT_EQ(journal, (V{"A:collision_stay:Ground", "G:collision_stay:A", "G:collision_stay:C",
                          "C:collision_stay:Ground", "G:collision_stay:D", "D:collision_stay:Ground"}));
    // The ground goes: every ball hears its leave at once, and nothing touches any more.
    journal.clear();
    ground.get_component<BoxCollider>()->set_enabled(false);
    EXPECT_EQ(journal, (V{"A:collision_leave:Ground", "C:collision_leave:Ground", "D:collision_leave:Ground"}));
    journal.clear();
    steps(1);
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace bt::test
