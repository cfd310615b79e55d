// The memory tiers: the menu's rule at each tier's edges, and the one figure a scene start
// goes by (a platform that reports no memory is tier A, said once).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/render/camera.h"
#include "game/core/QualityTier.h"
#include "game/menu/Menus_Script_Handler.h"

namespace {

constexpr float kSceneFarClip = 750;
constexpr const char* kUnknownMemory = "Device: the memory size is not known";

int lines_holding(const std::string& part) {
    const auto& lines = bt::Log::captured();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

// The menu controller with a lamp that is on, one the scene has off, an empty entry, and a
// camera at the scene's own far clip. `system_mb` is what the platform reports.
struct Menu {
    bt::Engine engine;
    bt::Device& device;
    Menus_Script_Handler* menu = nullptr;
    bt::GameObject* lamp_on = nullptr;
    bt::GameObject* lamp_off = nullptr;
    bt::Camera* camera = nullptr;

    explicit Menu(int system_mb) : device(engine.add_service<bt::Device>(true, system_mb)) {
        engine.register_scene(0, "Menu", [this](bt::Scene& s) {
            lamp_on = &s.create_object("Lamp On");
            lamp_off = &s.create_object("Lamp Off");
            lamp_off->set_active(false);
            bt::GameObject& eye = s.create_object("Menu Camera");
            camera = &eye.add_component<bt::Camera>();
            camera->far_clip_plane = kSceneFarClip;
            menu = &s.create_object("Menus_Script_Handler").add_component<Menus_Script_Handler>();
            menu->point_lights = {bt::Ref<bt::GameObject>(lamp_on), bt::Ref<bt::GameObject>(lamp_off), nullptr};
            menu->_cam = bt::Ref<bt::Camera>(camera);
        });
        engine.load_scene_now(0);
    }
};

class Quality : public ::testing::Test {
protected:
    Quality() {
        bt::Log::set_echo(false);
        bt::Log::clear_capture();
    }
    ~Quality() override { bt::Log::set_echo(true); }
};

TEST_F(Quality, TheMenuRuleFollowsTheTiersToTheirEdges) {
    struct Case {
        int memory_mb;
        MemoryTier tier;
        bool lamps_kept;   // as the scene has them; otherwise every lamp is hidden
        float far_clip;
        int quality_level;
    };
    const Case cases[] = {
        {-1, MemoryTier::A, false, 100, 2},   {0, MemoryTier::A, false, 100, 2},
        {2048, MemoryTier::A, false, 100, 2}, {2049, MemoryTier::B, false, 200, 3},
        {3072, MemoryTier::B, false, 200, 3}, {3073, MemoryTier::C, true, kSceneFarClip, 4},
        {4096, MemoryTier::C, true, kSceneFarClip, 4}, {4097, MemoryTier::D, true, kSceneFarClip, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memory_mb);
        EXPECT_EQ(QualityTier::tier_of(c.memory_mb), c.tier);
        Menu m(c.memory_mb);
        EXPECT_EQ(m.lamp_on->active_self(), c.lamps_kept);
        EXPECT_FALSE(m.lamp_off->active_self()) << "a hidden lamp is never shown";
        EXPECT_FLOAT_EQ(m.camera->far_clip_plane, c.far_clip);
        EXPECT_EQ(m.device.quality_level(), c.quality_level);
    }
}

TEST_F(Quality, EachSceneStartTakesOneFigureUnknownSaidOnce) {
    Menu m(0);  // a platform that reports nothing
    EXPECT_EQ(m.device.quality_level(), 2);
    EXPECT_EQ(lines_holding(kUnknownMemory), 1);

    // A new figure mid-scene counts from the next start: enabled again, the menu keeps tier A.
    m.device.set_memory_mb(4097);
    m.menu->set_enabled(false);
    m.menu->set_enabled(true);
    EXPECT_EQ(m.device.quality_level(), 2);
    m.engine.load_scene_now(0);
    EXPECT_EQ(m.device.quality_level(), 5);

    // Unknown again at the next start: tier A, and nothing more is said.
    m.device.clear_memory_override();
    m.engine.load_scene_now(0);
    EXPECT_EQ(m.device.quality_level(), 2);
    EXPECT_FALSE(m.lamp_on->active_self());
    EXPECT_EQ(lines_holding(kUnknownMemory), 1);
}

TEST_F(Quality, WithoutADeviceTheMenuKeepsTheScenesSettings) {
    bt::Engine engine;
    bt::Camera* camera = nullptr;
    bt::GameObject* lamp = nullptr;
    engine.register_scene(0, "Menu", [&](bt::Scene& s) {
        lamp = &s.create_object("Lamp");
        camera = &s.create_object("Menu Camera").add_component<bt::Camera>();
        auto& menu = s.create_object("Menus_Script_Handler").add_component<Menus_Script_Handler>();
        menu.point_lights = {bt::Ref<bt::GameObject>(lamp)};
        menu._cam = bt::Ref<bt::Camera>(camera);
    });
    engine.load_scene_now(0);
    EXPECT_TRUE(lamp->active_self());
    EXPECT_FLOAT_EQ(camera->far_clip_plane, 1000);
    EXPECT_EQ(lines_holding("Quality: no device service; the menu keeps the scene's settings"), 1);
}

}  // namespace
