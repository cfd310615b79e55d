// Agents on a baked mesh: walking round a wall, an unreachable island, and the controls
// (stop, reset, warp, being moved by game code).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_service.h"
#include "nav_test_geometry.h"

using namespace bt;

namespace {

// Bakes a small mesh from triangles, puts agents on it and checks where they stand after the
// engine has run a number of frames. The fixture bakes before the test body runs, and spawn then
// places a walker on that mesh. A destination set on an agent is just a request: the path stays
// pending until an engine step plans it, so the tests step before they read the path or its
// status. Distances, speeds and positions are then compared with figures worked out from the floor
// and wall sizes. The last test leaves the fixture aside and builds an engine with no navigation
// service.
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A 20 m floor with a 12 m wall across it at x = 0 and, 10 m east of it, a separate island.
class NavAgents : public ::testing::Test {
protected:
    // The engine and the service are members, so they exist before this runs. A fatal failure here
    // makes gtest skip the test body, so no test walks on a mesh that was not baked.
    void SetUp() override {
        Log::set_echo(false);
        Log::clear_capture();
        std::vector<glm::vec3> tris;
        test::add_floor(tris, -10, -10, 10, 10);
        // The box covers x from -0.5 to 0.5 and z from -6 to 6, which leaves a 4 m gap at each end
        // of the floor for agents to go round.
        test::add_box(tris, glm::vec3(0, 1, 0), glm::vec3(1, 2, 12));
        test::add_floor(tris, 20, -5, 30, 5);
        std::string error;
        ASSERT_TRUE(nav.bake(tris, error)) << error;
    }
    // gtest calls this after a failed assertion too, so the echo setting, which outlives the
    // fixture, does not leak into the next test.
    void TearDown() override { Log::set_echo(true); }

    // The object is moved before the agent is added, so the agent starts life at its real place.
    // The reference stays usable until the object is destroyed.
    NavMeshAgent& spawn(const glm::vec3& at) {
        GameObject& o = engine.create_object("Walker");
        o.transform().set_position(at);
        return o.add_component<NavMeshAgent>();
    }

    // Declared before nav because members are initialised in this order and nav's initialiser
    // calls into the engine.
    Engine engine;
    NavMeshService& nav = engine.add_service<NavMeshService>();
};

}  // namespace

