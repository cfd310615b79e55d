// Baking: refusals keep the old mesh, a bake without floor leaves an empty mesh and says so,
// and the queries over a baked mesh (sample, ray cast, paths).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/worker_threads.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_service.h"
#include "nav_test_geometry.h"

using namespace bt;

namespace {

// Bakes meshes from triangle lists and checks what the service then answers. Two kinds of failed
// bake are kept apart: sound input with nothing walkable replaces the old mesh with none, while
// faulty input or settings leave it and its generation alone. Tests of failure therefore bake a
// good mesh first, clear the log, and only then make the bad bake. The remaining tests query a
// baked mesh with paths, samples and ray casts, and compare the answers with the wall's size plus
// a half-metre margin.
class NavBake : public ::testing::Test {
protected:
    void SetUp() override {
        Log::set_echo(false);
        Log::clear_capture();
    }
    void TearDown() override { Log::set_echo(true); }

    // Counts lines, not occurrences: a line that holds the text twice adds one.
    int lines_containing(const std::string& text) const {
        int n = 0;
        for (const std::string& line : Log::captured()) n += line.find(text) != std::string::npos;
        return n;
    }

    Engine engine;
    NavMeshService& nav = engine.add_service<NavMeshService>();
};

// A 20 m square floor with a wall 12 m long across the middle (x = 0, z from -6 to 6).
std::vector<glm::vec3> walled_floor() {
    std::vector<glm::vec3> tris;
    test::add_floor(tris, -10, -10, 10, 10);
    test::add_box(tris, glm::vec3(0, 1, 0), glm::vec3(1, 2, 12));
    return tris;
}

}  // namespace

