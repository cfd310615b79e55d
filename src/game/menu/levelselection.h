// levelselection: the lock display of the menu's quest-level panel (mode 3). Each time the
// panel opens it locks every quest level, then opens the first "mode3" of them (at most four),
// the count the quest HUD raises with each quest-level win.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/button.h"

class levelselection : public bt::Component {
    BT_COMPONENT(levelselection, bt::Component)
public:
    static constexpr int32_t kMaxUnlocked = 4;  // the fifth quest level never opens by this rule

    std::vector<bt::Ref<bt::GameObject>> levellocked;  // lock overlay per quest-level button; may be empty
    std::vector<bt::Ref<bt::Button>> buttons;          // the quest-level buttons, in display order

    // How many buttons a stored "mode3" opens: the value held to 0..4.
    [[nodiscard]] static int32_t unlocked_count(int32_t stored);

protected:
    void on_enable() override;
};
