/*
 * Keeps a stack of the lists and objects the parser has open, so that path() can spell out the
 * position reached at any moment, even after the parser has thrown.
 */
#include "scenes/content/json_path_tracker.h"

namespace bt {

using Event = nlohmann::json::parse_event_t;

void JsonPathTracker::begin_value() {
    if (!open_.empty() && open_.back().list) ++open_.back().begun;
}

bool JsonPathTracker::on_event(Event event, const nlohmann::json& parsed) {
    switch (event) {
        case Event::object_start:
        case Event::array_start:
            // Refusing before anything is pushed leaves the stack as it was, so path() still names
            // the value that went too deep.
            if (open_.size() >= kMaxDepth) return false;
            begin_value();
            open_.push_back(Open{event == Event::array_start, 0, {}});
            break;
        case Event::object_end:
        case Event::array_end:
            if (!open_.empty()) open_.pop_back();
            break;
        case Event::key:
            if (!open_.empty() && parsed.is_string()) open_.back().key = parsed.get<std::string>();
            break;
        case Event::value: begin_value(); break;
    }
    return true;
}

std::string JsonPathTracker::path() const {
    std::string out;
    for (std::size_t i = 0; i < open_.size(); ++i) {
        const Open& o = open_[i];
        if (o.list) {
            // An inner list or object that is open is an element already begun; the last open
            // container is reading its next element.
            const bool inner = i + 1 < open_.size();
            // With three elements begun, an open third element shows as [2], while a list waiting
            // for its fourth shows [3].
            out += "[" + std::to_string(inner ? o.begun - 1 : o.begun) + "]";
        } else {
            out += (out.empty() ? "" : ".") + o.key;
        }
    }
    return out;
}

}  // namespace bt
