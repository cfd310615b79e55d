#include "web/web_tab_lock.h"

#include <emscripten.h>

#include <utility>

#include "engine/core/log.h"
#include "web/web_page.h"

namespace bt::web {

namespace {
std::function<void()>& on_granted() {
    static std::function<void()> granted;
    return granted;
}

// clang-format off
// Calls back with 1 when the lock is held (for the page's life: its promise never settles),
// 2 when another tab holds it (the page then waits in the lock's queue and calls back with 1 once
// it is its turn), 0 when the browser has no Web Locks. A reload can come up before the page it
// replaces has let go, so the note is shown only after a short wait in the queue.
EM_JS(void, js_request_tab_lock, (const char* name_c), {
    const name = UTF8ToString(name_c);
    if (!navigator.locks || !navigator.locks.request) {
        Module._bt_web_tab_lock(0);
        return;
    }
    const hold = function(lock) {
        if (!lock) return undefined;
        Module._bt_web_tab_lock(1);
        return new Promise(function() {});
    };
    const fail = function(e) {
        console.log("WebTabLock: the browser refused the lock: " + e);
        Module._bt_web_tab_lock(0);
    };
    navigator.locks.request(name, {ifAvailable: true}, function(lock) {
        if (lock) return hold(lock);
        Module._bt_web_tab_lock(2);
        navigator.locks.request(name, hold).catch(fail);
        return undefined;
    }).catch(fail);
});
// clang-format on

constexpr double kNoteAfterMs = 600;
bool g_waiting = false;

void show_other_tab_note(void*) {
    if (g_waiting) WebPage::show_note(WebTabLock::kOtherTabNote);
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void bt_web_tab_lock(int state) {
    if (state == 2) {
        log("WebTabLock: the game is open in another tab; waiting for it to close");
        g_waiting = true;
        emscripten_async_call(show_other_tab_note, nullptr, static_cast<int>(kNoteAfterMs));
        return;
    }
    if (state == 0) log("WebTabLock: no Web Locks in this browser; another tab could write over the progress");
    if (g_waiting) log("WebTabLock: the other tab closed; starting");
    g_waiting = false;
    if (auto granted = std::exchange(on_granted(), nullptr)) granted();
}

void WebTabLock::acquire(std::function<void()> granted) {
    on_granted() = std::move(granted);
    js_request_tab_lock(kName);
}

}  // namespace bt::web
