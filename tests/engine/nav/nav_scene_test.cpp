// The bake a scene load makes: the active static solid colliders count, the rest do not.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_service.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

using namespace bt;

namespace {

// Builds a scene out of box colliders, loads it, and checks by path finding which of them the
// automatic bake took in. The walls that must not count span the whole floor, so baking one by
// mistake would cut the way east and show in the path. One shorter wall on a child object does
// count, and the path has to bend round it. Loading a second scene without colliders then has to
// drop the mesh. Scenes are registered and services added before the load, because the load is
// what triggers the bake.
BoxCollider& box(GameObject& o, const glm::vec3& size) {
    BoxCollider& b = o.add_component<BoxCollider>();
    b.size = size;
    return b;
}

// A 20 m floor crossed by five full-width walls that must not count (a trigger, an inactive
// one, a disabled one, one on a moving body) and one 12 m wall, on a child, that does.
void town_square(Scene& s) {
    GameObject& ground = s.create_object("Ground");
    // Half the 0.2 m thickness below zero, which puts the walkable top at y = 0.
    ground.transform().set_position({0, -0.1f, 0});
    box(ground, {20, 0.2f, 20});

    // A wall across the full 20 m of z. It returns the object so that each caller can switch it
    // off in its own way.
    auto across = [&](const char* name, float x) -> GameObject& {
        GameObject& o = s.create_object(name);
        o.transform().set_position({x, 1, 0});
        box(o, {0.6f, 2, 20});
        return o;
    };
    across("Trigger", -3).get_component<BoxCollider>()->is_trigger = true;
    // This turns off the whole object; the next line turns off just the collider on an active one.
    across("Hidden", -1.5f).set_active(false);
    across("Disabled", 0).get_component<BoxCollider>()->set_enabled(false);
    GameObject& moving = across("Crate", 1.5f);
    // The Rigidbody is what makes this collider a moving one. Without gravity it does not fall.
    moving.add_component<Rigidbody>().set_use_gravity(false);

    GameObject& block = s.create_object("Block");
    block.transform().set_position({4, 0, 0});
    GameObject& wall = block.create_child("Wall");
    // Local (0, 1, 0) under a parent at x = 4 puts the wall at x from 3.5 to 4.5. A bake that
    // ignored the parent would place it at x = 0.
    wall.transform().set_local_position({0, 1, 0});
    box(wall, {1, 2, 12});

    GameObject& walker = s.create_object("Walker");
    walker.transform().set_position({-7, 0, 0});
    // Added while the scene is being built, so this agent exists before there is a mesh to stand
    // on.
    walker.add_component<NavMeshAgent>();
}

}  // namespace

TEST(NavScene, BakesActiveStaticSolidCollidersOnBuild) {
    Log::set_echo(false);
    Engine engine;
    engine.add_service<PhysicsWorld>();
    NavMeshService& nav = engine.add_service<NavMeshService>();
    engine.register_scene(0, "Square", town_square);
    engine.register_scene(1, "Empty", [](Scene& s) { s.create_object("Camera"); });
    engine.load_scene_now(0);
    ASSERT_TRUE(nav.has_mesh());

    NavMeshPath path;
    ASSERT_TRUE(nav.calculate_path({-7, 0, 0}, {8, 0, 0}, path));
    ASSERT_GE(path.corners.size(), 3u) << "the wall on the child object is in the way";
    // The turns between the end points must lie beside the child's wall and just past its ends at
    // z = 6 or -6.
    for (std::size_t i = 1; i + 1 < path.corners.size(); ++i) {
        const glm::vec3& c = path.corners[i];
        EXPECT_GT(c.x, 3.0f) << "a corner before the real wall: something else was baked";
        EXPECT_LT(c.x, 5.5f);
        EXPECT_GT(std::abs(c.z), 6.0f);
        EXPECT_LT(std::abs(c.z), 7.5f);
    }

    NavMeshAgent* agent = engine.find_object_of_type<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(agent->set_destination({8, 0, 0})) << "an agent enabled before the bake finds the mesh";
    // Twelve seconds at 3.5 m/s would cover 42 m, ample for a 15 m trip with a detour.
    engine.run_frames(12 * 60);
    EXPECT_LT(glm::distance(agent->transform().position(), glm::vec3(8, 0, 0)), 0.2f);

    // From here the log holds only what the second load writes, which must be one line naming the
    // scene.
    Log::clear_capture();
    engine.load_scene_now(1);
    // The mesh of the previous scene must not live on into one that has no floor.
    EXPECT_FALSE(nav.has_mesh());
    ASSERT_EQ(Log::captured().size(), 1u);
    EXPECT_NE(Log::captured()[0].find("Empty"), std::string::npos) << Log::captured()[0];
    EXPECT_FALSE(nav.calculate_path({-7, 0, 0}, {8, 0, 0}, path));
    Log::set_echo(true);
}
