// A small quest scene for the quest tests: the menu scene (the coin wallet) as scene 0 and, as
// scene 1, the HUD controller with the panels, texts, lights and slots it and the quests
// drive, a chain of quest templates the test describes, the dog with its pickup display and
// the quest manager.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/device/device.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/terrain.h"
#include "engine/store/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actors/CharacterPickup.h"
#include "game/ads/fake_ad_manager.h"
#include "game/core/AnimalType.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/menu/MyStoreHandler.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/quest/QuestManager.h"
#include "sdk/analytics/analytics_service.h"

namespace quest_test {

using Targets = std::vector<std::pair<Animals, int32_t>>;

// Tests set template_count, targets_of and group_count before they call start(), because
// build_quest_scene reads them while scene 1 loads; a later change counts only from the next load.
// The usual path is start(), then report() for a kill, then run_seconds() to let routines pass,
// and then checks on shown(), text(), stored() and events().
class QuestTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr int kSlots = 3;

    bt::Engine engine;
    bt::AnalyticsService* analytics = nullptr;
    bt::Device* device = nullptr;
    ads_test::FakeAdManager ads;
    // Two distinct sky materials, so a test can tell by comparing pointers whether the running
    // quest has changed the sky: build_hud installs scene_sky and hands day to the HUD.
    bt::MaterialPtr day = std::make_shared<bt::Material>("Day", bt::Shading::Sky);
    bt::MaterialPtr scene_sky = std::make_shared<bt::Material>("SceneSky", bt::Shading::Sky);
    // Read at scene load, with templates numbered from 0. The expected indices in the position
    // tests rest on 25: stored 24 gives (24 + 1) % 25 = 0.
    int template_count = 25;
    int group_count = 2;  // entries of objectstoactive
    // Template i asks for one wolf unless the test says otherwise.
    std::function<Targets(int)> targets_of = [](int) { return Targets{{Animals::Wolf, 1}}; };

    void SetUp() override {
        bt::Log::set_echo(false);
        // Emptied for each test, since log_lines and logged_with search everything captured since
        // this point.
        bt::Log::clear_capture();
        // Must come before set_lookup below, because it also clears the ad manager lookup.
        reset_statics();
        // A fixed seed makes the random wait between quests the same on each run; a test that
        // wants other waits seeds again.
        bt::Random::seed(1);
        analytics = &engine.add_service<bt::AnalyticsService>();
        device = &engine.add_service<bt::Device>(true);
        device->set_memory_mb(8192);
        // Needed before scene 1 is built: build_hud writes the skybox through
        // RenderSettings::current().
        engine.add_service<bt::RenderSettings>();
        engine.register_scene(0, "Menu", [](bt::Scene& s) { s.create_object("Wallet").add_component<MyStoreHandler>(); });
        // The builder runs at each load of scene 1, not here, which is why a test can still change
        // the template settings after SetUp.
        engine.register_scene(1, "Quest", [this](bt::Scene& s) { build_quest_scene(s); });
        AdManagerLink::set_lookup([this]() -> AdManagerLink* { return &ads; });
        engine.load_scene_now(0);
    }

    void TearDown() override {
        // The lookup lambda holds this fixture's address, so it has to be gone before the fixture
        // is destroyed.
        reset_statics();
        bt::Log::set_echo(true);
    }

    // These statics outlive a single test's engine. Clearing them at both ends keeps a test from
    // starting with what another left behind, and from leaving its own.
    static void reset_statics() {
        GamePlayUIHandler::GPH.reset();
        QuestManager::instance.reset();
        MyStoreHandler::myStoreInstance.reset();
        Menus_Script_Handler::ismode3 = false;
        AdManagerLink::set_lookup(nullptr);
    }

    // Stores the chain position, loads scene 1 and runs its first frame.
    void start(int32_t stored, bool mode3 = false) {
        // Position and mode are written before the load so that the scene's components find them
        // from their first moment. A test that needs other stored values, such as coins, must also
        // write them before start().
        engine.store().set_int("QuestCompleted", stored);
        // Written on each start, so a second start() in one test does not inherit the mode of the
        // first.
        Menus_Script_Handler::ismode3 = mode3;
        engine.load_scene_now(1);
        // The load alone does not light the day; that takes this frame. Timings measured after
        // start() therefore begin one frame, 1/60 s, into the scene.
        engine.step(kFrame);
    }

    // Counts unscaled seconds: with a time scale of 0.001, ten of them are 0.01 s of game time.
    // Adding 0.5 rounds to the nearest frame, so 0.1 s is 6 frames even if the division comes out
    // just under 6.
    void run_seconds(double seconds) { engine.run_frames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }

