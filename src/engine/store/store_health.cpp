#include "engine/store/store_health.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"

namespace bt {

namespace {
const char* source_name(StoreHealth::Source s) {
    return s == StoreHealth::Source::file ? "the settings file" : "the browser's storage";
}
}  // namespace

bool StoreHealth::failing() const {
    return std::any_of(failing_.begin(), failing_.end(), [](bool f) { return f; });
}

void StoreHealth::failed(Source source, const std::string& error, double now) {
    const bool was = failing();
    bool& mine = failing_[static_cast<std::size_t>(source)];
    // Said once a spell per place, not at every retry; on the terminal too, since a full disk
    // or a lost folder may keep the log file from taking the line.
    if (!mine) {
        const std::string line = std::string("Saves: ") + source_name(source) + " cannot be written (" + error +
                                 "); progress is kept in memory and saving is retried";
        log(line);
        if (!Log::echo()) std::fprintf(stderr, "barktown: %s\n", line.c_str());
    }
    mine = true;
    last_error_ = error;
    if (!was) {
        since_ = now;
        ++spells_;
    }
}

void StoreHealth::working(Source source, double now) {
    bool& mine = failing_[static_cast<std::size_t>(source)];
    if (!mine) return;
    mine = false;
    log("Saves: ", source_name(source), " takes saves again");
    if (!failing()) recovered_at_ = now;
}

}  // namespace bt
