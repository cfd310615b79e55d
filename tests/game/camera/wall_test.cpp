// The rig pulls the camera in front of walls behind the pivot: straight behind, beside one of
// the sample points along the camera's line, or beside the pivot itself.
#include <gtest/gtest.h>

#include "camera_rig_fixture.h"

namespace camera_test {
namespace {

struct WallCase {
    const char* name;
    bool has_wall;
    glm::vec3 at, size;
    int layer;
    uint32_t mask;   // the rig's ignoreLayers
    float eased_z;
};

TEST_F(CameraRigTest, WallsBehindThePivotPullTheCameraIn) {
    const glm::vec3 small{0.4f, 0.4f, 0.4f};
    const WallCase cases[] = {
        {"nothing in the way", false, {}, {}, 0, bt::PhysicsWorld::kAllLayers, -6},
        {"a wall straight behind at 3 m", true, {0, 0, -3.25f}, {4, 4, 0.5f}, 0, bt::PhysicsWorld::kAllLayers, -2},
        {"beside sample point 3 (4.5 m back), 0.8 m to the right", true, {1.0f, 0, -4.5f}, small, 0,
         bt::PhysicsWorld::kAllLayers, -3},
        {"beside the farthest sample point, above it", true, {0, 0.7f, -6.0f}, small, 0, bt::PhysicsWorld::kAllLayers,
         -4},
        {"beside the pivot itself only", true, {-0.7f, 0, 0}, small, 0, bt::PhysicsWorld::kAllLayers, 0},
        {"straight behind, on a layer the rays skip", true, {0, 0, -3.25f}, {4, 4, 0.5f}, 4, ~(1u << 4), -6},
        {"straight behind, on the one layer the rays hit", true, {0, 0, -3.25f}, {4, 4, 0.5f}, 4, 1u << 4, -2},
        {"behind, but farther than the camera", true, {0, 0, -6.75f}, {4, 4, 0.5f}, 0, bt::PhysicsWorld::kAllLayers, -6},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        setup = [&c](CameraManager& r) {
            r.ignoreLayers = c.mask;
            r.cameraStates = {state("Normal", -6)};
        };
        extra = [&c](bt::Scene& s) {
            if (c.has_wall) wall(s, c.at, c.size, c.layer);
        };
        load();  // a fresh copy of the scene for each case
        frames(300);
        EXPECT_NEAR(camera_z(), c.eased_z, 1e-3f);
        EXPECT_EQ(holder->transform().local_position().x, 0.0f) << "only z changes";
    }
}

}  // namespace
}  // namespace camera_test
