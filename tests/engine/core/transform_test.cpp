/*
 * Checks the conversion between angles and rotations, the position arithmetic of parenting, and
 * the refusal of input that would corrupt a transform or the hierarchy. Angles are in degrees, and
 * results are compared within a small tolerance because they pass through floating-point
 * rotations.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/engine.h"

using namespace bt;

namespace {
// Each of the three parts must lie within eps; on failure both vectors are printed.
void expect_near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps))) << a.x << "," << a.y << "," << a.z << " vs " << b.x << ","
                                                        << b.y << "," << b.z;
}
}  // namespace

TEST(Transform, EulerAnglesRoundTripAndDirections) {
    // Angles come back in the range from 0 up to 360, so 350 must return as 350 and not as -10.
    struct Case {
        glm::vec3 euler;
    } cases[] = {{{0, 0, 0}}, {{30, 0, 0}}, {{0, 90, 0}}, {{10, 200, 45}}, {{350, 10, 359}}};
    for (auto& c : cases) expect_near(Transform::euler_of(Transform::from_euler(c.euler)), c.euler, 2e-3f);
    glm::quat yaw90 = Transform::from_euler({0, 90, 0});
    expect_near(yaw90 * glm::vec3(0, 0, 1), {1, 0, 0});  // turning right by 90 looks along +x
}

TEST(Transform, ParentingWithAndWithoutKeepingTheWorldPose) {
    Engine engine;
    GameObject& parent = engine.create_object("parent");
    parent.transform().set_position({10, 0, 0});
    parent.transform().set_euler_angles({0, 90, 0});
    parent.transform().set_local_scale({2, 2, 2});
    GameObject& a = engine.create_object("a");
    a.transform().set_position({10, 0, 5});
    // Keeping the world pose means new local values: the world offset (0, 0, 5) turned back by 90
    // degrees is (-5, 0, 0), and halved for the parent's scale it is (-2.5, 0, 0).
    a.set_parent(&parent, true);
    expect_near(a.transform().position(), {10, 0, 5});
    expect_near(a.transform().lossy_scale(), {1, 1, 1});
    expect_near(a.transform().local_position(), {-2.5f, 0, 0});

    GameObject& b = engine.create_object("b");
    b.transform().set_position({0, 0, 1});
    // Here the local values stay and the world pose moves: (0, 0, 1) doubled is (0, 0, 2), turned
    // it is (2, 0, 0), and added to the parent's position it is (12, 0, 0).
    b.set_parent(&parent, false);
    expect_near(b.transform().local_position(), {0, 0, 1});
    expect_near(b.transform().position(), {12, 0, 0});
    expect_near(b.transform().forward(), {1, 0, 0});

    b.set_parent(nullptr, true);
    expect_near(b.transform().position(), {12, 0, 0});
    EXPECT_EQ(b.parent(), nullptr);
}

TEST(Transform, RefusesNonFiniteValuesAndCycles) {
    Engine engine;
    GameObject& a = engine.create_object("a");
    GameObject& b = a.create_child("b");
    a.transform().set_position({1, 2, 3});
    // One bad part refuses the whole vector, so the zeros for y and z are not applied either.
    a.transform().set_position({NAN, 0, 0});
    expect_near(a.transform().position(), {1, 2, 3});
    // b is already a child of a, so this would close a loop; both parents must stay as they were.
    a.set_parent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}
