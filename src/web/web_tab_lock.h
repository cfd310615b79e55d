// WebTabLock: one tab of the game at a time on a site. Every tab keeps its own copy of the data
// folder in memory and copies it to IndexedDB whole, so two tabs would write over each other's
// progress. Before the stored files are loaded, the page asks the browser for the lock kName
// (the Web Locks API) and holds it until the page closes. A tab that does not get it at once
// says that the game is open in another tab, stays out of the store, and starts once the other
// tab has closed. A browser without Web Locks starts at once.
#pragma once

#include <functional>

namespace bt::web {

class WebTabLock {
public:
    static constexpr const char* kName = "barktown-save";
    static constexpr const char* kOtherTabNote =
        "Barktown is open in another tab. Close that tab to play here: this one starts then.";

    // Calls `granted` once this tab holds the lock (perhaps much later, perhaps never).
    static void acquire(std::function<void()> granted);
};

}  // namespace bt::web
