// The follow camera's wall rays see the town's trees (crowns as well as trunks), houses and the
// flower beds' fences, so the camera never comes to rest inside one of them.
#include <gtest/gtest.h>

#include "destruction_test_game.h"
#include "scenes/camera_walls.h"

namespace {

TEST(DestructionCameraWalls, RaysMeetTreesHousesAndFences) {
    bt::test::DestructionTestGame game;
    game.start_level(1);
    game.engine().run_frames(2);
    const bt::test::WallCase cases[] = {
        {"/Town/Tree_0/Leaves", {0, 0, -6}},  // above the trunk's top: only the crown is there
        {"/Town/Tree_5/Leaves", {6, 0, 0}},
        {"/Town/House_0", {-8, 0, 0}},
        {"/Town/House_12", {0, 0, -5}},
        {"/Gardens/Garden_0/Fence_0", {0, 0.5f, -4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string name(c.path);
        EXPECT_EQ(bt::test::first_wall_hit(game.engine(), c), name.substr(name.rfind('/') + 1));
    }
}

}  // namespace
