// What the quest actors' fixtures share: an engine with the services a quest scene uses,
// scene 1 built by the fixture's own build(), the game's statics reset around each test,
// and small lookups.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/nav/nav_mesh_service.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_settings.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween_manager.h"
#include "game/ads/AdManagerLink.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/quest/QuestManager.h"
#include "sdk/analytics/analytics_service.h"

namespace quest_test {

class QuestFixture : public ::testing::Test {
protected:
    bt::Engine engine;

    // The fixture's scene 1.
    virtual void build(bt::Scene& s) = 0;
    // Fighters walk on a navigation mesh; pickups need none.
    virtual bool with_navigation() const { return false; }

    void SetUp() override {
        bt::Log::set_echo(false);
        bt::Log::clear_capture();
        reset_statics();
        engine.add_service<bt::AudioService>();
        engine.add_service<bt::TweenManager>();
        engine.add_service<bt::AnalyticsService>();
        engine.add_service<bt::Device>(true);
        engine.add_service<bt::RenderSettings>();
        engine.add_service<bt::PhysicsWorld>();
        if (with_navigation()) engine.add_service<bt::NavMeshService>();
        engine.register_scene(1, "Quest", [this](bt::Scene& s) { build(s); });
    }

    void TearDown() override {
        // Ending every contact the ordinary way first keeps the engine's own teardown simple.
        if (bt::Scene* scene = engine.active_scene())
            for (const auto& root : scene->roots()) bt::destroy(*root);
        engine.step(0.0);
        reset_statics();
        bt::Log::set_echo(true);
    }

    static void reset_statics() {
        GamePlayUIHandler::GPH.reset();
        QuestManager::instance.reset();
        Menus_Script_Handler::ismode3 = false;
        AdManagerLink::set_lookup(nullptr);
    }

    // Stores the chain position, loads the quest scene and runs its first frame.
    void start_quest_scene(int32_t stored_quest, double frame) {
        engine.store().set_int("QuestCompleted", stored_quest);
        engine.load_scene_now(1);
        engine.step(frame);
    }

    bt::GameObject& find(std::string_view path) {
        bt::GameObject* o = engine.find_path(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    int log_lines(std::string_view line) const {
        int n = 0;
        for (const auto& l : bt::Log::captured()) n += l == line;
        return n;
    }
};

}  // namespace quest_test
