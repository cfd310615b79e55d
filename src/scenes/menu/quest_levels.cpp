#include "scenes/menu/quest_levels.h"

#include <string>

#include "game/menu/LevelDoneMarks.h"
#include "game/menu/levelselection.h"
#include "scenes/menu/level_tiles.h"

namespace bt::build::menu {
namespace {

struct QuestLevel {
    int number;        // the quest chain position the level starts from
    const char* name;  // what the level is about, on its button
};

// The quest levels in display order. The first is always open; each win of a quest level
// opens one more of the other four (the stored "mode3" counts them, up to 4).
constexpr QuestLevel kQuestLevels[] = {
    {19, "Footballs"}, {20, "Food"}, {21, "Golden tickets"}, {22, "Horns"}, {23, "Jump pad"},
};

// What opens the locked level at `position` (1 to 4) of the panel.
std::string unlock_reason(int position) {
    return position == 1 ? "Win a quest level to unlock" : "Win " + std::to_string(position) + " quest levels to unlock";
}

}  // namespace

Ui build_quest_levels(Ui canvas, Menus_Script_Handler& menu, LockNotice& notice) {
    Ui panel = canvas.child("Quest Levels").fill().active(false);
    menu.mode3LevelPanel = &panel.object();
    panel.child("Title").at({0.5f, 0.88f}, {0, 0}, {800, 100}).text("Quest levels", 48);

    // Added while the panel is hidden, so its first lock pass runs when the panel first opens.
    auto& locks = panel.add<levelselection>();
    // Each win opens the next level, so the first "mode3" levels are the ones won.
    auto& done = panel.add<LevelDoneMarks>();
    done.progressKey = "mode3";
    Ui levels = panel.child("Levels").at({0.5f, 0.5f}, {0, -20}, {1100, 260});
    float x = 0.1f;
    int position = 0;
    for (const QuestLevel& level : kQuestLevels) {
        const bool first = position == 0;
        Ui button = levels.child("Level " + std::to_string(level.number))
                        .at({x, 0.5f}, {0, 0}, {190, 220})
                        .button(menu, "playLevel3", level.number)
                        .interactable(first);
        button.child("Number").at({0.5f, 0.8f}, {0, 0}, {180, 50}).text(std::to_string(level.number), 40);
        button.child("Name").at({0.5f, 0.25f}, {0, 0}, {180, 50}).text(level.name, 23);
        done.marks.emplace_back(&done_mark(button, {0.86f, 0.9f}).object());
        x += 0.2f;
        if (first) {
            ++position;
            continue;  // no lock, and not in the lock rule's lists
        }
        // Last, so the lock is drawn over the number and the name.
        Ui lock = tile_lock(button, {90, 90}, notice, unlock_reason(position++));
        locks.levellocked.emplace_back(&lock.object());
        locks.buttons.emplace_back(button.object().get_component<Button>());
    }

    Ui back = panel.child("Back").at({0.08f, 0.9f}, {0, 0}, {160, 80}).button(menu, "backButton_mode3Levels");
    back.child("Label").fill().text("Back", 28);
    return panel;
}

}  // namespace bt::build::menu
