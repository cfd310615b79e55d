// Physics layer cost: 500 boxes falling onto a ground with 20 trigger volumes, every box and
// trigger with a listening component. Each iteration builds the scene (not timed) and times
// 150 steps of 0.02 s (three seconds: the fall, the pile-up, the settling). The same world is
// also built and stepped in plain Bullet. BM_Interleaved runs both in every iteration, in
// turn, on thread CPU time (the machine may be busy), and the run ends with their ratio.
//
// BM_Reference/<boxes> measures the reference world (physics_reference_world.h) at 125, 500
// and 2,000 cubes: each iteration times 500 steps of the plain Bullet world and 500 of the
// layer's, in turn, on the wall clock; the counters are the medians over the iterations of
// each one's time per step and of the ratio layer / raw.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_listener.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "physics_reference_world.h"

namespace bt {

// Counts what it hears, as a game script would look at each report.
class ReportCounter : public Component, public PhysicsListener {
    BT_COMPONENT(ReportCounter, Component)
public:
    long reports = 0;
    // Starts at 0, so it keeps the largest upward component seen; a relative velocity with a
    // negative y leaves it unchanged.
    float fastest = 0;
    void on_trigger_enter(Collider&) override { ++reports; }
    void on_trigger_stay(Collider&) override { ++reports; }
    void on_trigger_leave(Collider&) override { ++reports; }
    void on_collision_enter(const Collision& c) override {
        ++reports;
        fastest = std::max(fastest, c.relative_velocity.y);
    }
    // Reads the contact list on each report and adds 1 when it holds a contact, 0 when it is
    // empty.
    void on_collision_stay(const Collision& c) override { reports += static_cast<long>(c.contacts.size() > 0); }
    void on_collision_leave(const Collision&) override { ++reports; }
};
BT_REFLECT(ReportCounter) {}
BT_REFLECT(TriggerTally) {}

}  // namespace bt

namespace {

constexpr int kBoxes = 500;
constexpr int kTriggers = 20;
constexpr int kSteps = 150;
// Also the frame length given to the engine. BM_EngineLayer requires one physics step per frame,
// so a change here must keep frame and fixed step in agreement.
constexpr float kDt = 0.02f;

// Position is the centre and size the full edge lengths. Bullet's box shape takes half extents, so
// RawWorld halves the size, while BoxCollider is given it whole.
struct Layout {
    btVector3 position;
    btVector3 size;
};

// The same boxes, triggers and ground for both worlds.
std::vector<Layout> box_layout() {
    std::vector<Layout> out;
    for (int i = 0; i < kBoxes; ++i) {
        // Five layers of ten by ten. Box 237 is layer 2, row 3, column 7: no shift, edge 0.8,
        // height 0.6, centre (3.5, 5.2, -2.5).
        const int layer = i / 100, row = (i / 10) % 10, col = i % 10;
        // Odd layers move half a metre in x and z, so their boxes come down off-centre on the
        // layer below.
        const float shift = layer % 2 ? 0.5f : 0.0f;
        // Edges run from 0.5 to 1.0 against a spacing of 1.5, and heights from 0.5 to 0.8 against
        // 1.6, so no two boxes overlap at the start.
        const float edge = 0.5f + 0.1f * static_cast<float>(i % 6);
        out.push_back({btVector3(-7.0f + 1.5f * col + shift, 2.0f + 1.6f * layer, -7.0f + 1.5f * row + shift),
                       btVector3(edge, 0.5f + 0.1f * static_cast<float>(i % 4), edge)});
    }
    return out;
}

// Five columns by four rows, 3 m apart; i / 5 is meant as integer division. Trigger 7 is column 2,
// row 1, centred at (0, 1, -1.5). A width of 2.5 leaves half a metre between neighbours, and a
// height of 2 puts the base on the ground at y = 0.
std::vector<Layout> trigger_layout() {
    std::vector<Layout> out;
    for (int i = 0; i < kTriggers; ++i)
        out.push_back({btVector3(-6.0f + 3.0f * (i % 5), 1.0f, -4.5f + 3.0f * (i / 5)), btVector3(2.5f, 2, 2.5f)});
    return out;
}

const Layout kGround{btVector3(0, -0.5f, 0), btVector3(100, 1, 100)};

// Bullet's damping for the default angular drag of 0.05 (see PhysicsWorld).
float angular_damping() { return 1.0f - std::pow(1.0f / (1.0f + 0.05f * kDt), 1.0f / kDt); }

// Added to by BM_Interleaved and read by main after the benchmarks have run. They are not reset
// between runs, so repetitions pool into one average.
double g_raw_ns = 0, g_ours_ns = 0;  // thread CPU time of the interleaved runs
long g_raw_steps = 0, g_ours_steps = 0;

// Counts the CPU time of the calling thread alone: time spent waiting, or work done on another
// thread, is not in it. Only the difference of two readings has a meaning.
double thread_ns() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// ---------------------------------------------------------------- plain Bullet

struct RawWorld {
    // Member order matters. The world keeps pointers to the four members before it, so they must
    // be built first and destroyed last. Bodies and statics come after the shapes they point to,
    // so they are destroyed before them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    btCollisionObject& add_static(const Layout& l, bool trigger) {
        shapes.push_back(std::make_unique<btBoxShape>(l.size * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), l.position));
        // Without contact response a trigger still gets contact manifolds, but boxes fall through
        // it.
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        // Bullet skips a pair when neither object is active. A trigger that never deactivates
        // therefore keeps its pairs with sleeping boxes alive, while the sleeping ground lets a
        // resting box cost nothing.
        o->forceActivationState(trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        // Static objects collide with everything but other static objects, so the ground and the
        // triggers resting on it form no pairs.
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(o));
        return *statics.back();
    }

    RawWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        add_static(kGround, false);
        for (const Layout& t : trigger_layout()) add_static(t, true);
        for (const Layout& b : box_layout()) {
            auto* shape = new btBoxShape(b.size * 0.5f);
            // The margin is a fifth of the smallest half extent, capped at 0.04. The smallest edge
            // here is 0.5, giving 0.05, so these boxes all get the cap; it would shrink only for
            // edges under 0.4.
            shape->setMargin(std::min(0.04f, 0.2f * std::min({b.size.x(), b.size.y(), b.size.z()}) * 0.5f));
            shapes.emplace_back(shape);
            btVector3 inertia;
            shape->calculateLocalInertia(1.0f, inertia);
            // With no motion state, Bullet takes the start pose from m_startWorldTransform, which
            // must be set before the body is constructed.
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), b.position);
            auto body = std::make_unique<btRigidBody>(info);
            body->setDamping(0, angular_damping());
            body->setSleepingThresholds(0.1f, 0.1f);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    }
    // Bodies and statics are destroyed before the world, so the world has to let go of its
    // pointers to them first.
    ~RawWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }
};

