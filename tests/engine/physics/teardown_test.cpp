// Shutting the engine down while bodies are in contact.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

using namespace bt;

// A dynamic body resting on a collider made after it: the engine's shutdown must let the
// physics world forget both while every component still exists (ASan watches this one).
TEST(PhysicsTeardown, ShutdownWhileABodyTouchesALaterCollider) {
    Log::set_echo(false);
    {
        Engine engine;
        engine.add_service<PhysicsWorld>();
        engine.register_scene(0, "S", [](Scene&) {});
        engine.load_scene_now(0);
        GameObject& ball = engine.create_object("ball");
        ball.transform().set_position({0, 0.45f, 0});
        ball.add_component<Rigidbody>();  // the body before its collider, as the dog has them
        ball.add_component<SphereCollider>().radius = 0.5f;
        GameObject& floor = engine.create_object("floor");
        floor.add_component<BoxCollider>().size = {10, 1, 10};
        floor.transform().set_position({0, -0.5f, 0});
        engine.run_frames(10, 0.02);
        EXPECT_EQ(engine.service<PhysicsWorld>()->collider_count(), 2u);
    }
    Log::set_echo(true);
}