// Having no mesh is an ordinary state: queries return false with empty results, and agents stand
// still.
TEST_F(NavBake, NoWalkableAreaLogsOnceAndEveryQueryFails) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> tris;
    };
    std::vector<Case> cases;
    cases.push_back({"nothing at all", {}});
    {
        std::vector<glm::vec3> walls;  // upright faces only
        // One triangle lies in the plane z = 0 and the other in x = 0, so neither has a surface to
        // stand on.
        walls.insert(walls.end(), {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 0, 3}, {0, 5, 3}, {0, 0, 9}});
        cases.push_back({"walls", walls});
    }
    {
        std::vector<glm::vec3> ramp;  // 60 degrees, steeper than the 45 allowed
        // A rise of 10 * tan(60) = 17.3 m over a 10 m run.
        const float h = 10 * std::tan(glm::radians(60.0f));
        ramp.insert(ramp.end(), {{0, 0, 0}, {10, h, 0}, {10, h, 10}, {0, 0, 0}, {10, h, 10}, {0, 0, 10}});
        cases.push_back({"steep ramp", ramp});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // A good mesh goes in first, so that has_mesh turning false below shows the failed bake
        // removed it.
        ASSERT_TRUE(nav.bake(walled_floor(), error)) << error;
        ASSERT_TRUE(nav.has_mesh());
        // Drops whatever the good bake logged; the count of one below belongs to the failing bake
        // alone.
        Log::clear_capture();

        EXPECT_FALSE(nav.bake(c.tris, error));
        EXPECT_NE(error.find("no walkable area"), std::string::npos) << error;
        EXPECT_EQ(Log::captured().size(), 1u);
        EXPECT_EQ(lines_containing("no walkable area"), 1);
        EXPECT_FALSE(nav.has_mesh());

        NavMeshPath path;
        EXPECT_FALSE(nav.calculate_path({-5, 0, 0}, {5, 0, 0}, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
        EXPECT_TRUE(path.corners.empty());
        NavMeshHit hit;
        EXPECT_FALSE(nav.sample_position({0, 0, 0}, 5, hit));
    }

    // The last case left the service without a mesh, and that is the state this agent meets.
    GameObject& walker = engine.create_object("Walker");
    walker.transform().set_position({-5, 0, 0});
    NavMeshAgent& agent = walker.add_component<NavMeshAgent>();
    EXPECT_FALSE(agent.set_destination({5, 0, 0}));
    EXPECT_FALSE(agent.path_pending());
    engine.run_frames(30);
    EXPECT_FALSE(agent.has_path());
    // Zero and not infinity: the request was refused, so nothing is pending.
    EXPECT_EQ(agent.remaining_distance(), 0.0f);
    EXPECT_EQ(walker.transform().position(), glm::vec3(-5, 0, 0));
    NavMeshPath path;
    EXPECT_FALSE(agent.calculate_path({5, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
}

// Each case pairs triangles with settings and the words the error must contain, so a refusal for
// some other reason does not pass.
TEST_F(NavBake, RefusedInputNamesTheFaultAndKeepsTheMesh) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> tris;
        NavMeshSettings settings;
        const char* expected;
    };
    std::vector<Case> cases;
    {
        auto t = walled_floor();
        // One vertex fewer leaves a count that three does not divide.
        t.pop_back();
        cases.push_back({"broken triangle", t, {}, "not a whole number of triangles"});
    }
    {
        auto t = walled_floor();
        // The index is that of the vertex in the list, which the message has to repeat as "vertex
        // 4".
        t[4].y = std::nanf("");
        cases.push_back({"NaN vertex", t, {}, "vertex 4"});
    }
    {
        NavMeshSettings s;
        s.cell_size = 0;
        cases.push_back({"cell size", walled_floor(), s, "cell_size"});
    }
    {
        NavMeshSettings s;
        s.max_slope = 95;
        cases.push_back({"slope", walled_floor(), s, "max_slope"});
    }
    {
        NavMeshSettings s;
        s.cell_size = 0.01f;
        s.tile_size = 16;  // 110 m at 1 cm in 16-cell tiles: far too many tiles
        auto t = walled_floor();
        // A small patch far away stretches the bounds to 110 m with just two more triangles. At 1
        // cm that is 11000 cells, or 688 tiles of 16, along each side.
        test::add_floor(t, 99, 99, 100, 100);
        cases.push_back({"tile count", t, s, "tiles"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the defaults, or the bad settings of the previous case would make the good bake
        // below fail.
        nav.set_settings({});
        std::string error;
        ASSERT_TRUE(nav.bake(walled_floor(), error)) << error;
        const uint64_t generation = nav.generation();
        Log::clear_capture();

        nav.set_settings(c.settings);
        EXPECT_FALSE(nav.bake(c.tris, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(Log::captured().size(), 1u);
        EXPECT_TRUE(nav.has_mesh()) << "a refused bake keeps the mesh there was";
        EXPECT_EQ(nav.generation(), generation);
        NavMeshPath path;
        // Queries go on working on the kept mesh even though the service now holds the refused
        // settings.
        EXPECT_TRUE(nav.calculate_path({-5, 0, 0}, {5, 0, 0}, path));
    }
}

// The open floor gives the baseline of two corners and 10 m; the same query with the wall in place
// must then turn and grow longer.
TEST_F(NavBake, PathAroundWallIsLongerAndTurnsAtTheWallEnd) {
    std::string error;
    std::vector<glm::vec3> open;
    test::add_floor(open, -10, -10, 10, 10);
    ASSERT_TRUE(nav.bake(open, error)) << error;
    NavMeshPath straight;
    ASSERT_TRUE(nav.calculate_path({-5, 0, 0}, {5, 0, 0}, straight));
    EXPECT_EQ(straight.corners.size(), 2u);
    EXPECT_NEAR(straight.length(), 10.0f, 0.1f);

    ASSERT_TRUE(nav.bake(walled_floor(), error)) << error;
    EXPECT_GT(nav.tile_count(), 1) << "the 20 m floor spans several tiles";
    NavMeshPath path;
    ASSERT_TRUE(nav.calculate_path({-5, 0, 0}, {5, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -5, 0.1f);
    EXPECT_NEAR(path.corners.back().x, 5, 0.1f);
    // Round either end of the wall: two legs of at least sqrt(5^2 + 6^2) each.
    EXPECT_GT(path.length(), 2 * std::sqrt(25.0f + 36.0f));
    // With half a metre of clearance the route is about 7.6 + 2 + 7.6 = 17.3 m, so 20 allows some
    // looseness but no wide detour.
    EXPECT_LT(path.length(), 20.0f);
    int beside_wall = 0;
    // The first and last corners are the end points, so the loop looks at the turns between them.
    for (std::size_t i = 1; i + 1 < path.corners.size(); ++i) {
        const glm::vec3& p = path.corners[i];
        EXPECT_FALSE(std::abs(p.x) < 0.5f + 0.45f && std::abs(p.z) < 6 + 0.45f) << "corner inside the wall";
        beside_wall += std::abs(p.x) < 1.5f && std::abs(p.z) > 6 && std::abs(p.z) < 7.5f;
    }
    EXPECT_GE(beside_wall, 1) << "the path turns just past an end of the wall";
}

// A sample finds the nearest mesh point within a radius; a ray cast runs along the mesh and
// returns true when something blocks it.
TEST_F(NavBake, SampleAndRaycast) {
    std::string error;
    ASSERT_TRUE(nav.bake(walled_floor(), error)) << error;
    NavMeshHit hit;
    ASSERT_TRUE(nav.sample_position({3, 1.0f, 3}, 1.5f, hit));
    EXPECT_NEAR(hit.position.x, 3, 0.01f);
    EXPECT_NEAR(hit.position.z, 3, 0.01f);
    EXPECT_NEAR(hit.position.y, 0, 0.2f);
    // The query point is 1 m above the floor, inside the 1.5 m reach; the next one, 5 m up, is
    // not.
    EXPECT_NEAR(hit.distance, 1.0f, 0.2f);
    EXPECT_FALSE(nav.sample_position({3, 5.0f, 3}, 1.5f, hit)) << "too far above the floor";
    EXPECT_FALSE(nav.sample_position({40, 0, 0}, 5, hit));
    // Inside the wall: the nearest walkable point is the agent radius out from its face.
    ASSERT_TRUE(nav.sample_position({0.2f, 0, 0}, 2, hit));
    // The wall's face is at 0.5 and the margin adds another 0.5. The east side wins because the
    // query point is 0.2 m east of the middle.
    EXPECT_NEAR(hit.position.x, 1.0f, 0.25f);

    ASSERT_TRUE(nav.raycast({-5, 0, 0}, {5, 0, 0}, hit)) << "the wall blocks the line";
    // The ray stops at the mesh edge, half a metre before the face at -0.5. That is 4 m from the
    // start, with the normal pointing back at it.
    EXPECT_NEAR(hit.position.x, -1.0f, 0.25f);
    EXPECT_NEAR(hit.position.z, 0, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.05f);
    EXPECT_NEAR(hit.distance, 4.0f, 0.25f);
    EXPECT_FALSE(nav.raycast({-5, 0, 8}, {5, 0, 8}, hit)) << "past the end of the wall the way is clear";
    // The same hit served the blocked ray above, so a clear ray has to reset the flag and not
    // leave the old result standing.
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavBake, SolidsLeaveNoWalkablePocketInside) {
    // A 6 m house on the floor: as plain surfaces the floor runs on inside it.
    std::vector<glm::vec3> tris;
    test::add_floor(tris, -10, -10, 10, 10);
    // Taken before the box is added, so it is the index of the box's first triangle: the floor's
    // six vertices make it 2.
    const std::size_t house = tris.size() / 3;
    test::add_box(tris, glm::vec3(0, 1.5f, 0), glm::vec3(6, 3, 6));
    for (bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "filled" : "surfaces only");
        std::vector<NavSolid> solids;
        if (filled) solids.push_back({house, 12});
        std::string error;
        ASSERT_TRUE(nav.bake(tris, solids, error)) << error;
        NavMeshHit hit;
        // The floor is 0.5 m below the query point and the roof 2.5 m above, so a 1 m reach can
        // find nothing but the floor inside the house.
        EXPECT_EQ(nav.sample_position({0, 0.5f, 0}, 1.0f, hit), !filled);
        ASSERT_TRUE(nav.sample_position({0, 3.5f, 0}, 1.0f, hit)) << "the roof stays walkable";
        EXPECT_NEAR(hit.position.y, 3, 0.2f);
        ASSERT_TRUE(nav.sample_position({5, 0, 0}, 0.5f, hit)) << "and so does the floor round it";
    }
    std::string error;
    // There are 14 triangles and the range would need 2 + 13 = 15. The error names the solid by
    // its index in the list.
    EXPECT_FALSE(nav.bake(tris, {{house, 13}}, error));
    EXPECT_NE(error.find("solid 0"), std::string::npos) << error;
}

// The result must not depend on how tiles are shared among threads, so a bake with no threads has
// to match down to the corner coordinates.
TEST_F(NavBake, WithoutThreadsTheSameMeshIsBakedHere) {
    std::string error;
    ASSERT_TRUE(nav.bake(walled_floor(), error)) << error;
    // Read now, because the second bake replaces the mesh these numbers describe.
    const int tiles = nav.tile_count(), polygons = nav.polygon_count();
    NavMeshPath threaded;
    ASSERT_TRUE(nav.calculate_path({-5, 0, 0}, {5, 0, 0}, threaded));

    WorkerThreads::set_available_for_tests(false);
    const bool baked = nav.bake(walled_floor(), error);
    // Switched back before the result is asserted, so a failed bake cannot leave later tests
    // without threads.
    WorkerThreads::set_available_for_tests(true);
    ASSERT_TRUE(baked) << error;
    EXPECT_GT(tiles, 1) << "several tiles, so the threaded bake did share them out";
    EXPECT_EQ(nav.tile_count(), tiles);
    EXPECT_EQ(nav.polygon_count(), polygons);
    NavMeshPath here;
    ASSERT_TRUE(nav.calculate_path({-5, 0, 0}, {5, 0, 0}, here));
    ASSERT_EQ(here.corners.size(), threaded.corners.size());
    // Exact equality, with no tolerance: the same input has to give the same floats either way.
    for (std::size_t i = 0; i < here.corners.size(); ++i) EXPECT_EQ(here.corners[i], threaded.corners[i]) << i;
}
