// A small destruction scene for the controller tests: the menu scene (audio service, wallet)
// as scene 0 and, as scene 2, a level table whose entries the test describes, the task list
// display, the HUD texts and panels the controller drives, and the controller itself.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/physics/physics_world.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/store/settings_store.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/fake_ad_manager.h"
#include "game/core/GameConstants.h"
#include "game/core/SoundManager_Script.h"
#include "game/destruction/EventManager.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/destruction/Level_Model_Destruction.h"
#include "game/destruction/ListCreator.h"
#include "game/destruction/Objective.h"
#include "game/menu/MyStoreHandler.h"
#include "game/shipped_sounds.h"
#include "scenes/prefabs/sound_manager_prefab.h"
#include "sdk/analytics/analytics_service.h"

namespace destruction_test {

// Describes one entry of the level table. A default-built one is a dog level with a single task of
// three boxes, no cutscene and no sky flag. A test changes levels[n] before start(n), because
// build_level reads the layout while scene 2 loads.
struct LevelLayout {
    std::vector<std::pair<Task_Type, int>> tasks{{Task_Type::Break_Boxes, 3}};
    bool DogLevel = true;
    bool isCutscene = false;
    float Cutscene_delay = 0;
    bool isDayMode = false, isEvening = false, isRaining = false;
};

class DestructionTest : public ::testing::Test {
protected:
    // The table ends up with 11 entries, an empty one at index 0 and levels 1 to 10, so 11 is the
    // first number past its end.
    static constexpr int kLevels = 10;
    static constexpr double kFrame = 1.0 / 60;

    bt::Engine engine;
    // These pointers borrow from services added to the engine. They are null until SetUp fills
    // them in.
    bt::NullAudioBackend* audio = nullptr;
    bt::AnalyticsService* analytics = nullptr;
    bt::Device* device = nullptr;
    GameSounds sounds = shipped_sounds();
    std::map<int, LevelLayout> levels;        // levels 1..10 not listed get the default layout
    // The text for level n sits at index n - 1. The list is copied into the controller as scene 2
    // is built, so a test shortens it before start().
    std::vector<std::string> objective_texts{"Objective 1", "Objective 2", "Objective 3", "Objective 4",
                                             "Objective 5", "Objective 6", "Objective 7", "Objective 8",
                                             "Objective 9", "Objective 10"};
    // Records the names of the calls made to it. The controller can reach it only after
    // use_fake_ads().
    ads_test::FakeAdManager ads;
    // The four skies are separate objects, so comparing pointers tells which one is set. The last
    // one is the sky that scene 2 begins with.
    bt::MaterialPtr day = std::make_shared<bt::Material>("Day", bt::Shading::Sky);
    bt::MaterialPtr evening = std::make_shared<bt::Material>("Evening", bt::Shading::Sky);
    bt::MaterialPtr raining = std::make_shared<bt::Material>("Raining", bt::Shading::Sky);
    bt::MaterialPtr scene_sky = std::make_shared<bt::Material>("SceneSky", bt::Shading::Sky);

    // The order matters here: leftovers are cleared first, then the mode is chosen, then the
    // services are added, because building scene 2 already uses RenderSettings::current(). Loading
    // a scene comes last.
    void SetUp() override {
        bt::Log::set_echo(false);
        bt::Log::clear_capture();
        reset_statics();
        GameConstants::Mode2 = true;
        audio = engine.add_service<bt::AudioService>().null_backend();
        engine.add_service<bt::TweenManager>();
        analytics = &engine.add_service<bt::AnalyticsService>();
        device = &engine.add_service<bt::Device>(true);
        engine.add_service<bt::RenderSettings>();
        engine.add_service<bt::PhysicsWorld>();
        engine.register_scene(0, "Menu", [this](bt::Scene& s) {
            build_sound_manager(s, sounds);
            s.create_object("Wallet").add_component<MyStoreHandler>();
        });
        // The builder runs again at each load of scene 2 and reads the fixture's fields at that
        // moment. A test can therefore call start() several times with different levels in one
        // engine.
        engine.register_scene(2, "Destruction", [this](bt::Scene& s) { build_destruction(s); });
        // The menu scene goes first so that the sound manager and the wallet have been created
        // before a test loads the gameplay scene.
        engine.load_scene_now(0);
    }