void BM_RawBullet(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto raw = std::make_unique<RawWorld>();
        state.ResumeTiming();
        // Zero substeps makes Bullet advance by exactly kDt in a single step, with no accumulator
        // or interpolation.
        for (int i = 0; i < kSteps; ++i) raw->world.stepSimulation(kDt, 0, kDt);
        state.PauseTiming();
        raw.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate,
                                                 benchmark::Counter::kIs1000);
}

// ---------------------------------------------------------------- through the engine

void to_object(bt::GameObject& o, const Layout& l) {
    o.transform().set_position({l.position.x(), l.position.y(), l.position.z()});
}

// The bench scene, built through the engine; its Bullet objects exist when this returns.
struct EngineScene {
    std::unique_ptr<bt::Engine> engine = std::make_unique<bt::Engine>();
    bt::PhysicsWorld& physics = engine->add_service<bt::PhysicsWorld>();
    // Borrowed pointers: the components belong to objects of the engine, so they are valid only
    // while it lives.
    std::vector<bt::ReportCounter*> counters;

    EngineScene() {
        engine->register_scene(0, "Bench", [](bt::Scene&) {});
        engine->load_scene_now(0);
        bt::GameObject& ground = engine->create_object("Ground");
        to_object(ground, kGround);
        ground.add_component<bt::BoxCollider>().size = {kGround.size.x(), kGround.size.y(), kGround.size.z()};
        for (const Layout& t : trigger_layout()) {
            bt::GameObject& o = engine->create_object("Trigger");
            to_object(o, t);
            auto& c = o.add_component<bt::BoxCollider>();
            c.size = {t.size.x(), t.size.y(), t.size.z()};
            c.is_trigger = true;
            counters.push_back(&o.add_component<bt::ReportCounter>());
        }
        for (const Layout& b : box_layout()) {
            bt::GameObject& o = engine->create_object("Box");
            to_object(o, b);
            o.add_component<bt::BoxCollider>().size = {b.size.x(), b.size.y(), b.size.z()};
            o.add_component<bt::Rigidbody>();
            counters.push_back(&o.add_component<bt::ReportCounter>());
        }
        // Keeps the creation of the Bullet objects in the setup, outside the timed steps.
        physics.flush();
    }
    long reports() const {
        long n = 0;
        for (auto* c : counters) n += c->reports;
        return n;
    }
};

void BM_EngineLayer(benchmark::State& state) {
    bt::Log::set_echo(false);
    long reports = 0, steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<EngineScene>();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) scene->engine->step(kDt);
        state.PauseTiming();
        // A frame with no physics step or with two would make the time per step incomparable with
        // plain Bullet.
        if (scene->physics.step_count() != kSteps) state.SkipWithError("expected one physics step per frame");
        reports += scene->reports();
        steps += kSteps;
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate,
                                                 benchmark::Counter::kIs1000);
    state.counters["reports_per_step"] = static_cast<double>(reports) / static_cast<double>(std::max(1L, steps));
}