    // Holds only while scene 1 is loaded and the HUD lives; GPH is empty once the HUD is destroyed
    // or the scene is left.
    GamePlayUIHandler& hud() { return *GamePlayUIHandler::GPH; }
    QuestManager& manager() { return *QuestManager::instance; }
    // Null between two quests, after a failure and with an empty chain.
    Quest* quest() { return manager().currentQuest.get(); }
    // Paths start at a root object, as in "/Slots/Slot0/Done". Inactive objects are found too,
    // which lets shown() answer for hidden panels.
    bt::GameObject& find(std::string_view path) {
        bt::GameObject* o = engine.find_path(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Looks at the parents as well: an object that is on below a parent that is off counts as
    // hidden.
    bool shown(std::string_view path) { return find(path).active_in_hierarchy(); }
    std::string text(std::string_view path) { return find(path).get_component<bt::Text>()->text; }
    int events(const std::string& name) const { return analytics->count(name); }
    // Compares whole lines, so "KILL : 0" is not matched by "KILL : -1". Use logged_with when only
    // part of the line is known.
    int log_lines(const std::string& line) const {
        int n = 0;
        for (const auto& l : bt::Log::captured()) n += l == line;
        return n;
    }
    bool logged_with(const std::string& fragment) const {
        for (const auto& l : bt::Log::captured())
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    // Counts from the last time ads.calls was emptied; a test clears the list to leave out the
    // calls made while starting.
    int ad_calls(const std::string& call) const {
        int n = 0;
        for (const auto& c : ads.calls) n += c == call;
        return n;
    }
    float time_scale() const { return engine.time().time_scale(); }
    // The default of -999 keeps a key that was never written from passing as a stored 0. Tests
    // that accept a missing key pass 0 themselves.
    int32_t stored(const char* key, int32_t def = -999) { return engine.store().get_int(key, def); }
    int scene() { return engine.active_scene()->build_index(); }

    // A target the actors would report: an object carrying the kind.
    bt::GameObject& animal(Animals kind) {
        bt::GameObject& o = engine.create_object(std::string(animals_name(kind)));
        o.add_component<AnimalType>().Animtype = kind;
        return o;
    }
    // Needs a running quest. The kill that reaches the total completes the quest inside this call,
    // so quest() may be null when it returns.
    void report(Animals kind) { quest()->OnTargetAchieved(animal(kind)); }

private:
    // The text sits on a child object of its own, added last. For slots this order matters, as
    // their children are told apart by index.
    static bt::Text& add_text(bt::GameObject& parent, const char* name) {
        return parent.create_child(name).add_component<bt::Text>();
    }
    static bt::Ref<bt::GameObject> object(bt::Scene& s, const char* name, bool active) {
        bt::GameObject& o = s.create_object(name);
        o.set_active(active);
        return bt::Ref<bt::GameObject>(&o);
    }
    // The switch is on the light component, not the object: the object stays active, so tests must
    // ask enabled() and not shown().
    static bt::Ref<bt::GameObject> light(bt::Scene& s, const char* name, bool on) {
        bt::GameObject& o = s.create_object(name);
        auto& l = o.add_component<bt::Light>();
        l.light_type = bt::LightType::Directional;
        l.set_enabled(on);
        return bt::Ref<bt::GameObject>(&o);
    }

    // Builds the scene around the handler and returns the dog, which the manager needs as its
    // player. Most references point at root objects rather than children of "Hud", so they survive
    // when a test destroys the HUD.
    bt::GameObject& build_hud(bt::Scene& s) {
        bt::GameObject& hud_object = s.create_object("Hud");
        auto& g = hud_object.add_component<GamePlayUIHandler>();
        // Shown at first, so the tests see the handler hide them.
        g.jumpbtn = object(s, "Jump", true);
        g.toungebutton = object(s, "Tongue", true);
        g.hornPanel = object(s, "Horns", true);
        g.winPanel = object(s, "Win", true);
        g.Control_Canvas = object(s, "Controls", true);
        g.Rain_thunderstorm = object(s, "Rain", true);
        g.Mypickups = object(s, "Pickups", true);
        // Hidden at first.
        g.QuestCompleted_UI = object(s, "Completed", false);
        g.Objective_text_Obj = object(s, "Objective", false);
        g.Questinfo = object(s, "QuestInfo", false);
        g.Paused_Panel = object(s, "Paused", false);
        g.Fadein_out = object(s, "Fade", false);
        g.Pointlights = {object(s, "Lamp0", true), object(s, "Lamp1", true)};
        // The reverse of the daylight state, sun off and the other three on, so that each light
        // has to change for the lighting test to pass.
        g.Directional_light_Sunny = light(s, "Sunny", false);
        g.Directional_light_Night = light(s, "Night", true);
        g.Directional_light_evening = light(s, "Evening", true);
        g.Directional_light_raining = light(s, "Raining", true);
        g.Day_Skybox = day;

        bt::GameObject& texts = s.create_object("Texts");
        g.LevelnoText = bt::Ref<bt::Text>(&add_text(texts, "Levelno"));
        g.QuestnoText = bt::Ref<bt::Text>(&add_text(texts, "Questno"));
        g.ObjectiveText = bt::Ref<bt::Text>(&add_text(texts, "ObjectiveText"));
        g.Total_AnimalsEnemy = bt::Ref<bt::Text>(&add_text(texts, "Total"));
        g.Animals_Remaining = bt::Ref<bt::Text>(&add_text(texts, "Achieved"));
        g.coinsText = bt::Ref<bt::Text>(&add_text(texts, "Coins"));
        // The handler gets the parent object and not the text, and the amount appears in the text
        // below it, at "/Gold/Value".
        bt::GameObject& gold = s.create_object("Gold");
        add_text(gold, "Value");
        g.Gold_stars_UI = bt::Ref<bt::GameObject>(&gold);

        bt::GameObject& hint = s.create_object("Hint");
        auto& next = hint.add_component<nextTaskupdate>();
        next.msg = bt::Ref<bt::Text>(&add_text(hint, "Msg"));
        auto& anim = hint.add_component<bt::Animator>();
        anim.add_state("Pop", 0.5f);
        anim.add_state("Idle");
        next.animator = bt::Ref<bt::Animator>(&anim);
        g.nexttaskupdate = bt::Ref<nextTaskupdate>(&next);

        bt::GameObject& camera = s.create_object("MainCamera");
        g.MainCamera = bt::Ref<bt::Camera>(&camera.add_component<bt::Camera>());
        g.terrain = bt::Ref<bt::Terrain>(&s.create_object("Terrain").add_component<bt::Terrain>());

        bt::GameObject& dog = s.create_object("Dog");
        g.charpickup = bt::Ref<CharacterPickup>(&dog.add_component<CharacterPickup>());
        // Set at each build and not in SetUp, so a second load within a test starts again from the
        // scene's own sky after a quest has switched it to day.
        bt::RenderSettings::current()->skybox = scene_sky;
        return dog;
    }

    void build_quest_scene(bt::Scene& s) {
        bt::GameObject& dog = build_hud(s);  // the HUD registers before the manager writes to it
        bt::GameObject& slots = s.create_object("Slots");
        std::vector<bt::Ref<bt::GameObject>> slot_refs;
        for (int i = 0; i < kSlots; ++i) {
            // The child order is a contract with the target display: index 0 is "Asked", 1 is
            // "Frame" and 2 is "Done". Slots have to be built in this order for the numbers to
            // land in the right texts.
            bt::GameObject& slot = slots.create_child("Slot" + std::to_string(i));
            slot.add_component<bt::Image>();
            add_text(slot, "Asked");
            slot.create_child("Frame");
            add_text(slot, "Done");
            slot_refs.emplace_back(&slot);
        }
        bt::GameObject& templates = s.create_object("Templates");
        std::vector<bt::Ref<Quest>> quests;
        for (int i = 0; i < template_count; ++i) {
            bt::GameObject& t = templates.create_child("Quest" + std::to_string(i));
            t.set_active(false);  // a pattern: only its copies run
            // Added after the object is switched off, so a template's component is at no moment on
            // an active object.
            auto& q = t.add_component<Quest>();
            // The number in the text tells a test which template the running quest was copied
            // from.
            q.objectiveText = "Quest " + std::to_string(i);
            // Asked once per template at load. Duplicate kinds and empty lists are passed on as
            // they are, since some tests are about them.
            for (auto [kind, count] : targets_of(i))
                q.questTargets.push_back(QuestTarget{"icon_" + std::string(animals_name(kind)), kind, count});
            quests.emplace_back(&q);
        }
        bt::GameObject& start = s.create_object("Start");
        // Away from the origin and turned, so the dog, which starts at the origin, visibly moves
        // when it is placed here.
        start.transform().set_position({5, 0, 7});
        start.transform().set_euler_angles({0, 90, 0});
        bt::GameObject& group0 = s.create_object("Group0");
        bt::GameObject& group1 = s.create_object("Group1");

        bt::GameObject& m = s.create_object("Manager");
        auto& qm = m.add_component<QuestManager>();
        qm.quests = quests;
        qm.Enemy_info = slot_refs;
        qm.player = bt::Ref<bt::GameObject>(&dog);
        qm.playerstartPosition = bt::Ref<bt::GameObject>(&start);
        qm.objectstoactive = {bt::Ref<bt::GameObject>(&group0), bt::Ref<bt::GameObject>(&group1)};
        // Cuts the list and not the scene: with group_count 1 the manager knows Group0 only,
        // though Group1 still exists.
        qm.objectstoactive.resize(static_cast<std::size_t>(group_count));
    }
};

}  // namespace quest_test
