// Nothing covers a button: for each panel and each set of play controls, at window shapes from
// 4:3 to 21:9, the buttons a click can reach overlap neither each other nor an advert on screen,
// and an open panel is drawn over everything else, so nothing outside it can be pressed.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/quest/PlayerDeath.h"
#include "game/quest/QuestManager.h"
#include "layout_game.h"

namespace bt::test {
namespace {

struct Window {
    const char* aspect;
    glm::ivec2 pixels;
};

// Landscape windows from the old tablets' 4:3 to 21:9; phones are about 19.5:9.
const Window kWindows[] = {
    {"4:3", {960, 720}},     {"4:3", {1600, 1200}},   {"16:10", {1280, 800}},  {"16:9", {1280, 720}},
    {"16:9", {1920, 1080}},  {"19.5:9", {1560, 720}}, {"19.5:9", {2340, 1080}}, {"21:9", {1680, 720}},
    {"21:9", {2520, 1080}},
};

// A state of a scene: how to get there, and the panel that is then open (none in play).
struct Screen {
    std::string name;
    std::function<GameObject*(LayoutGame&)> open;
    bool medium_rectangle = false;  // the state asks for the medium rectangle advert
    bool alone = false;             // the panel has the screen to itself: nothing else is shown
};

GameObject* object(const Ref<GameObject>& ref) { return ref.get(); }

Gameplay_Script_Handler& gsh(LayoutGame& g) { return *g.engine().find_object_of_type<Gameplay_Script_Handler>(); }
GamePlayUIHandler& gph(LayoutGame& g) { return *g.engine().find_object_of_type<GamePlayUIHandler>(); }

void press(GameObject* root, const char* path) {
    GameObject* o = root ? root->find_child(path) : nullptr;
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->get_component<Button>()->click()) << path;
}

// Level 1 in play: the objective read, the opening cutscene skipped, the controls shown.
void play_level(LayoutGame& g) {
    g.start_destruction(1);
    g.run(2.2);
    press(g.engine().active_scene()->find_root("Dialogs"), "objective_dailoug/Window/Ok_Button");
    press(g.engine().active_scene()->find_root("Skip_canvas"), "Skip_Button");
    g.run(2.2);
}

// Each row drives a fresh scene to one state. A new panel is one more row: the way there, the
// panel it opens, whether it asks for the medium rectangle and whether it hides the HUD.
const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = {
        {"town: play", [](LayoutGame& g) -> GameObject* {
             play_level(g);
             return nullptr;
         }},
        {"town: pause", [](LayoutGame& g) -> GameObject* {
             play_level(g);
             gsh(g).pause_game_play();
             g.run(2);
             return object(gsh(g).pause_dailoug);
         }, true},
        // Just opened, the panel still has the top banner over it; the medium rectangle follows.
        {"town: pause, as it opens", [](LayoutGame& g) -> GameObject* {
             play_level(g);
             gsh(g).pause_game_play();
             g.run(0.1);
             return object(gsh(g).pause_dailoug);
         }},
        {"town: level complete", [](LayoutGame& g) -> GameObject* {
             play_level(g);
             gsh(g).level_complete_dailoug(1);
             g.run(3);
             return object(gsh(g).level_complete);
         }, true, true},
        {"town: rate prompt", [](LayoutGame& g) -> GameObject* {
             play_level(g);
             gsh(g).level_complete_dailoug(1);
             g.run(3);
             press(object(gsh(g).level_complete), "Window/Rate_Button");
             g.run(0.1);
             return g.engine().active_scene()->find_root("Dialogs")->find_child("Rate_Panel");
         }, true},
        {"town: level failed", [](LayoutGame& g) -> GameObject* {
             play_level(g);
             gsh(g).level_fail_dailoug(0);
             g.run(2);
             return object(gsh(g).level_fail);
         }, true},
        {"farm: play", [](LayoutGame& g) -> GameObject* {
             g.start_quest(0);
             g.run(5);
             return nullptr;
         }},
        {"farm: pause", [](LayoutGame& g) -> GameObject* {
             g.start_quest(0);
             g.run(5);
             gph(g).Pause();
             g.run(2);
             return object(gph(g).Paused_Panel);
         }, true},
        {"farm: quest failed", [](LayoutGame& g) -> GameObject* {
             g.start_quest(0);
             g.run(5);
             PlayerDeath& death = *g.engine().find_object_of_type<PlayerDeath>();
             death.OnPlayerDied();
             g.run(3);
             return object(death.failPanel);
         }, true},
        // The next quest starts behind the win panel at once: its objective and counters come up.
        {"farm: quest level won", [](LayoutGame& g) -> GameObject* {
             g.start_quest(22, true);
             g.run(1);
             g.engine().find_object_of_type<QuestManager>()->OnQuestCompleted();
             g.run(5);
             return object(gph(g).winPanel);
         }, false, true},
    };
    return all;
}

std::string list(const std::vector<NamedRect>& rects) {
    std::string out;
    for (const NamedRect& r : rects) out += "\n    " + r.name + " " + describe(r.rect);
    return out;
}

bool under(const std::string& path, const GameObject* panel) {
    return panel && path.starts_with(LayoutGame::path_of(*panel) + "/");
}

TEST(ScreenLayout, NoButtonUnderAnotherOrAnAdvertAndAnOpenPanelOnTop) {
    LayoutGame game;
    for (const Screen& screen : screens()) {
        GameObject* panel = screen.open(game);
        if (::testing::Test::HasFatalFailure()) return;
        if (screen.name.find("play") == std::string::npos) {
            ASSERT_NE(panel, nullptr) << screen.name;
        }
        if (panel) {
            ASSERT_TRUE(panel->active_in_hierarchy()) << screen.name << ": the panel did not open";
        }
        for (const Window& w : kWindows) {
            SCOPED_TRACE(screen.name + " at " + w.aspect + " " + std::to_string(w.pixels.x) + "x" +
                         std::to_string(w.pixels.y));
            game.set_window(w.pixels);
            const std::vector<NamedRect> buttons = game.reachable_buttons();
            const std::vector<NamedRect> adverts = game.shown_banners();
            EXPECT_FALSE(buttons.empty());
            if (screen.medium_rectangle) {
                bool shown = false;
                for (const NamedRect& a : adverts) shown |= a.name.find("300x250") != std::string::npos;
                EXPECT_TRUE(shown) << "the medium rectangle is not on screen:" << list(adverts);
            }
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                for (std::size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(overlaps(buttons[i].rect, buttons[j].rect))
                        << buttons[i].name << " " << describe(buttons[i].rect) << " overlaps " << buttons[j].name
                        << " " << describe(buttons[j].rect);
                for (const NamedRect& a : adverts)
                    EXPECT_FALSE(overlaps(buttons[i].rect, a.rect))
                        << "the " << a.name << " " << describe(a.rect) << " covers " << buttons[i].name << " "
                        << describe(buttons[i].rect);
            }
            if (!panel) continue;
            for (const NamedRect& b : buttons)
                EXPECT_TRUE(under(b.name, panel)) << b.name << " can be pressed behind the panel";
            const UiRect area = panel->get_component<RectTransform>()->screen_rect();
            const std::vector<NamedRect> over = game.drawn_over(*panel, area);
            EXPECT_TRUE(over.empty()) << "drawn over " << panel->name() << ":" << list(over);
            if (screen.alone) {
                const std::vector<NamedRect> besides = game.shown_besides(*panel);
                EXPECT_TRUE(besides.empty()) << "shown with " << panel->name() << ":" << list(besides);
            }
        }
    }
}

}  // namespace
}  // namespace bt::test
