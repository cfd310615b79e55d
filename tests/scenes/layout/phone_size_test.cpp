// On a phone held sideways (844x390 CSS pixels at 3 device pixels each, with a notch and a home
// indicator at the edges) every screen the player meets - the real menu's panels, the town's
// and the farm's play and their panels - can be read and pressed: each button a finger can
// reach is at least 48 CSS pixels on its short side and lies inside the safe area, and each
// text shown is set at 12 CSS pixels or more.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/core/game_object.h"
#include "engine/device/device.h"
#include "engine/core/scene.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "frontend/ads/ad_overlay.h"
#include "frontend/window/touch_sizes.h"
#include "game/core/GameConstants.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/quest/PlayerDeath.h"
#include "layout_game.h"
#include "scenes/game_test_engine.h"

namespace bt::test {
namespace {

constexpr float kDevicePixels = 3.0f;                  // per CSS pixel
constexpr glm::ivec2 kPhone{2532, 1170};               // 844x390 CSS
// Rects are read in device pixels, so the limits are scaled to match: 48 x 3 = 144 for a button
// and 12 x 3 = 36 for text.
constexpr float kMinTarget = 48.0f * kDevicePixels;    // a fingertip, about 9 mm
constexpr float kMinText = 12.0f * kDevicePixels;
// A notched phone held sideways: the notch on one side, the rounded corners on the other, the
// home indicator along the bottom.
constexpr UiService::Insets kPhoneInsets{47 * kDevicePixels, 0, 47 * kDevicePixels, 21 * kDevicePixels};

// Gives the UI the phone's size, banner band, safe insets and smallest unit. The band depends on
// the adverts showing at the time of the call, so it has to be called again after the state
// changes.
void put_on_phone(Engine& engine) {
    UiService& ui = *engine.service<UiService>();
    ui.set_screen_size(glm::vec2(kPhone));
    frontend::AdOverlay overlay(engine);
    overlay.begin_frame(kPhone);
    ui.set_top_inset(overlay.top_band());
    ui.set_safe_insets(kPhoneInsets);
    ui.set_min_unit_pixels(frontend::kMinUnitCssPixels * kDevicePixels);
}

// Covers only what hides an object from above or as a whole; whether its text draws anything is
// tested by the caller.
bool shown(const GameObject& o) {
    return o.active_in_hierarchy() && CanvasGroup::effective_alpha(o) > 0.0f;
}

// Everything on the screen too small or outside the safe area, one line each.
std::vector<std::string> faults(Engine& engine, const std::vector<NamedRect>& buttons) {
    const UiService& ui = *engine.service<UiService>();
    // The area comes from the insets set by put_on_phone, so that must run before this.
    const UiRect safe = ui.layout_area();
    std::vector<std::string> out;
    for (const NamedRect& b : buttons) {
        const float side = std::min(b.rect.size.x, b.rect.size.y) / kDevicePixels;
        // The small margin absorbs float error from dividing and multiplying by the pixel ratio. A
        // 300x150 button passes with 50 CSS pixels; a 300x138 one is reported with 46.
        if (side * kDevicePixels < kMinTarget - 0.01f)
            out.push_back("button " + b.name + " is " + std::to_string(side) + " CSS px on its short side");
        // Half a device pixel of tolerance, so a button laid exactly along the safe edge is not
        // reported for rounding.
        const float slack = 0.5f;
        if (b.rect.min.x < safe.min.x - slack || b.rect.min.y < safe.min.y - slack || b.rect.max().x > safe.max().x + slack ||
            b.rect.max().y > safe.max().y + slack)
            out.push_back("button " + b.name + " " + describe(b.rect) + " leaves the safe area " + describe(safe));
    }
    // Starting j after i reports each overlapping pair once and never compares a button with
    // itself.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            if (overlaps(buttons[i].rect, buttons[j].rect))
                out.push_back("button " + buttons[i].name + " " + describe(buttons[i].rect) + " overlaps " + buttons[j].name +
                              " " + describe(buttons[j].rect));
    for (GameObject* o : ui.objects_in_draw_order()) {
        const Text* t = o->get_component<Text>();
        // Text that draws nothing has no size to judge: disabled, empty, transparent, inactive or
        // faded out by a group.
        if (!t || !t->enabled() || t->text.empty() || t->color.a <= 0.0f || !shown(*o)) continue;
        const RectTransform* rt = o->get_component<RectTransform>();
        const UiRect layout = rt->rect();
        // The scale below divides by this height, so a flat rect has to be skipped.
        if (layout.size.y <= 0.0f) continue;
        // Screen pixels per canvas unit, with every scale above the text.
        const float px = rt->screen_rect().size.y / layout.size.y * static_cast<float>(t->font_size);
        // For example, a rect 40 units high that covers 100 pixels has a scale of 2.5; font size
        // 14 then gives 35 pixels, under 36, and is reported as about 11.67 CSS pixels.
        if (px < kMinText)
            out.push_back("text " + LayoutGame::path_of(*o) + " \"" + t->text + "\" is set at " +
                          std::to_string(px / kDevicePixels) + " CSS px");
    }
    return out;
}

std::string lines(const std::vector<std::string>& all) {
    std::string out;
    for (const std::string& s : all) out += "\n    " + s;
    return out;
}

// The real menu, from its first start (the advert question) through each panel.
TEST(PhoneSizes, TheMenuCanBeReadAndPressed) {
    // Declared before the engine, so it is destroyed after it.
    GameContent content = load_shipped_content();
    Log::set_echo(false);
    auto engine = std::make_unique<Engine>();
    install_game(*engine, GameSetup{}, content);
    // The phone's sizes are set again before each step, because banners can come and go while
    // frames run, and once more after the last step, so that the check reads a layout matching the
    // final state.
    const auto run = [&](double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            put_on_phone(*engine);
            engine->step(1.0 / 60);
        }
        put_on_phone(*engine);
    };
    // Uses EXPECT throughout, so a fault in one panel is listed and the walk goes on to the next.
    const auto check = [&](const std::string& name) {
        const std::vector<NamedRect> buttons = reachable_buttons_of(*engine);
        EXPECT_FALSE(buttons.empty()) << name;
        const std::vector<std::string> found = faults(*engine, buttons);
        EXPECT_TRUE(found.empty()) << name << ":" << lines(found);
    };
    engine->load_scene_now(0);
    run(4.5);
    check("menu: the advert question");
    // The answer is put straight into the store, which belongs to the engine and not the scene, so
    // it is still there when the menu is loaded a second time and comes up on its main panel.
    engine->store().set_int("ConsentValue", 2);
    engine->load_scene_now(0);
    run(4.5);
    // Looked up only after the second load, since that load replaces the objects of the first.
    auto& menu = *engine->find_object_of_type<Menus_Script_Handler>();
    check("menu: main");
    if (auto* device = engine->service<Device>()) device->press_back();
    run(0.5);
    // Fatal, because the steps after it start by closing this question. Without a device service
    // no back press is sent, and the test stops here too.
    ASSERT_TRUE(menu.Exit_screen && menu.Exit_screen->active_in_hierarchy()) << "the back key asks whether to leave";
    check("menu: the exit question");
    menu.ExitNo();
    run(0.5);
    menu.playButton();
    run(0.5);
    check("menu: modes");
    menu.Select_Mode2();
    run(0.5);
    check("menu: levels");
    menu.PlayLevel(1);
    run(0.5);
    check("menu: dogs");
    // The walk is two panels deep by now, so it backs out of the dogs and then the levels before
    // choosing the other mode.
    menu.backButton_Dogselection();
    menu.backButton_levelselection();
    run(0.5);
    menu.selected_Mode3();
    run(0.5);
    check("menu: quest levels");

