// Pins the frame order written down in docs/architecture.md.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/reflect.h"

using namespace bt;

namespace {
// One log for service and component alike, so their calls fall into a single sequence. It is a
// global that keeps its entries between tests, so each test clears it before the frame it
// measures.
std::vector<std::string> order;

struct Recorder : Service {
    void begin_frame() override { order.push_back("service.begin_frame"); }
    void fixed_step(float) override { order.push_back("service.fixed_step"); }
    void update() override { order.push_back("service.update"); }
    void late_update() override { order.push_back("service.late_update"); }
    void scene_built(Scene&) override { order.push_back("service.scene_built"); }
    void scene_unloading(Scene&) override { order.push_back("service.scene_unloading"); }
};

struct Actor : Component {
    BT_COMPONENT(Actor, Component)
    bool load_next = false;
    void start() override { order.push_back("start"); }
    void fixed_update() override { order.push_back("fixed_update"); }
    void update() override {
        order.push_back("update");
        if (load_next) {
            // Both requests only take effect once the frame's phases are over: the routine, the
            // invoke and late_update still run for this actor, then on_disable and on_destroy,
            // then the scene switch.
            destroy(game_object());
            Engine::get().load_scene(1);
        }
        // A delay of 0 does not call poke at once; it runs later in the same frame, after the
        // routines.
        invoke("poke", 0);
    }
    void late_update() override { order.push_back("late_update"); }
    void on_disable() override { order.push_back("on_disable"); }
    void on_destroy() override { order.push_back("on_destroy"); }
    void poke() { order.push_back("invoke"); }
    Routine tick() {
        for (;;) {
            // Waits before it records, so starting the routine adds no entry and each later frame
            // adds one.
            co_await next_frame();
            order.push_back("routine");
        }
    }
};
}  // namespace

// Registers the name by which invoke looks poke up.
BT_REFLECT(Actor) { t.op("poke", &Actor::poke); }

TEST(FrameOrder, OneFrameRunsThePhasesInTheDocumentedOrder) {
    Engine engine;
    engine.add_service<Recorder>();
    engine.register_scene(0, "A", [](Scene& s) { s.create_object("a").add_component<Actor>(); });
    engine.register_scene(1, "B", [](Scene&) {});
    engine.load_scene_now(0);
    auto* actor = engine.find_object_of_type<Actor>();
    actor->start_routine(actor->tick());
    // A first frame gets start out of the way, so the frame measured next has no such entry.
    engine.step(0.02);  // exactly one fixed step
    actor->load_next = true;
    order.clear();
    engine.step(0.02);
    EXPECT_EQ(order, (std::vector<std::string>{
                         "service.begin_frame", "fixed_update", "service.fixed_step", "update", "service.update",
                         "routine", "invoke", "late_update", "service.late_update", "on_disable", "on_destroy",
                         "service.scene_unloading", "service.scene_built"}));
    EXPECT_EQ(engine.active_scene()->build_index(), 1);
}

TEST(FrameOrder, StartBeforeFixedStepsThatFollowScaledTime) {
    Engine engine;
    engine.create_object("a").add_component<Actor>();
    order.clear();
    engine.step(0.05);  // two whole fixed steps, 0.01 s carried over
    // Looks at the first three entries only; the phases that follow are pinned by the test above.
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
              (std::vector<std::string>{"start", "fixed_update", "fixed_update"}));
    order.clear();
    engine.time().set_time_scale(0.5f);
    engine.step(0.02);  // 0.01 scaled + 0.01 carried = one step
    EXPECT_EQ(std::count(order.begin(), order.end(), "fixed_update"), 1);
}
