// The HUD controller's tongue button with its 10-second carry, the hint steps of the quest
// levels 19 to 21 and the horn panel.
#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/actors/CharacterPickup.h"
#include "game/quest/GamePlayUIHandler.h"

namespace {
void show(const bt::Ref<bt::GameObject>& object, bool on) {
    if (object) object->set_active(on);
}

// The hints after each find, by quest level; past the end the last one shows again.
constexpr std::array<std::string_view, 2> kFootballHints{
    "Good job! Now find the rest 2",
    "Great! Find the last football",
};
constexpr std::array<std::string_view, 1> kFoodHints{
    "Good job! Now find the next food",
};
constexpr std::array<std::string_view, 4> kTicketHints{
    "Good job! Now find the rest 4 golden tickets!",
    "Great! Find the remaining 3 tickets.",
    "Wow! Now 2 more to go!",
    "Excellent! Find the last ticket and participate in the goat competition!",
};

template <std::size_t N>
std::string_view hint_at(const std::array<std::string_view, N>& hints, int32_t n) {
    return hints[n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), N - 1)];
}
}  // namespace

// --------------------------------------------------------------- the tongue button

void GamePlayUIHandler::tougebuttonPressed() {
    if (!isToungeButtonPressed) {
        isToungeButtonPressed = true;
        carry_ = start_routine(carry());
        show(toungebutton, false);
        return;
    }
    // A drop before the carry ran out ends the carry, so it cannot start a second cycle later.
    if (carry_) {
        stop_routine(carry_);
        carry_ = 0;
    }
    // The hint moves on for something brought back, not for a tongue that caught nothing.
    if (ispickup) setTask();
    if (charpickup) charpickup->disableLineRenderObject();
    isToungeButtonPressed = false;
    show(toungebutton, false);
    ispickup = false;
}

bt::Routine GamePlayUIHandler::carry() {
    co_await bt::wait_seconds(kCarrySeconds);
    carry_ = 0;
    tougebuttonPressed();
}

// --------------------------------------------------------------- hints

void GamePlayUIHandler::setTask() {
    const int32_t level = bt::Engine::get().store().get_int("QuestCompleted", 0);
    std::string_view hint;
    switch (level) {
        case 19: hint = hint_at(kFootballHints, tempcount); break;
        case 20: hint = hint_at(kFoodHints, tempcount); break;
        case 21: hint = hint_at(kTicketHints, tempcount); break;
        default: return;
    }
    if (tempcount < std::numeric_limits<int32_t>::max()) ++tempcount;
    if (!nexttaskupdate) return;
    nexttaskupdate->setText(std::string(hint));
    nexttaskupdate->game_object().set_active(true);
}

// --------------------------------------------------------------- the horn panel

void GamePlayUIHandler::hornSelection() {
    // Behind the win panel the next level already runs, and its hunters can reach the dog; a
    // horn panel then would stop the game over the win panel, whose buttons reload the scene.
    if (winPanel && winPanel->active_self()) return;
    show(hornPanel, true);
    bt::Engine::get().time().set_time_scale(0);
}
