/*
 * Steps an engine by hand and compares the exact order of lifecycle calls, which Probe components
 * write to a shared journal, with the order each test expects. A requested destroy or scene load
 * takes effect by the end of a frame, so a test asks for it, steps and then looks at the result.
 * The journal outlives a single test, which is why it is cleared at set-up and again between the
 * phases of a test. Objects made directly on the engine wake at once, while those made inside a
 * scene builder wake after the builder returns.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/singleton.h"
#include "probe_components.h"

using namespace bt;
using test::journal;
using test::Probe;

namespace {
// Kept outside the component because the Loader is destroyed with its scene before the test can
// read the answer.
bool loader_saw_old_scene = false;
}

// Asks for a scene load in its update: the load must wait for the end of the frame.
struct Loader : Component {
    BT_COMPONENT(Loader, Component)
    void update() override {
        // This only queues the load. The next line runs in the same update, so scene 0 must still
        // be the active one.
        Engine::get().load_scene(1);
        loader_saw_old_scene = Engine::get().active_scene()->build_index() == 0;
    }
};
BT_REFLECT(Loader) {}

// A persistent service in the style of the game's audio and wallet services.
struct MenuService : Component {
    BT_COMPONENT(MenuService, Component)
    static inline Ref<MenuService> instance;
    static inline int frames_seen = 0;  // starts and updates of any copy
    // The first copy fills the empty instance slot and survives scene loads; a later copy finds
    // the slot taken and is destroyed.
    void awake() override { register_persistent(instance, *this); }
    void start() override { ++frames_seen; }
    void update() override { ++frames_seen; }
};
BT_REFLECT(MenuService) {}

namespace {

struct LifecycleTest : ::testing::Test {
    Engine engine;
    void SetUp() override {
        // The journal is a process-wide static, so entries from an earlier test would otherwise
        // count here.
        journal().clear();
        engine.register_scene(0, "Zero", [](Scene&) {});
        // Gives the test an active scene with build index 0, the number Loader compares against.
        engine.load_scene_now(0);
    }
    // The journal entries with a given label, in order.
    std::vector<std::string> of(const std::string& label) {
        std::vector<std::string> out;
        // Searching backwards from position 0 is a prefix test. The colon is part of the prefix,
        // so label "p" turns "p:start" into "start" but does not match "probe:start".
        for (auto& e : journal())
            if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
        return out;
    }
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, FullOrderFromCreationToDestroy) {
    GameObject& o = engine.create_object("o");
    auto& p = o.add_component<Probe>();
    p.label = "p";  // set after awake/enable ran: runtime components start at once
    EXPECT_EQ(journal(), (V{"probe:awake", "probe:enable"}));
    journal().clear();
    engine.step(0.02);  // exactly one fixed step
    EXPECT_EQ(of("p"), (V{"start", "fixed", "update", "late"}));
    journal().clear();
    engine.destroy(o);
    EXPECT_TRUE(of("p").empty()) << "destroy is deferred";
    // A frame of zero length still runs update and late before the pending destroy. No time is
    // added, so there is no fixed step, and start does not run a second time.
    engine.step(0.0);
    EXPECT_EQ(of("p"), (V{"update", "late", "disable", "destroy"}));
}

TEST_F(LifecycleTest, HiddenObjectDefersAwakeEnableFollowsHierarchy) {
    GameObject& root = engine.create_object("root");
    GameObject& child = root.create_child("child");
    // The child's own active flag stays on; it is hidden through its parent, and that alone must
    // hold back awake.
    root.set_active(false);
    auto& p = child.add_component<Probe>();
    EXPECT_TRUE(journal().empty()) << "no awake while the parent is hidden";
    root.set_active(true);
    EXPECT_EQ(journal(), (V{"probe:awake", "probe:enable"}));
    journal().clear();
    p.set_enabled(false);
    // Repeating the same value changes nothing, so it must add no second disable entry.
    p.set_enabled(false);
    root.set_active(false);  // already disabled: no second disable
    // Showing the root does not enable the probe, because its own enabled flag is still off. The
    // enable entry comes from the set_enabled call that follows.
    root.set_active(true);
    p.set_enabled(true);
    EXPECT_EQ(journal(), (V{"probe:disable", "probe:enable"}));
    journal().clear();
    // One sixtieth is about 0.0167 s, short of the 0.02 s that makes a fixed step due.
    engine.step(1.0 / 60);
    EXPECT_EQ(journal(), (V{"probe:start", "probe:update", "probe:late"})) << "no fixed step due yet";
}

TEST_F(LifecycleTest, BatchedBuildRunsAwakeAfterFieldsAreSet) {
    // While the builder runs, awake is held back, so the label is already "a" when the first entry
    // is written.
    engine.register_scene(1, "One", [](Scene& s) {
        GameObject& a = s.create_object("a");
        a.add_component<Probe>().label = "a";
        GameObject& b = s.create_object("b");
        b.add_component<Probe>().label = "b";
        // The object is hidden after its component was added, yet nothing is logged for it:
        // whether it wakes is decided by its state once the builder is done.
        b.set_active(false);
    });
    engine.load_scene_now(1);
    EXPECT_EQ(journal(), (V{"a:awake", "a:enable"}));
}

TEST_F(LifecycleTest, RefEmptyAfterDestroyEvenWhenTheSlotIsReused) {
    GameObject& o = engine.create_object("o");
    Ref<GameObject> ref(&o);
    Ref<Probe> pref(&o.add_component<Probe>());
    engine.destroy(o);
    // The object stays alive until the frame ends, so the reference still holds.
    EXPECT_TRUE(ref);
    engine.step(0);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    GameObject& again = engine.create_object("again");  // likely reuses the freed slot
    // The new object may sit in the same slot, so a reference has to tell the two apart by more
    // than the slot.
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ref<GameObject>(&again)->name(), "again");
}

TEST_F(LifecycleTest, RemovingOneComponentKeepsTheOthers) {
    GameObject& o = engine.create_object("o");
    auto& a = o.add_component<Probe>();
    a.label = "a";
    auto& b = o.add_component<Probe>();
    b.label = "b";
    Ref<Probe> aref(&a);
    // Destroys a single component: it leaves the object's list at the end of the frame, and the
    // object lives on with b.
    engine.destroy(a);
    engine.step(0);
    EXPECT_FALSE(aref);
    ASSERT_EQ(o.components().size(), 1u);
    EXPECT_EQ(o.get_component<Probe>(), &b);
    EXPECT_EQ(of("a").back(), "destroy");
}

TEST_F(LifecycleTest, DelayedDestroyUsesScaledTime) {
    GameObject& o = engine.create_object("o");
    Ref<GameObject> ref(&o);
    engine.destroy(o, 1.0f);
    engine.time().set_time_scale(0);
    engine.run_frames(120);
    EXPECT_TRUE(ref) << "time scale 0: the delay does not run out";
    engine.time().set_time_scale(1);
    // 59 frames at 1/60 give about 0.983 s, still under the 1 s delay. Two more give about 1.017
    // s, so the result does not hinge on rounding at exactly 60 frames.
    engine.run_frames(59);
    EXPECT_TRUE(ref);
    engine.run_frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, SceneLoadAtEndOfFrameAndSurvivorsKeepState) {
    engine.register_scene(1, "One", [](Scene& s) { s.create_object("fresh"); });
    GameObject& keep = engine.create_object("keep");
    auto& kp = keep.add_component<Probe>();
    kp.label = "keep";
    kp.counter = 7;
    engine.dont_destroy_on_load(keep);
    GameObject& gone = engine.create_object("gone");
    gone.add_component<Probe>().label = "gone";
    Ref<GameObject> gone_ref(&gone);

    // The loader sits on an object of the old scene, so the component that asks for the load is
    // itself removed by it.
    gone.add_component<Loader>();
    journal().clear();
    // Both probes finish update and late before the scenes are swapped; the disable and destroy
    // entries of "gone" follow them in the same step.
    engine.step(1.0 / 60);
    EXPECT_TRUE(loader_saw_old_scene);
    EXPECT_FALSE(gone_ref);
    EXPECT_EQ(engine.active_scene()->build_index(), 1);
    EXPECT_NE(engine.find_path("/fresh"), nullptr);
    // The same address and the counter of 7 show that the object was carried over and not rebuilt.
    EXPECT_EQ(engine.find_path("/keep"), &keep);
    EXPECT_EQ(kp.counter, 7);
    EXPECT_EQ(of("gone"), (V{"start", "update", "late", "disable", "destroy"}));
    EXPECT_EQ(of("keep"), (V{"start", "update", "late"}));
}

TEST_F(LifecycleTest, SecondPersistentInstanceDestroysItself) {
    // The slot is static and shared with the other MenuService test, so it must be empty for the
    // first copy here to claim it.
    MenuService::instance.reset();
    engine.register_scene(1, "Menu", [](Scene& s) { s.create_object("svc").add_component<MenuService>(); });
    engine.load_scene_now(1);
    MenuService* first = MenuService::instance.get();
    ASSERT_NE(first, nullptr);
    engine.load_scene_now(1);
    engine.step(0);
    EXPECT_EQ(MenuService::instance.get(), first);
    // Passing true counts components on hidden objects too, so a copy that was merely switched off
    // would be found.
    EXPECT_EQ(engine.find_components(MenuService::static_type(), true).size(), 1u);
}

// The second copy that a revisit builds removes itself before anything sees it: no frame
// ever has two, whether the load is made outside a frame or at a frame's end.
TEST_F(LifecycleTest, SecondPersistentCopyNeverGetsAFrame) {
    MenuService::instance.reset();
    engine.register_scene(1, "Menu", [](Scene& s) { s.create_object("svc").add_component<MenuService>(); });
    engine.load_scene_now(1);
    // Lets the first copy run its start now, so that after the reset its updates alone can raise
    // the count.
    engine.step(0.02);
    MenuService::frames_seen = 0;
    // Taken with the first copy in place. Each reload builds another "svc", and the total must
    // come back to this number.
    const std::size_t alive = ObjectTable::live_count();

    engine.load_scene_now(1);
    // Checked without a step in between: the extra copy must be gone by the time load_scene_now
    // returns.
    EXPECT_EQ(engine.find_components(MenuService::static_type(), true).size(), 1u);
    engine.load_scene(1);
    engine.step(0.02);
    EXPECT_EQ(engine.find_components(MenuService::static_type(), true).size(), 1u);
    engine.step(0.02);
    // Two steps give the surviving copy two updates. A second copy that got a frame would add its
    // own start and update.
    EXPECT_EQ(MenuService::frames_seen, 2) << "only the first copy's updates";
    EXPECT_EQ(ObjectTable::live_count(), alive);
}

}  // namespace