    engine->load_scene_now(LayoutGame::kEmptyScene);
    // These flags are static and outlast this test's engine, so they are cleared for whatever test
    // runs next.
    GameConstants::Mode2 = false;
    Menus_Script_Handler::ismode3 = false;
}

// Searches the engine on each call, since every start loads a new scene and a kept reference would
// dangle. The result is dereferenced at once, so the matching scene must already be loaded.
Gameplay_Script_Handler& gsh(LayoutGame& g) { return *g.engine().find_object_of_type<Gameplay_Script_Handler>(); }
GamePlayUIHandler& gph(LayoutGame& g) { return *g.engine().find_object_of_type<GamePlayUIHandler>(); }

// A missing root, a missing child and a refused click all fail with the path. ASSERT leaves only
// this function, not the caller, so the test loop looks for a fatal failure itself.
void press(LayoutGame& g, const char* root, const char* path) {
    GameObject* r = g.engine().active_scene()->find_root(root);
    GameObject* o = r ? r->find_child(path) : nullptr;
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->get_component<Button>()->click()) << path;
}

// The waits matter, as press fails if the click is not accepted: the objective gets 2.2 s to come
// up before its button is pressed, and play gets the same time to settle after the skip.
void play_level(LayoutGame& g) {
    g.start_destruction(1);
    g.run(2.2);
    press(g, "Dialogs", "objective_dailoug/Window/Ok_Button");
    press(g, "Skip_canvas", "Skip_Button");
    g.run(2.2);
}

