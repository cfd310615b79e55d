/*
 * Each rule fetches the device and stops if there is none, then turns its memory figure into
 * settings: the menu and quest HUD through a QualityTier row, the follow camera by a direct
 * product. Missing scene objects are skipped one by one, so the rest of a rule still applies.
 */
#include "game/core/QualityRules.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/render/camera.h"
#include "engine/render/terrain.h"
#include "game/core/QualityTier.h"

bt::Device* QualityRules::device_for(const char* rule) {
    bt::Engine* engine = bt::Engine::current();
    bt::Device* device = engine ? engine->service<bt::Device>() : nullptr;
    if (!device) bt::log("Quality: no device service; the ", rule, " keeps the scene's settings");
    return device;
}

void QualityRules::apply_menu(const std::vector<bt::Ref<bt::GameObject>>& point_lights, bt::Camera* camera) {
    bt::Device* device = device_for("menu");
    if (!device) return;
    // A figure of 3000 MB gives tier B: lights hidden, far clip 200, quality level 3.
    const QualityTier& tier = QualityTier::for_memory(device->scene_memory_mb());
    // Lights are only ever switched off here; in tiers C and D they stay as the scene set them.
    if (!tier.menu_lights)
        for (const auto& light : point_lights)
            if (light) light->set_active(false);
    if (tier.menu_far_clip && camera) camera->far_clip_plane = *tier.menu_far_clip;
    device->set_quality_level(tier.quality_level);
}

void QualityRules::apply_quest_hud(bt::Camera* camera, bt::GameObject* pickups, bt::Terrain* terrain) {
    bt::Device* device = device_for("quest HUD");
    if (!device) return;
    const QualityTier& tier = QualityTier::for_memory(device->scene_memory_mb());
    if (camera) camera->far_clip_plane = tier.hud_far_clip;
    // Unlike the menu lights, the group is set both ways: hidden in tier A, shown in the others.
    if (pickups) pickups->set_active(tier.hud_pickups);
    if (terrain) terrain->pixel_error = tier.hud_pixel_error;
}

void QualityRules::apply_follow_camera(bt::Camera& camera) {
    if (bt::Device* device = device_for("follow camera"))
        camera.far_clip_plane = follow_camera_far_clip(device->scene_memory_mb());
}

float QualityRules::follow_camera_far_clip(int memory_mb) {
    // 4096 MB gives 61.44, while 0 or a negative figure counts as 2048 and gives 30.72, so the far
    // clip never falls to zero.
    return static_cast<float>(memory_mb > 0 ? memory_mb : kUnknownMemoryMb) * kFarClipPerMb;
}
