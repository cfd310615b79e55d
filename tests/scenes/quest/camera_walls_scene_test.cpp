// The follow camera's wall rays see the farm's trees (crowns as well as trunks), its buildings
// and its fence, so the camera never comes to rest inside one of them.
#include <gtest/gtest.h>

#include "quest_test_game.h"
#include "scenes/camera_walls.h"

namespace {

TEST(QuestCameraWalls, RaysMeetTreesBuildingsAndTheFence) {
    bt::test::QuestTestGame game;
    game.start(0);
    game.engine().run_frames(2);
    const bt::test::WallCase cases[] = {
        {"/Farm/Tree_24/Leaves", {0, 0, -8}},  // above the trunk's top: only the crown is there
        {"/Farm/Tree_3/Leaves", {8, 0, 0}},
        {"/Farm/Farmhouse", {0, 0, -10}},
        {"/Farm/Barn", {12, 0, 0}},
        {"/Farm/Fence_South", {0, 0, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string name(c.path);
        EXPECT_EQ(bt::test::first_wall_hit(game.engine(), c), name.substr(name.rfind('/') + 1));
    }
}

}  // namespace
