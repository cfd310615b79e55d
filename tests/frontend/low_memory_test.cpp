// The system's low-memory event in the window: the game's handlers unload what nothing uses
// and the renderer lets go of the GPU copies at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/assets/asset_cache.h"
#include "engine/device/device.h"
#include "window_fixture.h"

namespace bt::test {
namespace {

int lines_holding(const std::string& part) {
    const auto& lines = Log::captured();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

TEST_F(WindowFixture, TheLowMemoryEventFreesWhatOnlyTheLastSceneUsed) {
    AssetCache* assets = engine->service<AssetCache>();
    ASSERT_NE(assets, nullptr);
    engine->load_scene_now(0);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(frame());  // the menu's meshes go to the GPU
    engine->load_scene_now(1);
    ASSERT_TRUE(frame());
    const std::size_t unused = assets->unused().total().count;
    EXPECT_GT(unused, 0u) << "the menu's dog stands and locks are used by no other scene";
    const std::size_t held = assets->held().total().count;

    Log::clear_capture();
    SDL_Event e{};
    e.type = SDL_APP_LOWMEMORY;
    push(e);
    ASSERT_TRUE(frame());
    // Both scenes' optimization handlers ran: two unloads, the first freeing everything unused.
    EXPECT_EQ(engine->service<Device>()->unloads(), 2);
    EXPECT_EQ(assets->unused().total().count, 0u);
    EXPECT_EQ(assets->held().total().count, held - unused);
    EXPECT_EQ(lines_holding("Assets: unloaded " + std::to_string(unused) + " unused"), 1);
    EXPECT_EQ(lines_holding("SceneRenderer: freed "), 1);
    EXPECT_EQ(lines_holding("SceneRenderer: freed 0 meshes and 0 textures"), 0)
        << "the stands' and locks' GL buffers go with them";
}

}  // namespace
}  // namespace bt::test