    // Runs while the engine member is still alive, so the static references are dropped before the
    // objects they refer to are destroyed. The mode flag and the log echo go back to the values
    // that other tests expect.
    void TearDown() override {
        reset_statics();
        GameConstants::Mode2 = false;
        bt::Log::set_echo(true);
    }

    // These statics belong to the process and outlive a single test. Clearing them at both ends
    // keeps a controller, level or task listener of one test out of the next.
    static void reset_statics() {
        Gameplay_Script_Handler::gsh.reset();
        Level_Model_Destruction::instance.reset();
        EventManager::onObjectiveInitialized.clear();
        SoundManager_Script::_instance.reset();
        MyStoreHandler::myStoreInstance.reset();
        // The lookup set by use_fake_ads captures this fixture, so leaving it in place would keep
        // a pointer to a destroyed object.
        AdManagerLink::set_lookup(nullptr);
    }

    // Without this call the lookup stays empty and ad_calls() has nothing to count. The lookup
    // hands out the address of the member, which the fixture keeps owning.
    void use_fake_ads() {
        AdManagerLink::set_lookup([this]() -> AdManagerLink* { return &ads; });
    }

    // Stores the chosen level, loads scene 2 and runs its first frame.
    void start(int level) {
        // The store must hold the level before the load, because the controller takes its level
        // number from there while the scene starts.
        engine.store().set_int("Selected_level_mode2", level);
        engine.load_scene_now(2);
        engine.step(kFrame);
    }

    // Through the loading overlay, OK and the 2 seconds to the controls.
    void play(int level) {
        start(level);
        // The overlay stays for 2 seconds, and so does the wait for the controls after OK. The
        // extra 0.1 s is 6 frames that carry the test past the end of each wait.
        run_seconds(2.1);
        gsh().Ok_dailoug_pressed();
        run_seconds(2.1);
    }

    // Rounds to the nearest whole frame: 2.1 s gives 126 frames. Without the 0.5, a quotient just
    // below 126 would be cut to 125. The seconds are real ones, so with a time scale of 0.001 a
    // run of 3.1 s moves game time by about 0.003 s.
    void run_seconds(double seconds) { engine.run_frames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }

    // Valid only once scene 2 is loaded. The same goes for level(), which also needs a stored
    // level that exists in the table; tests with a bad level check the static reference instead.
    Gameplay_Script_Handler& gsh() { return *Gameplay_Script_Handler::gsh; }
    Level_Model_Destruction& level() { return *Level_Model_Destruction::instance; }
    // Paths start at the scene root, as in "/Hud/Tasks", and inactive objects are found as well. A
    // missing object is reported with its path, so callers pass only paths that should exist.
    bt::GameObject& find(std::string_view path) {
        bt::GameObject* o = engine.find_path(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Takes the parents into account: an active child of a hidden object does not count as shown.
    bool shown(std::string_view path) { return find(path).active_in_hierarchy(); }
    int events(const std::string& name) const { return analytics->count(name); }
    // Counts whole-line matches among the lines captured since the last clear_capture(). A test
    // that repeats a step clears the capture first.
    int log_lines(const std::string& line) const {
        int n = 0;
        for (const auto& l : bt::Log::captured()) n += l == line;
        return n;
    }
    // Counts play events since the engine began, and nothing here resets them. Where earlier
    // sounds may be included, a test takes the count beforehand and compares the difference.
    int plays_of(const std::string& clip) const {
        int n = 0;
        for (const auto& e : audio->plays()) n += e.kind == bt::AudioEvent::Kind::Play && e.clip == clip;
        return n;
    }
    int ad_calls(const std::string& call) const {
        int n = 0;
        for (const auto& c : ads.calls) n += c == call;
        return n;
    }
    float time_scale() const { return engine.time().time_scale(); }
    // Tests pass -1 as the default, so a key that was never written differs from a stored value.
    int32_t stored(const char* key, int32_t def) { return engine.store().get_int(key, def); }

private:
    static bt::Text& text(bt::GameObject& parent, const char* name) {
        return parent.create_child(name).add_component<bt::Text>();
    }

    // The order of the children is part of the contract. Child 1 marks where the dog is placed and
    // the last child is the finish trigger, so new children belong between Start and Finish.
    void build_level(bt::GameObject& table, int n) {
        // Looks before indexing, since levels[n] on an absent key would add an entry to the map.
        const LevelLayout layout = levels.count(n) ? levels[n] : LevelLayout{};
        bt::GameObject& entry = table.create_child("Level" + std::to_string(n));
        entry.transform().set_position({0, 0.6f, 0});
        entry.set_active(false);  // a template: only its copy is played
        auto& model = entry.add_component<Level_Model_Destruction>();
        // The order of the tasks is kept, and the rows of the task list follow it.
        for (auto [type, target] : layout.tasks) {
            Task_Model task;
            task.taskType = type;
            task.Target = target;
            model.Tasks.push_back(task);
        }
        model.DogLevel = layout.DogLevel;
        model.isCutscene = layout.isCutscene;
        model.Cutscene_delay = layout.Cutscene_delay;
        model.isDayMode = layout.isDayMode;
        model.isEvening = layout.isEvening;
        model.isRaining = layout.isRaining;
        entry.create_child("Props");
        // The x position equals the level number, so the dog's place shows which entry was used:
        // level 4 puts it at (4, 0.6, 5).
        entry.create_child("Start").transform().set_position({static_cast<float>(n), 0.6f, 5.0f});
        bt::GameObject& cutscene = entry.create_child("Cutscene");
        cutscene.set_active(false);
        model.Cutscene = bt::Ref<bt::GameObject>(&cutscene);
        entry.create_child("Finish").set_active(false);
    }

    // Builds the HUD and its list first, then the row template, the level table and the
    // controller, and finally sets the controller's references by hand. Panels made by hidden()
    // are root objects, so tests address them as "/" plus the name.
    void build_destruction(bt::Scene& s) {
        // The task list listens before the level is made.
        bt::GameObject& hud = s.create_object("Hud");
        auto& canvas = hud.add_component<bt::CanvasGroup>();
        bt::GameObject& panel = hud.create_child("Tasks");  // shown when the dog is placed
        panel.set_active(false);
        bt::GameObject& list_object = hud.create_child("List");
        auto& list = list_object.add_component<ListCreator>();
        bt::GameObject& rows = list_object.create_child("Rows");
        // A depth of 2 separates the two positions of a row: its local position takes on this
        // depth, while its anchored position keeps 0.
        rows.transform().set_position({0, 0, 2});
        list.SpawnPoint = bt::Ref<bt::GameObject>(&rows);
        list.content = bt::Ref<bt::RectTransform>(&rows.add_component<bt::RectTransform>());
        bt::GameObject& item = s.create_object("RowTemplate");
        item.add_component<bt::RectTransform>();
        item.set_active(false);
        auto& objective = item.add_component<Objective>();
        objective.objectiveText = bt::Ref<bt::Text>(&text(item, "Text"));
        objective.objectiveProgressText = bt::Ref<bt::Text>(&text(item, "Progress"));
        objective.objectiveProgressFiller = bt::Ref<bt::Image>(&item.create_child("Bar").add_component<bt::Image>());
        objective.objectiveStatus = bt::Ref<bt::Image>(&item.create_child("Done").add_component<bt::Image>());
        list.item = bt::Ref<bt::GameObject>(&item);

        auto& cf = s.create_object("HudCF").add_component<bt::CanvasGroup>();

        bt::GameObject& table = s.create_object("Levels");
        bt::GameObject& parent = s.create_object("LevelParent");
        bt::GameObject& controller = s.create_object("Controller");
        auto& g = controller.add_component<Gameplay_Script_Handler>();
        g.totalLevels_mode2.push_back({});  // entry 0 belongs to no level
        for (int n = 1; n <= kLevels; ++n) {
            build_level(table, n);
            // Children count from 0 while the table has its empty entry in front, so level 3 is
            // child 2 and index 3.
            g.totalLevels_mode2.push_back(bt::Ref<bt::GameObject>(table.child(static_cast<std::size_t>(n - 1))));
        }
        g.totalLevels_Parent_mode2 = bt::Ref<bt::GameObject>(&parent);
        g.objectiveText_mode2 = objective_texts;
        g.Tasks_Panel = bt::Ref<bt::GameObject>(&panel);
        g.Canvas = bt::Ref<bt::CanvasGroup>(&canvas);
        g.Canvas_CF = bt::Ref<bt::CanvasGroup>(&cf);

        // Creates an inactive root object, so a later shown() proves that the controller switched
        // it on.
        auto hidden = [&s](const char* name) -> bt::Ref<bt::GameObject> {
            bt::GameObject& o = s.create_object(name);
            o.set_active(false);
            return bt::Ref<bt::GameObject>(&o);
        };
        g.objective_dailoug = hidden("Objective");
        // No controller field is set to this text. Tests read it under the path
        // "/Objective/Frame/Text".
        text(g.objective_dailoug->create_child("Frame"), "Text");
        g.loadingScreenObject = hidden("Loading");
        g.gp_1 = hidden("gp_1");
        g.gp_2 = hidden("gp_2");
        g.gp_3 = hidden("gp_3");
        g.TP_Dog_control = hidden("Dog");
        g.Dog_cam = hidden("DogCam");
        g.DogCameraObj = bt::Ref<bt::Camera>(&g.Dog_cam->add_component<bt::Camera>());
        g.Skip_canvas = hidden("Skip");
        g.pause_dailoug = hidden("Pause");
        g.level_complete = hidden("Complete");
        g.level_fail = hidden("Fail");
        g.Total_Coins_obj = hidden("TotalCoinsObj");
        g.Levels_Coins_Obj = hidden("LevelCoinsObj");
        g.Objective_Obj = hidden("ObjectiveObj");
        g.Slogan_panel = bt::Ref<bt::GameObject>(&hud.create_child("Slogans"));
        bt::GameObject& slogan = s.create_object("SloganTemplate");
        slogan.set_active(false);
        g.Slogans = bt::Ref<bt::Image>(&slogan.add_component<bt::Image>());
        bt::GameObject& texts = hud.create_child("Texts");
        g.Total_Coins = bt::Ref<bt::Text>(&text(texts, "TotalCoins"));
        g.Level_Coins = bt::Ref<bt::Text>(&text(texts, "LevelCoins"));
        // Starts as a number, so a first reward of 25 makes it read "25".
        g.Level_Coins->text = "0";
        g.Coin_Paused_text = bt::Ref<bt::Text>(&text(texts, "CoinsPaused"));
        g.Coins_Failed_text = bt::Ref<bt::Text>(&text(texts, "CoinsFailed"));
        g.Total_coins_Gp = bt::Ref<bt::Text>(&text(texts, "CountUp"));
        g.Day_Skybox = day;
        g.Evening = evening;
        g.Raining = raining;
        g.rate_page = "https://store.example/barktown";
        // The three lights begin enabled. Choosing a sky leaves one of them on, and a level
        // without a sky flag keeps all three.
        auto light = [&s](const char* name) {
            bt::GameObject& o = s.create_object(name);
            o.add_component<bt::Light>().light_type = bt::LightType::Directional;
            return bt::Ref<bt::GameObject>(&o);
        };
        g.Directional_light_Sunny = light("Sun");
        g.Directional_light_evening = light("EveningSun");
        g.Directional_light_raining = light("RainSun");
        g.Rain_thunderstorm = hidden("Rain");
        // Set at each build, so a sky chosen for an earlier level in the same test does not carry
        // over.
        bt::RenderSettings::current()->skybox = scene_sky;
    }
};

}  // namespace destruction_test
