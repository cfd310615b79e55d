// The keyboard's and controller's focus: which buttons it goes between (the top panel's only),
// where it starts, where each move takes it, and what a press does.
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/modal_panel.h"
#include "ui_fixture.h"

using namespace bt;
using bt::test::UiFixture;

namespace {

class Focus : public UiFixture {
protected:
    // A button with a raycast image, `position` from the screen's centre (y up), 100x60.
    Button& button(GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size = {100, 60}) {
        RectTransform& r = box(parent, name, position, size);
        r.game_object().add_component<Image>();
        Button& b = r.game_object().add_component<Button>();
        b.add_listener([this, name] { clicked.push_back(name); });
        return b;
    }
    // A dimmed full-screen panel over what came before, as the game's dialogs have.
    GameObject& panel(const char* name) {
        GameObject& p = element(root(), name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}).game_object();
        p.add_component<Image>();
        return p;
    }
    GameObject& root() { return canvas.game_object(); }
    UiFocus& focus() { return ui.focus(); }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (Button* b : focus().buttons()) out.push_back(b->game_object().name());
        return out;
    }
    std::vector<std::string> clicked;
};

TEST_F(Focus, OnlyTheTopPanelsVisibleClickableButtonsAreReached) {
    button(root(), "Play", {0, 0}, {300, 100});
    button(root(), "Rate", {-300, -250});
    Button& off = button(root(), "Off", {300, -250});
    off.interactable = false;
    EXPECT_EQ(names(), (std::vector<std::string>{"Play", "Rate"}));
    EXPECT_FALSE(focus().panel_up());

    // A dialog over the menu: only its own buttons, whatever lies under them.
    GameObject& dialog = panel("Dialog");
    button(dialog, "Yes", {-120, -80});
    button(dialog, "No", {120, -80});
    EXPECT_EQ(names(), (std::vector<std::string>{"Yes", "No"}));
    EXPECT_TRUE(focus().panel_up());

    // A modal panel keeps everything under it out, even where it draws nothing.
    dialog.set_active(false);
    GameObject& modal = element(root(), "Modal", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}).game_object();
    modal.add_component<ModalPanel>();
    button(modal, "Ok", {0, 200});
    EXPECT_EQ(names(), (std::vector<std::string>{"Ok"}));
    EXPECT_TRUE(focus().panel_up());

    // A panel faded out by its group is not there for the focus (its buttons would still take clicks).
    modal.set_active(false);
    GameObject& hud = element(root(), "Hud", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}).game_object();
    hud.add_component<CanvasGroup>().set_alpha(0);
    button(hud, "Pause", {0, 300});
    EXPECT_EQ(names(), (std::vector<std::string>{"Play", "Rate"}));
    EXPECT_FALSE(focus().panel_up()) << "a HUD without a backdrop is no panel";
}

TEST_F(Focus, StartsOnTheLargestButtonNearestTheMiddleAndKeepsItWhileItIsThere) {
    button(root(), "Promo", {500, 300});
    button(root(), "Small_Middle", {0, 0}, {60, 40});
    button(root(), "Big_Left", {-400, 0}, {300, 100});
    button(root(), "Big_Right", {300, 0}, {300, 100});
    // Not the small one in the screen's middle: of the big ones, as near their middle as each
    // other, the first in reading order.
    EXPECT_EQ(focus().focused()->game_object().name(), "Big_Left");
    EXPECT_FALSE(focus().shown());

    // The first move only shows the focus where it is; the next one moves it.
    EXPECT_TRUE(focus().move(FocusMove::Right));
    EXPECT_TRUE(focus().shown());
    EXPECT_EQ(focus().focused()->game_object().name(), "Big_Left");
    EXPECT_TRUE(focus().move(FocusMove::Right));
    EXPECT_EQ(focus().focused()->game_object().name(), "Small_Middle");

    // A dialog comes and goes: the focus starts afresh on it, and comes back to where it was.
    GameObject& dialog = panel("Dialog");
    button(dialog, "Yes", {-120, -80});
    button(dialog, "No", {120, -80});
    EXPECT_EQ(focus().focused()->game_object().name(), "Yes") << "as near as No: the first in reading order";
    dialog.set_active(false);
    EXPECT_EQ(focus().focused()->game_object().name(), "Small_Middle");
    // It is hidden: back to the main button.
    root().find_child("Small_Middle")->set_active(false);
    EXPECT_EQ(focus().focused()->game_object().name(), "Big_Left");

    // Hidden again by the pointer: a press only shows it.
    focus().hide();
    EXPECT_FALSE(focus().press());
    EXPECT_TRUE(clicked.empty());
    EXPECT_TRUE(focus().press());
    EXPECT_EQ(clicked, (std::vector<std::string>{"Big_Left"}));
}