// The same 5 m to 5 m walk is made twice, with and without auto braking, since the two differ in
// arrival speed and in where the agent ends up.
TEST_F(NavAgents, WalksRoundTheWallAndStopsWithinStoppingDistance) {
    for (bool braking : {true, false}) {
        SCOPED_TRACE(braking ? "auto braking" : "no braking");
        NavMeshAgent& agent = spawn({-5, 0, 0});
        agent.stopping_distance = 0.5f;
        agent.auto_braking = braking;
        const glm::vec3 goal(5, 0, 0);
        ASSERT_TRUE(agent.set_destination(goal));
        // Nothing is planned inside set_destination: until the next step the request is pending
        // and there is no path to follow.
        EXPECT_TRUE(agent.path_pending());
        EXPECT_FALSE(agent.has_path());

        engine.step(1.0 / 60);
        EXPECT_FALSE(agent.path_pending());
        ASSERT_TRUE(agent.has_path());
        EXPECT_EQ(agent.path_status(), NavMeshPathStatus::Complete);
        const float first = agent.remaining_distance();
        // From (-5, 0) to a wall end at (0, 6) is sqrt(25 + 36) = 7.81 m, so the way round is at
        // least 15.62 m. The bound of 15.42 still rules out the straight 10 m.
        EXPECT_GT(first, 2 * std::sqrt(25.0f + 36.0f) - 0.2f) << "measured along the way round, not straight";

        float last = first;
        int frames = 0;
        float top_speed = 0;
        // The cap of 1200 frames, 20 s, ends the loop if the agent never arrives; the check after
        // the loop then reports it.
        while (agent.remaining_distance() > agent.stopping_distance && frames < 20 * 60) {
            engine.step(1.0 / 60);
            ++frames;
            const glm::vec3 p = agent.transform().position();
            ASSERT_TRUE(finite(p) && finite(agent.velocity()));
            // The forbidden zone is the wall's half size plus 0.4 m, so 0.9 by 6.4. That is a
            // little less than the half metre the mesh keeps from the wall, which leaves slack for
            // steering.
            ASSERT_FALSE(std::abs(p.x) < 0.5f + 0.4f && std::abs(p.z) < 6.0f + 0.4f)
                << "walked into the wall at frame " << frames << ": " << p.x << ", " << p.z;
            const float now = agent.remaining_distance();
            // Progress has to be monotonic along the path; the millimetre absorbs rounding between
            // frames.
            ASSERT_LE(now, last + 1e-3f) << "the remaining distance grew at frame " << frames;
            last = now;
            top_speed = std::max(top_speed, glm::length(agent.velocity()));
        }
        EXPECT_LE(agent.remaining_distance(), agent.stopping_distance);
        EXPECT_NEAR(top_speed, agent.speed, 0.1f) << "it reaches its speed and no more";
        // Read at the moment the stopping distance is crossed, before the extra second below lets
        // the agent come to rest.
        const float arrival_speed = glm::length(agent.velocity());
        engine.run_frames(60);
        const glm::vec3 end = agent.transform().position();
        EXPECT_LT(glm::length(agent.velocity()), 1e-3f);
        EXPECT_NEAR(end.y, 0, 0.2f);
        if (braking) {
            // It slows down on the way in and comes to rest about the stopping distance short.
            EXPECT_LT(arrival_speed, 1.0f);
            // With a stopping distance of 0.5 the agent must rest between 0.3 and 0.6 m from the
            // goal.
            EXPECT_LE(glm::distance(end, goal), agent.stopping_distance + 0.1f);
            EXPECT_GE(glm::distance(end, goal), agent.stopping_distance - 0.2f);
        } else {
            // Full speed through the stopping distance, stopped dead at the end of the path.
            EXPECT_GT(arrival_speed, 0.8f * agent.speed);
            // Measured in x and z alone, because the mesh surface may sit slightly off the floor's
            // height.
            EXPECT_LT(std::hypot(end.x - goal.x, end.z - goal.z), 0.05f);
        }
        EXPECT_TRUE(agent.has_path()) << "arriving keeps the path until it is reset";
        // It faces the way it last walked: round the wall towards +x.
        EXPECT_GT(agent.transform().forward().x, 0.3f);
        // The first walker is removed and a frame run before the second pass spawns its own at the
        // same spot. The agent reference is dead from here on.
        destroy(agent.game_object());
        engine.step(1.0 / 60);
    }
}