TEST(PhoneSizes, PlayAndItsPanelsCanBeReadAndPressed) {
    // Each row starts its scene afresh, so rows do not build on one another and can be added or
    // reordered. The name appears in the failure messages.
    const std::vector<std::pair<std::string, std::function<void(LayoutGame&)>>> screens = {
        {"town: objective", [](LayoutGame& g) {
             g.start_destruction(1);
             g.run(2.2);
         }},
        {"town: play", play_level},
        {"town: pause", [](LayoutGame& g) {
             play_level(g);
             gsh(g).pause_game_play();
             g.run(2);
         }},
        {"town: level complete", [](LayoutGame& g) {
             play_level(g);
             gsh(g).level_complete_dailoug(1);
             g.run(3);
         }},
        {"town: rating prompt", [](LayoutGame& g) {
             play_level(g);
             gsh(g).level_complete_dailoug(1);
             g.run(3);
             // The prompt is reached by the button on the complete panel, so that panel has to be
             // open first.
             press(g, "Dialogs", "Complete_Panel/Window/Rate_Button");
             g.run(1);
         }},
        {"town: secondary objective", [](LayoutGame& g) {
             play_level(g);
             gsh(g).ShowSecondaryObjective("Knock the bins over before the van comes");
             g.run(1.5);
         }},
        {"town: level failed", [](LayoutGame& g) {
             play_level(g);
             gsh(g).level_fail_dailoug(0);
             g.run(2);
         }},
        {"farm: play", [](LayoutGame& g) {
             g.start_quest(0);
             g.run(5);
         }},
        {"farm: pause", [](LayoutGame& g) {
             g.start_quest(0);
             g.run(5);
             gph(g).Pause();
             g.run(2);
         }},
        {"farm: horns", [](LayoutGame& g) {
             g.start_quest(0);
             g.run(5);
             gph(g).hornSelection();
             g.run(1);
         }},
        {"farm: quest won", [](LayoutGame& g) {
             g.start_quest(0);
             g.run(5);
             gph(g).setValue();
             g.run(2);
         }},
        {"farm: quest failed", [](LayoutGame& g) {
             g.start_quest(0);
             g.run(5);
             g.engine().find_object_of_type<PlayerDeath>()->OnPlayerDied();
             g.run(3);
         }},
    };
    // One game serves all rows, so the engine and its services carry over from row to row while
    // the scenes are reloaded.
    LayoutGame game;
    for (const auto& [name, open] : screens) {
        open(game);
        // After a failed press the state was not reached, and measuring it would only report the
        // wrong screen.
        if (::testing::Test::HasFatalFailure()) return;
        // Applied once the state is open, so that the top band matches the banners this state
        // shows; the rects are then read without running another frame.
        put_on_phone(game.engine());
        const std::vector<NamedRect> buttons = game.reachable_buttons();
        EXPECT_FALSE(buttons.empty()) << name;
        const std::vector<std::string> found = faults(game.engine(), buttons);
        EXPECT_TRUE(found.empty()) << name << ":" << lines(found);
    }
}

}  // namespace
}  // namespace bt::test
