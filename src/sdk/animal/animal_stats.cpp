/*
 * Guards a list of named values: value, set_value and modify pass the index through check first,
 * and modify writes through set_value, so both share one finite test and one clamp. Direct writes
 * to the public list bypass them.
 */
#include "sdk/animal/animal_stats.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace bt {

BT_REFLECT(AnimalStats) {
    t.field("stats", &AnimalStats::stats).computed<float>("health", [](const AnimalStats& s) {
        return s.has(AnimalStats::kHealth) ? s.stats[AnimalStats::kHealth].value : 0.0f;
    });
}

int AnimalStats::find(std::string_view name) const {
    for (std::size_t i = 0; i < stats.size(); ++i)
        if (stats[i].name == name) return static_cast<int>(i);
    return -1;
}

bool AnimalStats::check(int index, const char* what) const {
    if (has(index)) return true;
    log("AnimalStats: ", game_object().name(), " has no stat ", index, " to ", what, " (it has ", stats.size(),
        ")");
    return false;
}

float AnimalStats::value(int index) const {
    if (!check(index, "read")) return 0.0f;
    return stats[index].value;
}

float AnimalStats::set_value(int index, float v) {
    if (!check(index, "set")) return 0.0f;
    Stat& s = stats[index];
    if (!std::isfinite(v)) {
        log("AnimalStats: refused the value ", v, " for ", s.name, " of ", game_object().name());
        return s.value;
    }
    // A negative max is treated as 0, since std::clamp needs its lower bound not above the upper.
    // Taking 50 from a value of 30 asks for -20 and stores 0.
    s.value = std::clamp(v, 0.0f, std::max(s.max, 0.0f));
    return s.value;
}

float AnimalStats::modify(int index, float delta) {
    if (!check(index, "change")) return 0.0f;
    return set_value(index, stats[index].value + delta);
}

}  // namespace bt
