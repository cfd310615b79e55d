// The quest-level panel's locks: how many quest levels a stored "mode3" opens, redrawn each
// time the panel opens, and the guards for stored values the HUD never writes.
#include <optional>

#include "game/menu/levelselection.h"
#include "menu_fixture.h"

namespace {

using menu_test::logged;
using menu_test::MenuScene;

struct LockCase {
    std::optional<int> stored;  // "mode3", or absent
    std::size_t open;           // how many buttons, from the first, are playable
    bool logs;                  // a line naming the key and the value
};

TEST_F(MenuScene, QuestLevelPanelOpensFirstMode3LevelsEachTime) {
    // In this order on one menu: a lower value after a higher one must lock again.
    const LockCase cases[] = {
        {std::nullopt, 0, false}, {0, 0, false}, {1, 1, false}, {3, 3, false}, {4, 4, false},
        {9, 4, true},             {2, 2, false}, {-2, 0, true}, {1, 1, false},
    };
    load_menu();
    levelselection& panel = *engine.find_object_of_type<levelselection>(true);
    // The first quest level is always open and outside the lock rule; the other four follow it.
    ASSERT_EQ(panel.buttons.size(), 4u);
    ASSERT_EQ(panel.levellocked.size(), 4u);
    for (const LockCase& c : cases) {
        SCOPED_TRACE("mode3 = " + (c.stored ? std::to_string(*c.stored) : std::string("absent")));
        if (c.stored) engine.store().set_int("mode3", *c.stored);
        bt::Log::clear_capture();
        menu().selected_Mode3();
        ASSERT_TRUE(menu().mode3LevelPanel->active_in_hierarchy());
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(panel.buttons[i]->interactable, i < c.open) << "button " << i;
            EXPECT_EQ(panel.levellocked[i]->active_self(), i >= c.open) << "lock " << i;
        }
        const std::string line = "levelselection: stored \"mode3\" is " + (c.stored ? std::to_string(*c.stored) : "");
        EXPECT_EQ(logged(line), c.logs);
        menu().backButton_mode3Levels();
        EXPECT_FALSE(menu().mode3LevelPanel->active_self());
        EXPECT_TRUE(menu().Mode_Selections->active_self());
    }
}

TEST(LevelSelectionCount, StoredValuesAreHeldToFourLevels) {
    const std::pair<int32_t, int32_t> cases[] = {
        {INT32_MIN, 0}, {-1, 0}, {0, 0}, {1, 1}, {4, 4}, {5, 4}, {INT32_MAX, 4},
    };
    for (auto [stored, open] : cases) EXPECT_EQ(levelselection::unlocked_count(stored), open) << stored;
}

// A panel laid out by hand: a button without a lock keeps the scene's state, a lock without a
// button is still lifted, and a gone entry is skipped.
TEST(LevelSelectionPanel, MissingLocksAndButtonsAreSkipped) {
    bt::Log::set_echo(false);
    bt::Engine engine;
    engine.register_scene(0, "Panel", [](bt::Scene& s) {
        bt::GameObject& root = s.create_object("Panel");
        root.set_active(false);
        auto& panel = root.add_component<levelselection>();
        for (int i = 0; i < 3; ++i) {
            bt::GameObject& b = root.create_child("Button " + std::to_string(i));
            auto& button = b.add_component<bt::Button>();
            button.interactable = i == 1;  // the scene leaves the lock-less one playable
            panel.buttons.emplace_back(&button);
            if (i != 1) panel.levellocked.emplace_back(&b.create_child("Lock"));
            else panel.levellocked.emplace_back();
        }
        panel.levellocked.emplace_back(&root.create_child("Extra Lock"));
    });
    engine.store().set_int("mode3", 0);
    engine.load_scene_now(0);
    bt::GameObject& root = *engine.find_path("/Panel");
    auto& panel = *root.get_component<levelselection>();
    root.set_active(true);
    EXPECT_FALSE(panel.buttons[0]->interactable);
    EXPECT_TRUE(panel.buttons[1]->interactable);
    EXPECT_FALSE(panel.buttons[2]->interactable);
    EXPECT_TRUE(panel.levellocked[3]->active_self());

    root.set_active(false);
    engine.store().set_int("mode3", 4);
    root.set_active(true);
    for (int i : {0, 2}) {
        EXPECT_TRUE(panel.buttons[static_cast<std::size_t>(i)]->interactable) << i;
        EXPECT_FALSE(panel.levellocked[static_cast<std::size_t>(i)]->active_self()) << i;
    }
    EXPECT_FALSE(panel.levellocked[3]->active_self()) << "position 3 is within the four";
    bt::Log::set_echo(true);
}

}  // namespace
