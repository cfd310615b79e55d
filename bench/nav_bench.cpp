// Navigation costs: baking a 200 m town with 300 buildings, one path across it, and a frame
// of 100 agents walking (re-targeted as they arrive) or chasing a moving point.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_service.h"
#include "engine/physics/shape_mesh.h"

namespace {

void add_box(std::vector<glm::vec3>& out, const glm::vec3& center, const glm::vec3& size) {
    bt::shape_mesh::box(glm::mat4(1.0f), center, size * 0.5f, out);
}

// A 200 m square of ground (a 0.4 m slab) with 300 buildings of 2 to 8 m and 3 to 10 m
// tall, each baked as a solid, as box colliders are.
std::vector<glm::vec3> town(std::vector<bt::NavSolid>& solids) {
    std::vector<glm::vec3> tris;
    add_box(tris, glm::vec3(0, -0.2f, 0), glm::vec3(200, 0.4f, 200));
    solids.push_back({0, 12});
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-95, 95), side(2, 8), tall(3, 10);
    for (int i = 0; i < 300; ++i) {
        const glm::vec3 size(side(rng), tall(rng), side(rng));
        solids.push_back({tris.size() / 3, 12});
        add_box(tris, glm::vec3(pos(rng), size.y * 0.5f, pos(rng)), size);
    }
    return tris;
}

struct Town {
    bt::Engine engine;
    bt::NavMeshService& nav = engine.add_service<bt::NavMeshService>();
    std::mt19937 rng{11};
    std::vector<bt::NavMeshAgent*> agents;

    Town() {
        bt::Log::set_echo(false);
        std::string error;
        std::vector<bt::NavSolid> solids;
        const std::vector<glm::vec3> tris = town(solids);
        if (!nav.bake(tris, solids, error)) std::abort();
    }
    glm::vec3 random_point() {
        std::uniform_real_distribution<float> d(-95, 95);
        for (;;) {
            bt::NavMeshHit hit;
            if (nav.sample_position(glm::vec3(d(rng), 0, d(rng)), 1.0f, hit)) return hit.position;
        }
    }
    void spawn(int n) {
        for (int i = 0; i < n; ++i) {
            bt::GameObject& o = engine.create_object("Agent");
            o.transform().set_position(random_point());
            agents.push_back(&o.add_component<bt::NavMeshAgent>());
            agents.back()->set_destination(random_point());
        }
        engine.step(1.0 / 60);
    }
};

}  // namespace

static void BM_BakeTown(benchmark::State& state) {
    bt::Log::set_echo(false);
    std::vector<bt::NavSolid> solids;
    const std::vector<glm::vec3> tris = town(solids);
    bt::Engine engine;
    bt::NavMeshService& nav = engine.add_service<bt::NavMeshService>();
    std::string error;
    for (auto _ : state)
        if (!nav.bake(tris, solids, error)) state.SkipWithError(error.c_str());
    state.counters["tiles"] = nav.tile_count();
    state.counters["polygons"] = nav.polygon_count();
    state.counters["triangles"] = static_cast<double>(tris.size() / 3);
}
BENCHMARK(BM_BakeTown)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_PathAcrossTown(benchmark::State& state) {
    Town t;
    std::vector<std::pair<glm::vec3, glm::vec3>> trips;
    for (int i = 0; i < 64; ++i) trips.emplace_back(t.random_point(), t.random_point());
    bt::NavMeshPath path;
    std::size_t i = 0, corners = 0;
    for (auto _ : state) {
        const auto& [a, b] = trips[i++ & 63];
        t.nav.calculate_path(a, b, path);
        corners += path.corners.size();
    }
    state.counters["corners"] = benchmark::Counter(static_cast<double>(corners), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PathAcrossTown)->Unit(benchmark::kMicrosecond);

// Each agent gets a new random destination when it arrives, so planning is part of the cost.
static void BM_HundredAgentsWalking(benchmark::State& state) {
    Town t;
    t.spawn(100);
    for (auto _ : state) {
        for (bt::NavMeshAgent* a : t.agents)
            if (!a->path_pending() && a->remaining_distance() < 0.5f) a->set_destination(t.random_point());
        t.engine.step(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HundredAgentsWalking)->Unit(benchmark::kMicrosecond);

// A chase: every agent's destination follows a dog running a 30 m circle at 6 m/s, set anew
// every frame.
static void BM_HundredAgentsChasing(benchmark::State& state) {
    Town t;
    t.spawn(100);
    float angle = 0;
    for (auto _ : state) {
        angle += 6.0f / 30.0f / 60.0f;
        const glm::vec3 dog(30 * std::cos(angle), 0, 30 * std::sin(angle));
        for (bt::NavMeshAgent* a : t.agents) a->set_destination(dog);
        t.engine.step(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HundredAgentsChasing)->Unit(benchmark::kMicrosecond);