// A panel beside an advert stands left of the screen's middle: across, the focus starts in the
// middle of its own buttons; up and down, nearest the screen's middle.
TEST_F(Focus, APanelOffToTheSideStartsOnItsOwnMiddleButton) {
    GameObject& row = panel("Row");
    button(row, "First", {-500, 0});
    button(row, "Second", {-300, 0});
    button(row, "Third", {-100, 0});
    EXPECT_EQ(focus().focused()->game_object().name(), "Second");
    row.set_active(false);

    GameObject& column = panel("Column");
    button(column, "Resume", {-300, 20});
    button(column, "Restart", {-300, -70});
    button(column, "Home", {-300, -160});
    EXPECT_EQ(focus().focused()->game_object().name(), "Resume");
    column.set_active(false);

    GameObject& grid = panel("Grid");
    button(grid, "Next", {-420, 10});
    button(grid, "Video", {-180, 10});
    button(grid, "Again", {-420, -80});
    button(grid, "Home", {-180, -80});
    EXPECT_EQ(focus().focused()->game_object().name(), "Next") << "as near as Video: the first in reading order";
}

TEST_F(Focus, MovesGoToTheNearestButtonThatWay) {
    // A keypad-like grid with a wide button under it, one off to the upper right and two in
    // the lower corners.
    //   A B C        K
    //   D E F
    //   [ Wide ]
    // L               R
    button(root(), "A", {-200, 150});
    button(root(), "B", {0, 150});
    button(root(), "C", {200, 150});
    button(root(), "D", {-200, 50});
    button(root(), "E", {0, 50});
    button(root(), "F", {200, 50});
    button(root(), "Wide", {0, -100}, {500, 60});
    button(root(), "K", {520, 250});
    button(root(), "L", {-450, -250});
    button(root(), "R", {450, -250});
    const std::vector<Button*> list = focus().buttons();
    const auto find = [&](std::string_view name) {
        for (Button* b : list)
            if (b->game_object().name() == name) return b;
        return static_cast<Button*>(nullptr);
    };
    struct Case {
        const char* from;
        FocusMove way;
        const char* to;  // null: nothing that way
    };
    const Case cases[] = {
        {"E", FocusMove::Up, "B"},      {"E", FocusMove::Down, "Wide"}, {"E", FocusMove::Left, "D"},
        {"E", FocusMove::Right, "F"},   {"K", FocusMove::Up, nullptr},  {"L", FocusMove::Left, nullptr},
        {"D", FocusMove::Down, "Wide"}, {"Wide", FocusMove::Up, "E"},   {"C", FocusMove::Right, "K"},
        {"K", FocusMove::Left, "C"},    {"K", FocusMove::Down, "R"},    {"Wide", FocusMove::Down, "L"},
        // Reading order: K's row is above A's; it goes round.
        {"K", FocusMove::Next, "A"},    {"C", FocusMove::Next, "D"},    {"K", FocusMove::Previous, "R"},
        {"Wide", FocusMove::Next, "L"}, {"R", FocusMove::Next, "K"},
        // Straight across beats a nearer button off the line; in line the nearest, then the middle one.
        {"L", FocusMove::Right, "R"},   {"R", FocusMove::Left, "L"},    {"Wide", FocusMove::Up, "E"},
        {"L", FocusMove::Up, "D"},      {"A", FocusMove::Left, "L"},
    };
    for (const Case& c : cases) {
        Button* from = find(c.from);
        ASSERT_NE(from, nullptr) << c.from;
        Button* to = UiFocus::neighbour(list, *from, c.way);
        EXPECT_EQ(to ? to->game_object().name() : std::string("none"), c.to ? c.to : "none")
            << "from " << c.from << " way " << static_cast<int>(c.way);
    }
}

}  // namespace
