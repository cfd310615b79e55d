// Random source, tags and look-ups, delayed calls by name.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/engine.h"
#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "probe_components.h"

using namespace bt;
using test::Probe;

TEST(Random, RangesAndSeeding) {
    // A fixed seed makes the draws the same on each run.
    Random::seed(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the upper bound of a whole-number range is excluded";
        // Collects the distinct values: over 2000 draws 0, 1 and 2 must each turn up, so the set
        // ends with three.
        seen.insert(v);
        float f = Random::range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(Random::range(5, 5), 5) << "an empty range yields its lower bound";
    EXPECT_EQ(Random::range(2.0f, 2.0f), 2.0f);
    Random::seed(7);
    int a = Random::range(0, 1000000);
    // The same seed must restart the sequence, so the first draw after it matches.
    Random::seed(7);
    EXPECT_EQ(Random::range(0, 1000000), a);
}

TEST(LookUp, TagsTypesAndPathsSkipHiddenObjectsUnlessAsked) {
    Engine engine;
    engine.register_scene(0, "S", [](Scene& s) {
        // Made before the dog and given the same tag, so a look-up that ignored visibility would
        // come upon this one first.
        GameObject& hidden = s.create_object("Hidden");
        hidden.set_tag("Player");
        hidden.add_component<Probe>().label = "hidden";
        hidden.set_active(false);
        GameObject& dog = s.create_object("Dog");
        dog.set_tag("Player");
        // The probe sits on the child, so finding it from "/Dog" means searching below that
        // object.
        dog.create_child("Head").add_component<Probe>().label = "head";
    });
    engine.load_scene_now(0);
    EXPECT_EQ(engine.find_with_tag("Player")->name(), "Dog");
    EXPECT_EQ(engine.find_objects_with_tag("Player").size(), 1u);
    EXPECT_EQ(engine.find_object_of_type<Probe>()->label, "head");
    // Passing true includes hidden objects, and the earlier one is returned.
    EXPECT_EQ(engine.find_object_of_type<Probe>(true)->label, "hidden");
    EXPECT_EQ(engine.find_path("/Dog/Head")->name(), "Head");
    EXPECT_EQ(engine.find_path("/Dog/Tail"), nullptr);
    EXPECT_EQ(engine.find_path("/Dog")->get_component_in_children<Probe>()->label, "head");
}

TEST(Invoke, DelayedCallByNameRunsOnScaledTimeAndCanBeCancelled) {
    Engine engine;
    auto& p = engine.create_object("p").add_component<Probe>();
    p.invoke("bump", 0.5f);
    EXPECT_TRUE(p.is_invoking("bump"));
    engine.time().set_time_scale(0);
    // A full second of frames at scale 0 must not use up any of the 0.5 s delay.
    engine.run_frames(60);
    EXPECT_EQ(p.counter, 0);
    engine.time().set_time_scale(1);
    // 30 frames at 1/60 make the 0.5 s, and the call is then no longer pending.
    engine.run_frames(30);
    EXPECT_EQ(p.counter, 1);
    EXPECT_FALSE(p.is_invoking("bump"));
    p.invoke("bump", 0.1f);
    // Given no name, it drops the pending call; the 30 frames after it are well past the 0.1 s
    // delay.
    p.cancel_invoke();
    engine.run_frames(30);
    EXPECT_EQ(p.counter, 1);
    // Emptied first, so that whatever is captured afterwards comes from the refused call.
    Log::clear_capture();
    p.invoke("add", 0);  // takes an argument: not callable by name without one
    EXPECT_FALSE(Log::captured().empty());
}

TEST(Lifetime, DestroysItsObjectAfterItsSecondsOfRealTime) {
    Engine engine;
    GameObject& puff = engine.create_object("puff");
    puff.add_component<Lifetime>().seconds = 0.5f;
    Ref<GameObject> ref(&puff);
    // At this scale 31 frames add only about 0.0005 s of scaled time, so reaching 0.5 s proves
    // that real time is counted.
    engine.time().set_time_scale(0.001f);  // behind a pause it still runs out
    // 29 frames are about 0.483 s and 31 are about 0.517 s, one on each side of the limit.
    engine.run_frames(29);
    EXPECT_TRUE(ref);
    engine.run_frames(2);
    EXPECT_FALSE(ref);
}
