// A test game for on-screen layout: the destruction and quest scenes built from the shipped
// content, with the real ad manager in a stand-in menu scene, so each panel shows the adverts
// it asks for. It drives a scene into a state (a panel open, or play with the HUD's controls)
// and then reads, at any window size, what the player can press and where the adverts sit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/ui/ui_rect.h"
#include "scenes/content/game_content.h"

namespace bt {
class Button;
class GameObject;
}  // namespace bt

namespace bt::test {

struct NamedRect {
    std::string name;  // the object's path from its canvas
    UiRect rect;       // screen pixels
};

class LayoutGame {
public:
    static constexpr int kEmptyScene = 99;

    LayoutGame();
    ~LayoutGame();

    Engine& engine() { return *engine_; }

    // Frames of 1/60 s for that long.
    void run(double seconds);
    // Loads the menu stand-in (the ad manager starts), then the scene, and lets it settle.
    void start_destruction(int level);
    void start_quest(int quest_completed, bool mode3 = false);

    // The window's size: the UI's screen, and the band a top banner keeps clear, as the window
    // sets them each frame.
    void set_window(glm::ivec2 pixels);

    // Buttons a click can reach somewhere on their rect (what the player can press now).
    std::vector<NamedRect> reachable_buttons() const;
    // The banners the advert SDK shows, where the window draws them.
    std::vector<NamedRect> shown_banners() const;
    // Objects outside `panel` drawn later than it, visible, over `area`.
    std::vector<NamedRect> drawn_over(const GameObject& panel, const UiRect& area) const;
    // Every visible object outside `panel`, drawn before or after it.
    std::vector<NamedRect> shown_besides(const GameObject& panel) const;
    // Visible objects of the HUD canvases with a rect smaller than half the screen: the
    // panels, counters and controls a player looks at and presses (not full-screen layers),
    // leaving out `except` and what lies under it.
    std::vector<NamedRect> hud_pieces(const std::vector<std::string>& canvases, const GameObject* except) const;

    // "Canvas/Panel/Button" for messages.
    static std::string path_of(const GameObject& o);

private:
    void start_menu();

    GameContent content_;
    std::unique_ptr<Engine> engine_;
    glm::ivec2 window_{1280, 720};
};

// The buttons a click can reach somewhere on their rect, in any engine.
std::vector<NamedRect> reachable_buttons_of(Engine& engine);

bool overlaps(const UiRect& a, const UiRect& b);
std::string describe(const UiRect& r);

}  // namespace bt::test
