/*
 * Turns one stored progress number into a row of shown and hidden marks. refresh() reads the
 * number, done_count() shifts it by doneOffset, and the marks before that count are shown.
 */
#include "game/menu/LevelDoneMarks.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"

BT_REFLECT(LevelDoneMarks) {
    t.field("progressKey", &LevelDoneMarks::progressKey)
        .field("progressDefault", &LevelDoneMarks::progressDefault)
        .field("doneOffset", &LevelDoneMarks::doneOffset)
        .field("marks", &LevelDoneMarks::marks)
        .op("refresh", &LevelDoneMarks::refresh);
}

int32_t LevelDoneMarks::done_count(int32_t progress) const {
    // With an offset of -1, progress 4 gives 3 and progress 0 gives 0, not -1.
    return static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(progress) + doneOffset));
}

void LevelDoneMarks::refresh() {
    if (progressKey.empty()) {
        bt::log("LevelDoneMarks on ", game_object().name(), ": no progress key; no level is marked done");
        for (const auto& mark : marks)
            if (mark) mark->set_active(false);
        return;
    }
    const int32_t done = done_count(bt::Engine::get().store().get_int(progressKey, progressDefault));
    // A count of 3 shows marks 0, 1 and 2; empty entries still use up their place.
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i]) marks[i]->set_active(static_cast<int64_t>(i) < done);
}