// Both worlds in every iteration, the order swapped each time.
void BM_Interleaved(benchmark::State& state) {
    bt::Log::set_echo(false);
    bool raw_first = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            // With raw_first true, turn 0 is raw and turn 1 the engine; with it false, the
            // reverse. Either way each world runs once per iteration.
            if ((turn == 0) == raw_first) {
                auto raw = std::make_unique<RawWorld>();
                // Read after the world is built, and the world outlives the second reading, so
                // neither construction nor destruction is counted.
                const double t0 = thread_ns();
                for (int i = 0; i < kSteps; ++i) raw->world.stepSimulation(kDt, 0, kDt);
                g_raw_ns += thread_ns() - t0;
                g_raw_steps += kSteps;
            } else {
                auto scene = std::make_unique<EngineScene>();
                const double t0 = thread_ns();
                for (int i = 0; i < kSteps; ++i) scene->engine->step(kDt);
                g_ours_ns += thread_ns() - t0;
                g_ours_steps += kSteps;
            }
        }
        raw_first = !raw_first;
    }
    // A ratio of pooled averages, not an average of ratios per iteration.
    state.counters["ratio"] = (g_ours_ns / static_cast<double>(g_ours_steps)) / (g_raw_ns / static_cast<double>(g_raw_steps));
}

// ---------------------------------------------------------------- the reference world

constexpr int kReferenceSteps = 500;

// Takes a copy, so the caller's order survives the sort. An empty list gives 0, {3, 1, 2} gives 2
// and {4, 1, 3, 2} gives 2.5.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Wall-clock milliseconds per step of `world`, stepped kReferenceSteps times.
template <typename World>
double ms_per_step(World& world) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kReferenceSteps; ++i) world.step();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - t0;
    return spent.count() / kReferenceSteps;
}

void BM_Reference(benchmark::State& state) {
    bt::Log::set_echo(false);
    const int boxes = static_cast<int>(state.range(0));
    std::vector<double> raw_ms, layer_ms, ratios;
    long raw_reports = 0, layer_reports = 0;
    bool raw_first = true;
    for (auto _ : state) {
        double raw = 0, layer = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == raw_first) {
                reference_world::RawWorld world(boxes);
                raw = ms_per_step(world);
                raw_reports += world.reports();
            } else {
                reference_world::EngineWorld world(boxes);
                layer = ms_per_step(world);
                layer_reports += world.reports();
            }
        }
        // The time the library shows is the layer's alone, in seconds: 2 ms per step over 500
        // steps is 1.0. The raw world appears only in the counters.
        state.SetIterationTime(layer * kReferenceSteps / 1000.0);
        raw_ms.push_back(raw);
        layer_ms.push_back(layer);
        // Paired within the iteration, so a slow spell that hits both worlds largely cancels. The
        // median of these need not equal layer_ms / raw_ms.
        ratios.push_back(layer / raw);
        raw_first = !raw_first;
    }
    const double steps = static_cast<double>(state.iterations()) * kReferenceSteps;
    state.counters["raw_ms"] = median(raw_ms);
    state.counters["layer_ms"] = median(layer_ms);
    state.counters["ratio"] = median(ratios);
    // The two worlds must hear the same: a baseline that skipped reports would flatter the layer.
    state.counters["raw_reports"] = static_cast<double>(raw_reports) / steps;
    state.counters["layer_reports"] = static_cast<double>(layer_reports) / steps;
}

BENCHMARK(BM_RawBullet)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_EngineLayer)->Unit(benchmark::kMillisecond)->MinTime(3.0);
// An even count, so each world goes first six times.
BENCHMARK(BM_Interleaved)->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace

int main(int argc, char** argv) {
    // --reference_iterations=N: fewer runs of the reference world, e.g. under callgrind.
    int reference_iterations = 7;
    for (int i = 1; i < argc; ++i)
        if (std::sscanf(argv[i], "--reference_iterations=%d", &reference_iterations) == 1) {
            // Closes the gap left by the flag, since the library would reject it as unrecognized.
            // This must happen before Initialize; only the first such flag is taken out.
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    // Registered at run time because the iteration count comes from the command line; the count is
    // held to at least 1.
    benchmark::RegisterBenchmark("BM_Reference", BM_Reference)
        ->Arg(125)
        ->Arg(500)
        ->Arg(2000)
        ->Iterations(std::max(1, reference_iterations))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Both counts stay zero when a filter leaves BM_Interleaved out; the summary is then skipped,
    // which also avoids dividing by zero.
    if (g_raw_steps > 0 && g_ours_steps > 0) {
        const double raw = g_raw_ns / g_raw_steps, ours = g_ours_ns / g_ours_steps;
        std::printf("interleaved, per step (thread CPU time): plain Bullet %.1f us, engine layer %.1f us, "
                    "ratio %.3f (aim: at most 1.15)\n",
                    raw / 1000, ours / 1000, ours / raw);
    }
    benchmark::Shutdown();
    return 0;
}
