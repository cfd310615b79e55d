// QualityRules: the memory rules the game applies as a scene starts, all from the device's
// figure for that start (Device::scene_memory_mb) and the one QualityTier table:
//   - the menu's: hides the point lights and shortens the menu camera in tiers A and B, and
//     sets the engine's quality level (2 to 5), which holds for the whole process;
//   - the quest HUD's: the main camera's far clip, the pickup group, the terrain's detail;
//   - the follow camera's: the rig's camera sees M x 0.015 far, not tiered.
// Without a device service a rule changes nothing and says so.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace bt {
class Camera;
class Device;
class Terrain;
}  // namespace bt

class QualityRules {
public:
    static constexpr float kFarClipPerMb = 0.015f;
    // A figure of 0 or less falls into tier A; the follow camera takes A's top for it.
    static constexpr int kUnknownMemoryMb = 2048;

    static void apply_menu(const std::vector<bt::Ref<bt::GameObject>>& point_lights, bt::Camera* camera);
    static void apply_quest_hud(bt::Camera* camera, bt::GameObject* pickups, bt::Terrain* terrain);
    static void apply_follow_camera(bt::Camera& camera);

    static float follow_camera_far_clip(int memory_mb);

private:
    static bt::Device* device_for(const char* rule);  // null, and said, without one
};
