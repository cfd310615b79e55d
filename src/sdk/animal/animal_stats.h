// AnimalStats: an animal's stats as an ordered list. The order is part of the contract: the
// game reads entry 1 as the dog's health (see kHealth), so new stats go after it.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "sdk/animal/stat.h"

namespace bt {

class AnimalStats : public Component {
    BT_COMPONENT(AnimalStats, Component)
public:
    static constexpr int kStamina = 0;
    static constexpr int kHealth = 1;

    std::vector<Stat> stats{{"Stamina", 100.0f, 100.0f}, {"Health", 100.0f, 100.0f}};

    bool has(int index) const { return index >= 0 && index < static_cast<int>(stats.size()); }
    int find(std::string_view name) const;  // the index of the stat, -1 when there is none
    // The value of entry `index`; 0 (and a log line) when there is no such entry.
    float value(int index) const;
    float health() const { return value(kHealth); }
    // Sets (or changes by `delta`) entry `index`, kept within 0..max, and returns the value it
    // ends with. A non-finite number changes nothing; an index out of range neither (and reads
    // 0). Both are logged.
    float set_value(int index, float v);
    float modify(int index, float delta);

private:
    bool check(int index, const char* what) const;
};

}  // namespace bt
