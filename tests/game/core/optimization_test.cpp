// The optimization component: every enabling fixes the frame rate and adds one low-memory
// handler that outlives it, so a warning unloads once per enabling so far.
#include "game/core/optimization.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/asset_cache.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"

namespace {

struct Game {
    bt::Engine engine;
    bt::AssetCache& assets = engine.add_service<bt::AssetCache>();
    bt::Device& device = engine.add_service<bt::Device>(true);
    // Points at the component of the latest load: a second load overwrites it.
    optimization* component = nullptr;

    // Only registers the scene. Nothing is enabled until a case loads it, so a new Game starts
    // with no handler from this component.
    Game() {
        engine.register_scene(0, "Scene", [this](bt::Scene& s) {
            component = &s.create_object("optimization").add_component<optimization>();
        });
    }
};

class Optimization : public ::testing::Test {
protected:
    Optimization() { bt::Log::set_echo(false); }
    ~Optimization() override { bt::Log::set_echo(true); }
};

TEST_F(Optimization, TwoEnablingsUnloadTwiceHoweverTheyCameAbout) {
    struct Case {
        const char* what;
        std::function<void(Game&)> run;
    };
    const Case cases[] = {
        {"one component enabled, disabled and enabled again",
         [](Game& g) {
             g.engine.load_scene_now(0);
             g.component->set_enabled(false);
             g.component->set_enabled(true);
         }},
        {"its object hidden and shown again",
         [](Game& g) {
             g.engine.load_scene_now(0);
             g.component->game_object().set_active(false);
             g.component->game_object().set_active(true);
         }},
        {"one in each of two scene loads, the first long gone",
         [](Game& g) {
             // Each load enables a component of its own. The second load replaces the first scene,
             // yet the first handler still counts, which gives the two expected below.
             g.engine.load_scene_now(0);
             g.engine.load_scene_now(0);
         }},
        {"enabled twice, then destroyed",
         [](Game& g) {
             g.engine.load_scene_now(0);
             g.component->set_enabled(false);
             g.component->set_enabled(true);
             bt::destroy(g.component->game_object());
             // Destruction takes effect in a step, so the warning comes when the component is
             // really gone.
             g.engine.step(1.0 / 60);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        c.run(g);
        EXPECT_EQ(g.device.target_frame_rate(), optimization::kTargetFrameRate);
        // Loading adds one handler and enabling again adds another; disabling takes none away. One
        // warning then runs both, so the device and the asset cache each count 2 unloads.
        EXPECT_EQ(g.device.low_memory_handler_count(), 2u);
        g.device.raise_low_memory();
        EXPECT_EQ(g.device.unloads(), 2);
        EXPECT_EQ(g.assets.unloads(), 2);
    }
}

TEST_F(Optimization, TheWarningFreesWhatTheLastSceneAloneUsed) {
    Game g;
    g.engine.load_scene_now(0);
    bt::MeshPtr stand = bt::Mesh::cylinder(1.2f, 0.3f);
    bt::MeshPtr shared = bt::Mesh::box({1, 1, 1});
    stand.reset();  // as when the scene that drew it unloads
    g.device.raise_low_memory();
    // Two meshes were made. The cylinder lost its last outside reference and is dropped, while the
    // box is still held by this test, so one remains.
    EXPECT_EQ(g.assets.held().meshes.count, 1u);
    // Asking for a box of the same size gives back the same mesh, so the unload did not disturb
    // its cache entry.
    EXPECT_EQ(bt::Mesh::box({1, 1, 1}), shared);
}

}  // namespace