// An unreachable goal that lies on a mesh is different from one that lies on none: the first gives
// a partial path to walk, the second is refused.
TEST_F(NavAgents, IslandDestinationGivesPartialPathToTheNearestPoint) {
    NavMeshAgent& agent = spawn({-5, 0, 8});
    const glm::vec3 island(25, 0, 0);
    NavMeshPath path;
    // False means the goal is not reached, not that the path is empty: the corners up to the
    // nearest reachable point are still filled in.
    EXPECT_FALSE(agent.calculate_path(island, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    ASSERT_GE(path.corners.size(), 2u);
    // The floor ends at x = 10 and the mesh stops half a metre short of the edge, which gives 9.5.
    EXPECT_NEAR(path.corners.back().x, 9.5f, 0.3f) << "ends at the east edge of the floor, short of the gap";

    ASSERT_TRUE(agent.set_destination(island)) << "a destination on the mesh is taken even when out of reach";
    engine.run_frames(10 * 60);
    EXPECT_EQ(agent.path_status(), NavMeshPathStatus::Partial);
    EXPECT_FALSE(agent.path_pending());
    // The distance is counted to the end of the partial path. It reads almost zero although the
    // island point is still some 15 m away.
    EXPECT_LT(agent.remaining_distance(), 0.05f);
    const glm::vec3 p = agent.transform().position();
    EXPECT_NEAR(p.x, 9.5f, 0.3f);
    // Ties the walk to the earlier query: both searches have to settle on the same nearest point.
    EXPECT_NEAR(p.z, path.corners.back().z, 0.3f);
    EXPECT_LT(glm::length(agent.velocity()), 1e-3f);

    // Nowhere near any mesh: refused, and the path it has stays.
    EXPECT_FALSE(agent.set_destination({0, 0, 100}));
    EXPECT_FALSE(agent.set_destination({0, 50, 0}));
    EXPECT_FALSE(agent.set_destination({std::nanf(""), 0, 0}));
    EXPECT_TRUE(agent.has_path());
    // The three refusals above must not have overwritten the accepted destination.
    EXPECT_NEAR(agent.destination().x, 25, 0.01f);
}

// The walk runs along z = 8, past the wall's end at z = 6, so it is a straight 10 m and distances
// are easy to predict.
TEST_F(NavAgents, StopResetWarpAndOutsideMoves) {
    NavMeshAgent& agent = spawn({-5, 0, 8});
    ASSERT_TRUE(agent.set_destination({5, 0, 8}));
    engine.run_frames(30);
    const float before = agent.remaining_distance();
    // Half a second at 3.5 m/s covers at most 1.75 m of the 10, so more than 5 m must be left for
    // the stop to interrupt.
    ASSERT_GT(before, 5);

    // A stop is a pause: the agent brakes and holds its place but keeps its path, unlike
    // reset_path further down.
    agent.is_stopped = true;
    engine.run_frames(60);  // brakes from 3.5 m/s at 8 m/s^2 within half a second
    const glm::vec3 held = agent.transform().position();
    engine.run_frames(30);
    EXPECT_LT(glm::distance(held, agent.transform().position()), 1e-4f);
    EXPECT_TRUE(agent.has_path());
    // Braking takes some ground as well, about 3.5^2 / (2 * 8) = 0.77 m, so the distance shrinks
    // before the agent stands still.
    EXPECT_LT(agent.remaining_distance(), before);
    agent.is_stopped = false;

    // Warp onto the island: placed there at rest, the old destination now out of reach.
    ASSERT_TRUE(agent.warp({25, 0, 2}));
    EXPECT_NEAR(agent.transform().position().x, 25, 0.01f);
    EXPECT_EQ(glm::length(agent.velocity()), 0.0f);
    EXPECT_TRUE(agent.path_pending());
    // Infinity means the distance is not known yet, because the warp left the destination to be
    // planned afresh. With no destination at all the value is 0, as after the reset below.
    EXPECT_TRUE(std::isinf(agent.remaining_distance()));
    engine.step(1.0 / 60);
    EXPECT_EQ(agent.path_status(), NavMeshPathStatus::Partial);
    EXPECT_FALSE(agent.warp({0, 0, 100}));
    // A refused warp leaves the agent where it was. The tolerance is wider than above because one
    // step of walking has passed since the first warp.
    EXPECT_NEAR(agent.transform().position().x, 25, 0.1f);

    agent.reset_path();
    EXPECT_FALSE(agent.has_path());
    EXPECT_EQ(agent.remaining_distance(), 0.0f);
    EXPECT_EQ(agent.path_status(), NavMeshPathStatus::Invalid);

    // Game code puts the object elsewhere: the agent carries on from there.
    ASSERT_TRUE(agent.set_destination({-8, 0, -8}));
    // The move comes after the request, which was made from the island, so the path has to start
    // at the new place. From there it is 16 m, about 4.6 s at 3.5 m/s, which leaves little of the
    // 5 s to spare.
    agent.transform().set_position({-8, 0, 8});
    engine.run_frames(5 * 60);
    EXPECT_LT(glm::distance(agent.transform().position(), glm::vec3(-8, 0, -8)), 0.2f);
}

// Disabling suspends a walk without losing it, while a copy of the object inherits the settings
// and none of the progress.
TEST_F(NavAgents, DisabledAgentsStayAndCopiesStartFresh) {
    NavMeshAgent& agent = spawn({-5, 0, 8});
    // Set by the test so that finding 2 on the copy shows the value was carried over.
    agent.speed = 2;
    ASSERT_TRUE(agent.set_destination({5, 0, 8}));
    // The step gives the original a path. Without it, the check that the copy has none would prove
    // nothing.
    engine.step(1.0 / 60);
    agent.set_enabled(false);
    const glm::vec3 held = agent.transform().position();
    engine.run_frames(30);
    EXPECT_EQ(agent.transform().position(), held);
    // The service counts enabled agents, so a disabled one drops out at once.
    EXPECT_EQ(nav.agent_count(), 0u);

    GameObject& copy = engine.instantiate(agent.game_object());
    NavMeshAgent* twin = copy.get_component<NavMeshAgent>();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->speed, 2);
    EXPECT_FALSE(twin->has_path()) << "a copy takes the settings, not the walk";
    EXPECT_EQ(nav.agent_count(), 0u) << "the copy is disabled like its original";

    agent.set_enabled(true);
    // No new destination is set: 10 m at 2 m/s takes 5 s, and the sixth covers speeding up and
    // braking.
    engine.run_frames(6 * 60);
    EXPECT_LT(agent.remaining_distance(), 0.05f) << "enabled again, it finishes the walk";
}

// Drives an agent through its type information alone, by field name, the way code that does not
// know the class would.
TEST_F(NavAgents, ReflectedFieldsReadAndDrive) {
    NavMeshAgent& agent = spawn({-5, 0, 8});
    const TypeInfo& type = NavMeshAgent::static_type();
    for (const char* name : {"speed", "angular_speed", "acceleration", "stopping_distance", "auto_braking",
                             "is_stopped", "destination", "remaining_distance", "path_pending", "has_path",
                             "velocity", "path_status"})
        EXPECT_NE(type.find_field(name), nullptr) << name;
    const FieldInfo* dest = type.find_field("destination");
    ASSERT_TRUE(dest->setter);
    std::string error;
    // Writing the field has the effect of set_destination: it can fail with an error, and it
    // leaves a path pending.
    ASSERT_TRUE(dest->setter(&agent, Value(glm::vec3(5, 0, 8)), error)) << error;
    EXPECT_TRUE(type.find_field("path_pending")->getter(&agent).as<bool>());
    engine.run_frames(8 * 60);
    EXPECT_LT(type.find_field("remaining_distance")->getter(&agent).as<double>(), 0.05);
}

// The target slides 16 m along z in 180 steps, about 9 cm a frame, while the agent is still on its
// way round the wall.
TEST_F(NavAgents, ChasingAMovingPointSlidesThePathEnd) {
    NavMeshAgent& agent = spawn({-5, 0, 0});
    int pending_frames = 0;
    glm::vec3 target;
    for (int f = 0; f <= 180; ++f) {
        target = glm::vec3(5, 0, -8 + 16.0f * static_cast<float>(f) / 180);
        ASSERT_TRUE(agent.set_destination(target));
        EXPECT_LT(glm::distance(agent.destination(), target), 0.2f);
        // Counted between the request and the step, since the step would clear the flag. The bool
        // adds 1 for each frame that needed a search.
        pending_frames += agent.path_pending();
        engine.step(1.0 / 60);
        ASSERT_TRUE(agent.has_path());
        ASSERT_EQ(agent.path_status(), NavMeshPathStatus::Complete);
        ASSERT_FALSE(std::abs(agent.transform().position().x) < 0.9f && std::abs(agent.transform().position().z) < 6.4f);
    }
    // Of 181 requests fewer than 30 may cause a search; the others have to move the end of the
    // path already held.
    EXPECT_LT(pending_frames, 30) << "small moves of the destination need no new search";
    engine.run_frames(6 * 60);
    EXPECT_LT(glm::distance(agent.transform().position(), target), 0.2f);
    EXPECT_LT(agent.remaining_distance(), 0.05f);
}

// With 16 plans a frame, 40 requests leave 24 waiting, then 8, then none, and repeated requests
// must not push back those still waiting.
TEST_F(NavAgents, PlanningBudgetServesEveryAgentInTurn) {
    NavMeshSettings s = nav.settings();
    s.plans_per_frame = 16;
    nav.set_settings(s);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 40; ++i) {
        // Ten columns 0.4 m apart and four rows 1 m apart, all on the floor west of the wall.
        agents.push_back(&spawn({-8.0f + 0.4f * static_cast<float>(i % 10), 0, -8.0f + 1.0f * static_cast<float>(i / 10)}));
        ASSERT_TRUE(agents.back()->set_destination({8, 0, 8}));
    }
    auto pending = [&] {
        int n = 0;
        for (NavMeshAgent* a : agents) n += a->path_pending();
        return n;
    };
    engine.step(1.0 / 60);
    EXPECT_EQ(pending(), 24);
    engine.step(1.0 / 60);
    EXPECT_EQ(pending(), 8);
    // Everyone asks again at once: those still waiting are served first.
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(agents[static_cast<std::size_t>(i)]->set_destination({8, 0, -8}));
    engine.step(1.0 / 60);
    // Eight old requests and sixteen new ones compete for 16 plans. The old eight go first, the
    // other eight places go to new ones, and the last eight wait for the next step.
    for (int i = 32; i < 40; ++i) EXPECT_FALSE(agents[static_cast<std::size_t>(i)]->path_pending()) << i;
    engine.step(1.0 / 60);
    EXPECT_EQ(pending(), 0);
}

