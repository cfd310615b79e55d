// The follow camera's far clip rule: when the rig is created (it first wakes), its camera sees
// as far as the device's memory in MB times 0.015.
#include <gtest/gtest.h>

#include "camera_rig_fixture.h"
#include "engine/device/device.h"

namespace camera_test {
namespace {

TEST_F(CameraRigTest, TheRigsCameraSeesAsFarAsTheMemoryAllows) {
    bt::Device& device = engine.add_service<bt::Device>(true, 0);  // the platform reports nothing
    struct Case {
        int memory_mb;  // 0: none reported, which counts as tier A's 2048
        float far_clip;
    };
    for (const Case c : {Case{2048, 30.72f}, Case{4096, 61.44f}, Case{8192, 122.88f}, Case{1000, 15.0f},
                         Case{0, 30.72f}}) {
        SCOPED_TRACE(c.memory_mb);
        if (c.memory_mb > 0) device.set_memory_mb(c.memory_mb);
        else device.clear_memory_override();
        load();
        EXPECT_FLOAT_EQ(camera->far_clip_plane, c.far_clip);
    }
}

TEST_F(CameraRigTest, ARigBuiltHiddenTakesItsFarClipWhenItFirstWakes) {
    bt::Device& device = engine.add_service<bt::Device>(true);
    device.set_memory_mb(4096);
    setup = [](CameraManager& r) { r.game_object().set_active(false); };
    load();
    EXPECT_FALSE(CameraManager::singelton);
    EXPECT_FLOAT_EQ(camera->far_clip_plane, 1000) << "the scene's, until the rig is created";
    camera->far_clip_plane = 350;  // a cutscene, say, opens the view before the dog comes out
    rig->game_object().set_active(true);
    EXPECT_EQ(CameraManager::singelton.get(), rig);
    EXPECT_FLOAT_EQ(camera->far_clip_plane, 61.44f);
    rig->game_object().set_active(false);
    camera->far_clip_plane = 350;
    rig->game_object().set_active(true);
    EXPECT_FLOAT_EQ(camera->far_clip_plane, 350) << "created once: shown again, it leaves the far clip";
}

}  // namespace
}  // namespace camera_test
