// LevelDoneMarks: the marks (ticks) on a level panel's tiles that show which levels are done.
// Each time the panel opens it reads the stored progress count and shows the first
// `progress + doneOffset` marks, hiding the rest. The progress keys count unlocks: the
// destruction list's "unlockLevel_mode2" (default 1) is one past the levels finished, so its
// offset is -1; the quest-level panel's "mode3" (default 0) counts the quest levels won.
// It only reads the store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

class LevelDoneMarks : public bt::Component {
    BT_COMPONENT(LevelDoneMarks, bt::Component)
public:
    std::string progressKey;
    int32_t progressDefault = 0;
    int32_t doneOffset = 0;
    std::vector<bt::Ref<bt::GameObject>> marks;  // one per tile in display order; an entry may be empty

    // How many of the first tiles are done for a stored progress value (never below 0).
    [[nodiscard]] int32_t done_count(int32_t progress) const;
    // Reads the store and shows the marks; run each time the panel opens.
    void refresh();

protected:
    void on_enable() override { refresh(); }
};
