// Agents and obstacles: a walker sent straight through a standing body (the dog) stops at its
// ring or slides round it, never crosses it; the step clipping on its own as a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_mesh_service.h"
#include "nav_test_geometry.h"

using namespace bt;

namespace {

float level_distance(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavObstacles : public ::testing::Test {
protected:
    void SetUp() override {
        Log::set_echo(false);
        std::vector<glm::vec3> tris;
        tris.reserve(6);  // g++ 12 otherwise warns about the insert into an empty vector
        test::add_floor(tris, -10, -10, 10, 10);
        std::string error;
        ASSERT_TRUE(nav.bake(tris, error)) << error;
    }
    void TearDown() override { Log::set_echo(true); }

    NavMeshAgent& walker(const glm::vec3& at) {
        GameObject& o = engine.create_object("Fox");
        o.transform().set_position(at);
        auto& agent = o.add_component<NavMeshAgent>();
        agent.speed = 4;
        agent.auto_braking = false;  // as a chasing animal: full pace to the end of the path
        agent.radius = 0.5f;
        return agent;
    }
    NavMeshObstacle& body(const glm::vec3& at, float radius) {
        GameObject& o = engine.create_object("Dog");
        o.transform().set_position(at);
        auto& obstacle = o.add_component<NavMeshObstacle>();
        obstacle.radius = radius;
        return obstacle;
    }
    // Frames of 1/60 s until the agent has no path left or `seconds` are up; the smallest
    // distance to `watch` on the way.
    float walk(NavMeshAgent& agent, const glm::vec3& watch, float seconds) {
        float closest = level_distance(agent.transform().position(), watch);
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            engine.step(1.0 / 60);
            closest = std::min(closest, level_distance(agent.transform().position(), watch));
        }
        return closest;
    }

    Engine engine;
    NavMeshService& nav = engine.add_service<NavMeshService>();
};

TEST_F(NavObstacles, AFoxSentThroughTheDogStopsAgainstIt) {
    const glm::vec3 dog(0, 0, 0);
    body(dog, 0.6f);
    NavMeshAgent& fox = walker({-6, 0, 0});
    ASSERT_TRUE(fox.set_destination({6, 0, 0}));  // the straight line runs through the dog
    const float closest = walk(fox, dog, 6);
    EXPECT_GE(closest, 0.6f + 0.5f - 0.02f) << "the fox came inside the dog";
    EXPECT_LT(fox.transform().position().x, 0.0f) << "the fox got past the dog";
}

TEST_F(NavObstacles, AFoxChasingAWalkingDogNeverComesInsideIt) {
    // A chase: the destination is the dog's own middle, set again as the dog walks.
    NavMeshObstacle& dog = body({2, 0, 0}, 0.6f);
    NavMeshAgent& fox = walker({-6, 0, 1});
    // The dog's own walk may close in on the fox (its body pushes then, not the navigation);
    // the fox's steps never take it further in than the ring.
    float closest = 1e9f;
    for (int i = 0; i < 4 * 60; ++i) {
        const float t = static_cast<float>(i) / 60.0f;
        dog.transform().set_position({2.0f - 0.5f * t, 0, 0.3f * t});  // the dog walks at it
        fox.set_destination(dog.transform().position());
        const float before = level_distance(fox.transform().position(), dog.world_center());
        engine.step(1.0 / 60);
        const float after = level_distance(fox.transform().position(), dog.world_center());
        ASSERT_GE(after, std::min(before, 1.1f) - 1e-3f) << "the fox stepped into the dog at frame " << i;
        closest = std::min(closest, after);
    }
    EXPECT_LT(closest, 1.2f) << "the chase reached the dog";
}

TEST_F(NavObstacles, AWalkerPassingBesideTheDogIsNotHeldUp) {
    body({0, 0, 0}, 0.6f);
    NavMeshAgent& fox = walker({-6, 0, 2});
    ASSERT_TRUE(fox.set_destination({6, 0, 2}));
    walk(fox, {0, 0, 0}, 5);
    EXPECT_NEAR(fox.transform().position().x, 6.0f, 0.05f) << "two metres aside is clear of the ring";
}

TEST_F(NavObstacles, AnObstacleOnTheAgentsOwnObjectIsIgnoredAndAHiddenOneIsGone) {
    NavMeshAgent& fox = walker({-6, 0, 0});
    fox.game_object().add_component<NavMeshObstacle>().radius = 2;
    NavMeshObstacle& dog = body({0, 0, 0}, 0.6f);
    dog.game_object().set_active(false);
    ASSERT_TRUE(fox.set_destination({6, 0, 0}));
    walk(fox, {0, 0, 0}, 5);
    EXPECT_NEAR(fox.transform().position().x, 6.0f, 0.05f);
}

struct Step {
    const char* name;
    glm::vec3 from, to;
    glm::vec3 expected;
};

TEST(NavObstacleStep, ClipsAStepAtTheRing) {
    Engine engine;
    GameObject& o = engine.create_object("Dog");
    auto& dog = o.add_component<NavMeshObstacle>();
    dog.radius = 0.5f;  // with the agent's 0.5: a ring of 1 m
    const Step steps[] = {
        {"clear of the ring", {-3, 0, 2}, {-2, 0, 2}, {-2, 0, 2}},
        {"ending inside, head on: stops on the ring", {-1.5f, 0, 0}, {-0.8f, 0, 0}, {-1, 0, 0}},
        {"ending inside, aslant: slides to the ring beside its end", {-1.5f, 0, 0.6f}, {-0.6f, 0, 0.6f},
         {-0.6f / std::sqrt(0.72f), 0, 0.6f / std::sqrt(0.72f)}},
        {"jumping across: stops where it met the ring", {-2, 0, 0}, {2, 0, 0}, {-1, 0, 0}},
        {"inside, going out: allowed", {0.2f, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 0}},
        {"inside, going in: held", {0.5f, 0, 0}, {0.2f, 0, 0}, {0.5f, 0, 0}},
        {"height is kept from the step's end", {-1.5f, 0, 0}, {-0.8f, 0.3f, 0}, {-1, 0.3f, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const glm::vec3 got = dog.clip_step(s.from, s.to, 0.5f);
        EXPECT_NEAR(got.x, s.expected.x, 1e-4f);
        EXPECT_NEAR(got.y, s.expected.y, 1e-4f);
        EXPECT_NEAR(got.z, s.expected.z, 1e-4f);
    }
}

}  // namespace
