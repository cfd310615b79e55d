/*
 * Loads the stored files into memory and saves them back. Both jobs finish later in the browser,
 * which reports through two exported C functions; each takes the waiting party from a single slot.
 * after_frame() decides when a sync starts and sync_finished() settles its result.
 */
#include "web/web_storage.h"

#include <emscripten.h>

#include <utility>

#include "engine/core/log.h"

namespace bt::web {

namespace {
std::function<void(const std::string&)>& load_done() {
    static std::function<void(const std::string&)> done;
    return done;
}
WebStorage* g_syncing_storage = nullptr;  // the storage whose sync is under way

// clang-format off
// The callbacks get 1 when it worked; what went wrong is written to the console here.
EM_JS(void, js_mount_and_load, (const char* mount), {
    const path = UTF8ToString(mount);
    try {
        FS.mkdir(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.log("WebStorage: cannot mount " + path + ": " + e);
        // No sync follows a failed mount, so the failure is reported here; otherwise the waiting
        // callback would never run.
        Module._bt_web_storage_loaded(0);
        return;
    }
    FS.syncfs(true, function(err) {
        if (err) console.log("WebStorage: cannot read the stored files: " + err);
        Module._bt_web_storage_loaded(err ? 0 : 1);
    });
});

// With false, syncfs copies memory to IndexedDB; the load above passes true for the other
// direction.
EM_JS(void, js_sync, (), {
    FS.syncfs(false, function(err) {
        if (err) console.log("WebStorage: cannot save to the browser's storage: " + err);
        Module._bt_web_sync_done(err ? 0 : 1);
    });
});
// clang-format on
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void bt_web_storage_loaded(int ok) {
    // The slot is emptied before the call, so the callback runs at most once per load.
    if (auto done = std::exchange(load_done(), nullptr)) done(ok ? "" : "the stored files could not be loaded");
}

extern "C" EMSCRIPTEN_KEEPALIVE void bt_web_sync_done(int ok) {
    if (WebStorage* s = std::exchange(g_syncing_storage, nullptr))
        s->sync_finished(ok != 0, ok ? "" : "the browser refused the files");
}

void WebStorage::load(std::function<void(const std::string& error)> done) {
    load_done() = std::move(done);
    js_mount_and_load(kMount);
}

WebStorage::~WebStorage() {
    if (g_syncing_storage == this) g_syncing_storage = nullptr;
}

void WebStorage::after_frame(std::uint64_t store_writes) {
    // If a sync began at count 5 and the store reaches 7 meanwhile, the next call after it ends
    // sees 7 against 5 and starts another.
    if (syncing_ || store_writes == synced_writes_) return;
    if (emscripten_get_now() < retry_at_ms_) return;
    syncing_ = true;
    synced_writes_ = store_writes;
    g_syncing_storage = this;
    js_sync();
}

void WebStorage::sync_finished(bool ok, const std::string& error) {
    syncing_ = false;
    if (ok) {
        ++syncs_done_;
        failing_ = false;
    } else {
        // Tried again a second later (what was saved meanwhile goes too); said once a run.
        ++syncs_failed_;
        // Forgetting the count makes the same writes look unsaved, so they are sent again even if
        // nothing new is written.
        synced_writes_ = 0;
        retry_at_ms_ = emscripten_get_now() + kRetryMs;
        if (!failing_) log("WebStorage: saving to the browser's storage failed: ", error, "; trying again");
        failing_ = true;
    }
    // Runs after a failed sync too.
    if (on_synced_) on_synced_();
}

}  // namespace bt::web
