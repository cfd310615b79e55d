// Follows nlohmann's parse events to know the field path of the value being read, so a value the
// parser itself refuses (a number out of range, bad text) is named like any other bad field.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bt {

class JsonPathTracker {
public:
    // Feeds one parse event; false when it would open a list or an object deeper than kMaxDepth.
    bool on_event(nlohmann::json::parse_event_t event, const nlohmann::json& parsed);
    // "levels[2].props[0].reward": the value being read (not yet reported); "" at the top.
    std::string path() const;

    static constexpr std::size_t kMaxDepth = 32;  // content nests six deep at most

private:
    struct Open {
        bool list = false;
        std::size_t begun = 0;  // of a list: elements begun so far
        std::string key;        // of an object: the key last read
    };
    void begin_value();
    std::vector<Open> open_;
};

}  // namespace bt
