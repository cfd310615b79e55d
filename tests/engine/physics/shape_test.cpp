// Collider shapes: sizes and scales as Bullet sees them (through ray casts), surfaces for the
// navigation bake, mesh colliders, and degenerate settings that must give one log line and no
// shape rather than a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "physics_probes.h"

namespace bt::test {
namespace {

const float kNan = std::numeric_limits<float>::quiet_NaN();

// Distance from `origin` along `dir` to whatever is hit, or -1.
float ray(PhysicsWorld& w, glm::vec3 origin, glm::vec3 dir) {
    // A real distance is not negative, so -1 can stand for a miss. Triggers are not asked for and
    // would count as a miss.
    RaycastHit hit;
    return w.raycast(origin, dir, 100, PhysicsWorld::kAllLayers, hit) ? hit.distance : -1.0f;
}

// Gives the object a square floor of two triangles in its own y = 0 plane, reaching `half` to each
// side. The two triangles share the diagonal where x = z.
MeshCollider& floor_mesh(GameObject& o, float half) {
    auto& m = o.add_component<MeshCollider>();
    m.vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    m.indices = {0, 2, 1, 0, 3, 2};  // facing up
    // Called only after both arrays are filled, so the collider takes them up together.
    m.refresh();
    return m;
}

TEST_F(PhysicsTest, ShapesHaveTheirScaledSizes) {
    GameObject& b = box("Box", {0, 0, 0}, {1, 1, 1});
    // Width 1 scaled by 2 puts the face 1 from the centre, and 5 - 1 = 4. No step has run, so the
    // cast must see the new scale by itself.
    b.transform().set_local_scale({2, 1, 1});
    EXPECT_NEAR(ray(physics, {-5, 0, 0}, {1, 0, 0}), 4.0f, 1e-3f);

    GameObject& s = engine.create_object("Ball");
    s.transform().set_position({0, 0, 10});
    auto& sc = s.add_component<SphereCollider>();
    sc.radius = 0.5f;
    sc.center = {0, 0, 1};
    // The radius becomes 0.5 * 3 = 1.5 in all directions, although only y is scaled. The centre
    // offset is scaled axis by axis, so it stays 1 on z and the ray is aimed at z = 11.
    s.transform().set_local_scale({1, 3, 1});  // a ball takes the largest axis
    EXPECT_NEAR(ray(physics, {-5, 0, 11}, {1, 0, 0}), 5 - 1.5f, 1e-3f);  // centre (0, 0, 1) unscaled on z

    GameObject& c = engine.create_object("Capsule");
    c.transform().set_position({0, 0, 20});
    auto& cc = c.add_component<CapsuleCollider>();
    cc.radius = 0.5f;
    // The height includes the round ends: 3 along x reaches 1.5 from the centre. If the ends came
    // on top, the reach would be 2 and the first cast below would give 3 instead of 3.5.
    cc.height = 3;
    cc.direction = 0;
    // Bullet casts rays at capsules to within a few millimetres.
    EXPECT_NEAR(ray(physics, {-5, 0, 20}, {1, 0, 0}), 5 - 1.5f, 0.01f);
    EXPECT_NEAR(ray(physics, {0, 5, 20}, {0, -1, 0}), 5 - 0.5f, 0.01f);
    // A rotated object turns its capsule: along x becomes along z.
    c.transform().set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // The position handed over is the one the capsule already has, so the turn is the only
    // difference the next cast can find.
    physics.teleport(c, c.transform().position());
    EXPECT_NEAR(ray(physics, {0, 0, 15}, {0, 0, 1}), 5 - 1.5f, 0.01f);

    // Settings changed in place are picked up at the next step.
    b.get_component<BoxCollider>()->size = {2, 1, 1};
    // Size 2 and scale 2 together make a half width of 2, hence 5 - 2 = 3. With the scale back at
    // 1 the half width is 1, and the distance returns to 4.
    steps(1);
    EXPECT_NEAR(ray(physics, {-5, 0, 0}, {1, 0, 0}), 3.0f, 1e-3f);
    b.transform().set_local_scale({1, 1, 1});
    steps(1);
    EXPECT_NEAR(ray(physics, {-5, 0, 0}, {1, 0, 0}), 4.0f, 1e-3f);
}

// A broken set-up: `make` adds the bad collider to a fresh object that bears the case's name, by
// which its log line is found.
struct Degenerate {
    const char* name;
    std::function<void(GameObject&)> make;
};

TEST_F(PhysicsTest, DegenerateShapesLogOnceAndHaveNoShape) {
    const Degenerate cases[] = {
        {"FlatBox", [](GameObject& o) { o.add_component<BoxCollider>().size = {0, 1, 1}; }},
        {"NegativeBox", [](GameObject& o) { o.add_component<BoxCollider>().size = {1, -1, 1}; }},
        {"NanBox", [](GameObject& o) { o.add_component<BoxCollider>().size = {1, kNan, 1}; }},
        {"NanCenter", [](GameObject& o) { o.add_component<BoxCollider>().center = {kNan, 0, 0}; }},
        {"ScaledToNothing",
         [](GameObject& o) {
             // The scale is set before the collider is added, so the box is flat on y from the
             // beginning although its own size is untouched.
             o.transform().set_local_scale({1, 0, 1});
             o.add_component<BoxCollider>();
         }},
        {"ZeroBall", [](GameObject& o) { o.add_component<SphereCollider>().radius = 0; }},
        {"NanBall", [](GameObject& o) { o.add_component<SphereCollider>().radius = kNan; }},
        {"ThinCapsule", [](GameObject& o) { o.add_component<CapsuleCollider>().radius = -0.5f; }},
        {"CapsuleAxis3", [](GameObject& o) { o.add_component<CapsuleCollider>().direction = 3; }},
        {"EmptyMesh", [](GameObject& o) { o.add_component<MeshCollider>(); }},
        {"MeshBadIndex",
         [](GameObject& o) {
             auto& m = o.add_component<MeshCollider>();
             m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
             // Only 0 to 2 are valid with three vertices, so 7 points past the end.
             m.indices = {0, 1, 7};
         }},
        {"MeshShortIndices",
         [](GameObject& o) {
             auto& m = o.add_component<MeshCollider>();
             m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
             // Two indices do not make up a triangle.
             m.indices = {0, 1};
         }},
        {"MeshNanVertex",
         [](GameObject& o) {
             auto& m = o.add_component<MeshCollider>();
             m.vertices = {{0, 0, 0}, {1, kNan, 0}, {0, 0, 1}};
             m.indices = {0, 1, 2};
         }},
    };
    for (const Degenerate& c : cases) {
        // Cleared for each case, so the counts below belong to this object alone.
        Log::clear_capture();
        GameObject& o = engine.create_object(c.name);
        c.make(o);
        // Three steps, so that a shape refused anew in each step would log three times and fail
        // the count.
        steps(3);
        EXPECT_EQ(log_lines_with(c.name), 1) << c.name << " logs once, naming the object";
        EXPECT_EQ(log_lines_with("no collision shape"), 1) << c.name;
        // Looked up through the base class, because the cases add different kinds of collider.
        Collider* col = o.get_component<Collider>();
        ASSERT_NE(col, nullptr);
        EXPECT_FALSE(col->in_world()) << c.name;
        EXPECT_FLOAT_EQ(ray(physics, {-5, 0, 0}, {1, 0, 0}), -1.0f) << c.name;
        std::vector<glm::vec3> tris;
        col->world_triangles(tris);  // must not crash; nothing usable to give
        for (const glm::vec3& p : tris) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        bt::destroy(o);
        engine.step(0.0);
    }
}

TEST_F(PhysicsTest, FixingADegenerateShapeBringsItIn) {
    GameObject& o = box("Box", {0, 0, 0}, {0, 1, 1});
    steps(1);
    EXPECT_FALSE(o.get_component<BoxCollider>()->in_world());
    o.get_component<BoxCollider>()->size = {1, 1, 1};
    // The changed size is picked up during the step. The box is then 1 wide, its face is at x =
    // -0.5, and the ray from -5 covers 4.5.
    steps(1);
    EXPECT_TRUE(o.get_component<BoxCollider>()->in_world());
    EXPECT_NEAR(ray(physics, {-5, 0, 0}, {1, 0, 0}), 4.5f, 1e-3f);
}

TEST_F(PhysicsTest, DegenerateColliderLeavesAFiniteFallingBody) {
    GameObject& o = engine.create_object("Crate");
    o.add_component<BoxCollider>().size = {kNan, 1, 1};
    auto& rb = o.add_component<Rigidbody>();
    steps(10);
    // One line in ten steps. The body must still fall normally, so the NaN size may not leak into
    // its mass or motion: 0.2 s of gravity gives 1.962 m/s.
    EXPECT_EQ(log_lines_with("Crate"), 1);
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.2f, 1e-3f);
    EXPECT_TRUE(std::isfinite(o.transform().position().y));
}

// World triangles: bounds, outward winding, none degenerate.
struct Surface {
    // The bounds start crossed over, so the first corner replaces both. With no triangles they
    // stay crossed and cannot match an expected box.
    glm::vec3 lo{1e9f}, hi{-1e9f};
    int triangles = 0;
    int inward = 0;
};

// Collects bounds and counts from a collider's triangles. `inside` must be a point behind all the
// faces: the centre will do for a convex shape, and a point below it for a flat floor.
Surface survey(const Collider& c, glm::vec3 inside) {
    std::vector<glm::vec3> t;
    c.world_triangles(t);
    Surface s;
    EXPECT_EQ(t.size() % 3, 0u);
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        glm::vec3 n = glm::cross(t[i + 1] - t[i], t[i + 2] - t[i]);
        glm::vec3 mid = (t[i] + t[i + 1] + t[i + 2]) / 3.0f;
        // The normal has to point away from `inside`. A triangle without area has a zero normal
        // and a product of 0, so `<=` counts it as a failure too.
        if (glm::dot(n, mid - inside) <= 0) ++s.inward;
        ++s.triangles;
        for (int k = 0; k < 3; ++k) {
            s.lo = glm::min(s.lo, t[i + k]);
            s.hi = glm::max(s.hi, t[i + k]);
        }
    }
    return s;
}

