// Ray casts: the nearest hit on the layers asked for, triggers only on request, the parts of a
// body filtered one by one, bad rays refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "physics_probes.h"

namespace bt::test {
namespace {

class RaycastTest : public PhysicsTest {
protected:
    // Unit boxes along +x: Near (layer 3) at x = 2, Far (layer 5) at x = 4, a trigger (layer 5) at 6.
    // Created far to near so that registration order cannot pass for distance order.
    void SetUp() override {
        // The base set-up has to come first, because it loads the scene and clears the captured
        // log before the boxes are made.
        PhysicsTest::SetUp();
        box("Zone", {6, 0, 0}, {1, 1, 1}, true).set_layer(5);
        box("Far", {4, 0, 0}, {1, 1, 1}).set_layer(5);
        box("Near", {2, 0, 0}, {1, 1, 1}).set_layer(3);
    }
};

// One cast from the origin along +x. The distance is compared only when a hit is expected, so the
// rows without one just carry 0.
struct RayCase {
    const char* name;
    uint32_t mask;
    bool triggers;
    float max_distance;
    const char* expected;  // nullptr: no hit
    float distance;
};

TEST_F(RaycastTest, NearestHitOnTheLayersAsked) {
    // The boxes are one unit wide, so their near faces lie half a unit before their centres: Near
    // at 2 - 0.5 = 1.5 and Far at 4 - 0.5 = 3.5. The last two rows stop just short of Near's face
    // (1.4) and just past it (1.6).
    const RayCase cases[] = {
        {"all layers", PhysicsWorld::kAllLayers, false, 100, "Near", 1.5f},
        {"layer 3 only", 1u << 3, false, 100, "Near", 1.5f},
        {"layer 5 skips Near", 1u << 5, false, 100, "Far", 3.5f},
        {"layers 3 and 5", (1u << 3) | (1u << 5), false, 100, "Near", 1.5f},
        {"an empty layer", 1u << 7, false, 100, nullptr, 0},
        {"no layers", 0, false, 100, nullptr, 0},
        {"too short", PhysicsWorld::kAllLayers, false, 1.4f, nullptr, 0},
        {"just long enough", PhysicsWorld::kAllLayers, false, 1.6f, "Near", 1.5f},
    };
    for (const RayCase& c : cases) {
        // A fresh hit for each row, so nothing left from an earlier cast can satisfy the checks.
        RaycastHit hit;
        const bool found = physics.raycast({0, 0, 0}, {1, 0, 0}, c.max_distance, c.mask, hit, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(found) << c.name;
            continue;
        }
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(hit.game_object->name(), c.expected) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        // The ray starts at x = 0 and runs along +x, which makes the hit's x equal to its
        // distance.
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f) << c.name;
        EXPECT_EQ(hit.collider.get(), hit.game_object->get_component<BoxCollider>()) << c.name;
        EXPECT_FALSE(hit.rigidbody) << c.name;
    }
}

TEST_F(RaycastTest, TriggersOnlyWhenAsked) {
    RaycastHit hit;
    // Only the trigger is on layer 5 past x = 4.5.
    EXPECT_FALSE(physics.raycast({5, 0, 0}, {1, 0, 0}, 100, 1u << 5, hit));
    // The start at x = 5 is beyond Far, which ends at 4.5, so the same ray and mask can meet only
    // Zone, whose face is at 5.5. The cast above left the last argument out, which shows that
    // triggers are skipped by default.
    ASSERT_TRUE(physics.raycast({5, 0, 0}, {1, 0, 0}, 100, 1u << 5, hit, true));
    EXPECT_EQ(hit.game_object->name(), "Zone");
}

TEST_F(RaycastTest, AllHitsNearestFirst) {
    // The direction has length 2 on purpose. Distances must still come out in world units: Zone's
    // face is 5.5 away, where counting in lengths of the direction would give 2.75.
    auto hits = physics.raycast_all({0, 0, 0}, {2, 0, 0}, 100, PhysicsWorld::kAllLayers, true);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].game_object->name(), "Near");
    EXPECT_EQ(hits[1].game_object->name(), "Far");
    EXPECT_EQ(hits[2].game_object->name(), "Zone");
    EXPECT_NEAR(hits[2].distance, 5.5f, 1e-3f);
    // Far and Zone share layer 5, but without the trigger flag only Far is left.
    EXPECT_EQ(physics.raycast_all({0, 0, 0}, {1, 0, 0}, 100, 1u << 5).size(), 1u);
}

TEST_F(RaycastTest, BadRaysAreRefusedWithALogLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RaycastHit hit;
    EXPECT_FALSE(physics.raycast({nan, 0, 0}, {1, 0, 0}, 100, PhysicsWorld::kAllLayers, hit));
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 0}, 100, PhysicsWorld::kAllLayers, hit));
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {1, 0, 0}, nan, PhysicsWorld::kAllLayers, hit));
    // One line for each of the three casts above: a NaN origin, a direction of zero length and a
    // NaN distance.
    EXPECT_EQ(log_lines_with("ray cast refused"), 3);
    // An endless ray is fine.
    EXPECT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, std::numeric_limits<float>::infinity(),
                                PhysicsWorld::kAllLayers, hit));
}

TEST_F(PhysicsTest, EachPartOfABodyIsFilteredByItsOwnLayer) {
    GameObject& dog = engine.create_object("Dog");
    dog.transform().set_position({5, 0, 0});
    dog.add_component<Rigidbody>().set_use_gravity(false);
    // The body sits at x = 5, so Front's centre is at 4 and its surface starts at 3.5; Back's
    // centre is at 6 and its surface starts at 5.5.
    GameObject& front = dog.create_child("Front");
    front.transform().set_local_position({-1, 0, 0});
    front.add_component<SphereCollider>().radius = 0.5f;
    front.set_layer(1);
    GameObject& back = dog.create_child("Back");
    back.transform().set_local_position({1, 0, 0});
    back.add_component<SphereCollider>().radius = 0.5f;
    back.set_layer(2);

    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, 100, PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.game_object.get(), &front);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    // The hit names the child that owns the collider, while the body is the one on the parent.
    EXPECT_EQ(hit.rigidbody.get(), dog.get_component<Rigidbody>());
    // Front lies in the way on layer 1. The ray has to pass through it to reach Back, so the mask
    // is applied to the single part and not to the body as a whole.
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, 100, 1u << 2, hit));
    EXPECT_EQ(hit.game_object.get(), &back);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

TEST_F(PhysicsTest, RayCastsSeeTeleportsAtOnce) {
    GameObject& b = ball("Ball", {0, 0, 10}, 0.5f);
    steps(1);
    RaycastHit hit;
    EXPECT_FALSE(physics.raycast({-5, 0, 0}, {1, 0, 0}, 100, PhysicsWorld::kAllLayers, hit));
    // No step runs between this and the next cast, so the move must reach both the transform and
    // the collision world at once. The ball's near side is then at x = -0.5, which is 4.5 from the
    // start.
    b.get_component<Rigidbody>()->move_to({0, 0, 0});
    EXPECT_EQ(b.transform().position(), glm::vec3(0, 0, 0));
    ASSERT_TRUE(physics.raycast({-5, 0, 0}, {1, 0, 0}, 100, PhysicsWorld::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

}  // namespace
}  // namespace bt::test
