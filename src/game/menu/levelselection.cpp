#include "game/menu/levelselection.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"

BT_REFLECT(levelselection) {
    t.field("levellocked", &levelselection::levellocked).field("buttons", &levelselection::buttons);
}

int32_t levelselection::unlocked_count(int32_t stored) { return std::clamp(stored, 0, kMaxUnlocked); }

void levelselection::on_enable() {
    for (const auto& lock : levellocked)
        if (lock) lock->set_active(true);

    const int32_t stored = bt::Engine::get().store().get_int("mode3", 0);
    // The HUD only ever stores 0 to 4; anything else came from outside and is held to that range.
    if (stored < 0 || stored > kMaxUnlocked)
        bt::log("levelselection: stored \"mode3\" is ", stored, ", outside 0 to ", kMaxUnlocked, "; ",
                unlocked_count(stored), " quest levels unlocked");
    const auto open = static_cast<std::size_t>(unlocked_count(stored));
    for (std::size_t i = 0; i < std::max(buttons.size(), levellocked.size()); ++i) {
        bt::GameObject* lock = i < levellocked.size() ? levellocked[i].get() : nullptr;
        bt::Button* button = i < buttons.size() ? buttons[i].get() : nullptr;
        if (i < open) {
            if (lock) lock->set_active(false);
            if (button) button->interactable = true;
        } else if (lock && button) {
            // A level behind its lock is never playable, even after a lower "mode3" was stored;
            // a button without a lock keeps what the scene gave it.
            button->interactable = false;
        }
    }
}