void expect_near(glm::vec3 a, glm::vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(PhysicsTest, WorldTrianglesCoverEachShapeFacingOutwards) {
    GameObject& b = box("Box", {10, 1, 0}, {2, 1, 4});
    b.transform().set_local_scale({1, 2, 1});
    b.get_component<BoxCollider>()->center = {0, 0.5f, 0};
    // The centre offset 0.5 is doubled by the scale, which puts the middle at y = 1 + 1 = 2. The
    // height is doubled as well, so the box runs from y = 1 to 3.
    Surface bs = survey(*b.get_component<BoxCollider>(), {10, 2, 0});
    EXPECT_EQ(bs.triangles, 12);
    EXPECT_EQ(bs.inward, 0);
    expect_near(bs.lo, {9, 1, -2}, 1e-4f, "box low corner");
    expect_near(bs.hi, {11, 3, 2}, 1e-4f, "box high corner");

    // A mirrored box still faces outwards.
    b.transform().set_local_scale({-1, 2, 1});
    // A negative scale on one axis reverses the winding, so the collider must turn its triangles
    // round again.
    EXPECT_EQ(survey(*b.get_component<BoxCollider>(), {10, 2, 0}).inward, 0);

    GameObject& s = engine.create_object("Ball");
    s.transform().set_position({0, 5, 0});
    s.add_component<SphereCollider>().radius = 2;
    Surface ss = survey(*s.get_component<SphereCollider>(), {0, 5, 0});
    EXPECT_GT(ss.triangles, 40);
    EXPECT_EQ(ss.inward, 0);
    // The tight tolerance demands corners right at the poles, 5 + 2 and 5 - 2; a coarse ball
    // without them would fall short.
    EXPECT_NEAR(ss.hi.y, 7, 1e-4f);
    EXPECT_NEAR(ss.lo.y, 3, 1e-4f);

    GameObject& c = engine.create_object("Capsule");
    auto& cc = c.add_component<CapsuleCollider>();
    cc.radius = 0.5f;
    cc.height = 4;
    cc.direction = 2;
    Surface cs = survey(cc, {0, 0, 0});
    EXPECT_EQ(cs.inward, 0);
    // Height 4 along z reaches 2 each way with the round ends included, while x is limited by the
    // radius.
    EXPECT_NEAR(cs.lo.z, -2, 1e-4f);
    EXPECT_NEAR(cs.hi.z, 2, 1e-4f);
    EXPECT_NEAR(cs.hi.x, 0.5f, 1e-4f);

    GameObject& m = engine.create_object("Floor");
    m.transform().set_position({0, -1, 0});
    m.transform().set_local_scale({2, 1, 2});
    // The floor lies at y = -1 and the point one unit below it, so triangles that face up count as
    // outward. Half size 5 with scale 2 gives the bounds at 10.
    Surface ms = survey(floor_mesh(m, 5), {0, -2, 0});
    EXPECT_EQ(ms.triangles, 2);
    EXPECT_EQ(ms.inward, 0);
    expect_near(ms.lo, {-10, -1, -10}, 1e-4f, "mesh low corner");
    expect_near(ms.hi, {10, -1, 10}, 1e-4f, "mesh high corner");
}

TEST_F(PhysicsTest, StaticnessFollowsTheBodyAbove) {
    GameObject& root = box("Root", {0, 0, 0}, {1, 1, 1});
    GameObject& child = root.create_child("Child");
    auto& cc = child.add_component<SphereCollider>();
    EXPECT_TRUE(cc.is_static());
    // The body comes after both colliders. The child and the root must find it at once, without a
    // step in between.
    auto& rb = root.add_component<Rigidbody>();
    EXPECT_FALSE(cc.is_static());
    EXPECT_EQ(cc.attached_rigidbody(), &rb);
    EXPECT_EQ(root.get_component<BoxCollider>()->attached_rigidbody(), &rb);
}

TEST_F(PhysicsTest, BallRestsOnAMeshFloor) {
    GameObject& f = engine.create_object("Floor");
    floor_mesh(f, 5);
    GameObject& b = ball("Ball", {0, 2, 0}, 0.5f, 1, true);
    auto& rec = record(b, "B");
    steps(100);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    // A single enter in two seconds means that the ball did not lose contact and land a second
    // time.
    EXPECT_EQ(rec.count("collision_enter"), 1);
    // With x = z the ray comes down exactly on the diagonal shared by both triangles, so a gap
    // between them would show as a miss.
    EXPECT_NEAR(ray(physics, {3, 5, 3}, {0, -1, 0}), 5.0f, 1e-3f);
}

TEST_F(PhysicsTest, MeshOnAMovingBodyIsLeftOutWithALogLine) {
    GameObject& o = engine.create_object("Rock");
    floor_mesh(o, 1);
    auto& rb = o.add_component<Rigidbody>();
    // Two steps with one line expected: the mesh is reported when it is left out, not again in the
    // next step.
    steps(2);
    EXPECT_EQ(log_lines_with("left out of the body of Rock"), 1);
    EXPECT_FALSE(o.get_component<MeshCollider>()->in_world());
    // Kinematic, it takes part.
    rb.set_kinematic(true);
    steps(1);
    EXPECT_TRUE(o.get_component<MeshCollider>()->in_world());
    // A miss would be -1, so any positive distance proves that the mesh is back in the world.
    EXPECT_GT(ray(physics, {0.5f, 5, 0.5f}, {0, -1, 0}), 0.0f);
}

}  // namespace
}  // namespace bt::test