// Ten frames off the mesh must give one log line rather than one per frame, and the agent must
// recover once it is moved.
TEST_F(NavAgents, AgentOffTheMeshSaysSoOnceAndStays) {
    NavMeshAgent& agent = spawn({0, 0, 60});
    EXPECT_FALSE(agent.set_destination({5, 0, 0}));
    engine.run_frames(10);
    EXPECT_FALSE(agent.is_on_nav_mesh());
    EXPECT_EQ(agent.transform().position(), glm::vec3(0, 0, 60));
    int lines = 0;
    for (const std::string& l : Log::captured()) lines += l.find("not on or near the navigation mesh") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // Brought onto the mesh by game code, it walks.
    agent.transform().set_position({-5, 0, 8});
    // No frame runs between the move and this call, so the request has to look at the object's
    // present position.
    ASSERT_TRUE(agent.set_destination({5, 0, 8}));
    engine.run_frames(5 * 60);
    EXPECT_LT(agent.remaining_distance(), 0.05f);
}

// A plain test, because the fixture would add the service. The echo setting is therefore switched
// by hand.
TEST(NavAgentAlone, WithoutTheServiceItSaysSoAndStays) {
    Log::set_echo(false);
    Log::clear_capture();
    Engine engine;
    GameObject& o = engine.create_object("Lonely");
    NavMeshAgent& agent = o.add_component<NavMeshAgent>();
    // The one message comes from adding the component, before any destination is asked for.
    ASSERT_EQ(Log::captured().size(), 1u);
    EXPECT_NE(Log::captured()[0].find("no NavMeshService"), std::string::npos);
    EXPECT_FALSE(agent.set_destination({1, 0, 0}));
    NavMeshPath path;
    EXPECT_FALSE(agent.calculate_path({1, 0, 0}, path));
    engine.run_frames(10);
    EXPECT_EQ(o.transform().position(), glm::vec3(0.0f));
    Log::set_echo(true);
}
