/*
 * Runs the two copies between the in-memory folder and IndexedDB: one in at start, then copies out
 * after frames. Both are asynchronous, so each JavaScript function ends by calling an exported C
 * function, which takes the waiting callback or storage out of its static slot and passes the
 * result on once. after_frame() decides whether a copy starts and sync_finished() ends it;
 * syncing_ stays true between them.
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
        Module._bt_web_storage_loaded(0);
        return;
    }
    FS.syncfs(true, function(err) {
        if (err) console.log("WebStorage: cannot read the stored files: " + err);
        Module._bt_web_storage_loaded(err ? 0 : 1);
    });
});

EM_JS(void, js_sync, (), {
    FS.syncfs(false, function(err) {
        if (err) console.log("WebStorage: cannot save to the browser's storage: " + err);
        Module._bt_web_sync_done(err ? 0 : 1);
    });
});
// clang-format on
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void bt_web_storage_loaded(int ok) {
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
    // The browser may answer after this object is gone; with the slot empty, bt_web_sync_done()
    // drops the answer. Another storage's running sync is left alone.
    if (g_syncing_storage == this) g_syncing_storage = nullptr;
}

void WebStorage::report(const std::string& error) {
    if (on_health_) on_health_(error);
}

void WebStorage::load_failed(const std::string& error) {
    load_failed_ = true;
    failing_ = true;
    report(error + "; this visit's progress is kept only until the page closes");
}

void WebStorage::after_frame(std::uint64_t store_writes) {
    if (load_failed_) return;
    const double now = emscripten_get_now();
    if (syncing_) {
        // Setting failing_ makes this report come once per stuck sync. syncing_ stays true, so
        // nothing new starts until the browser answers.
        if (!failing_ && now - sync_began_ms_ > kStuckMs) {
            failing_ = true;
            log("WebStorage: a save to the browser's storage has not finished after ", kStuckMs / 1000, " s");
            report("the browser has not finished saving for " + std::to_string(static_cast<int>(kStuckMs / 1000)) + " s");
        }
        return;
    }
    if (store_writes == synced_writes_ || !backoff_.due(now / 1000)) return;
    syncing_ = true;
    sync_began_ms_ = now;
    // Noted at the start, not the end: if the count is 12 here and 14 when the sync finishes, the
    // two differ and the next frame starts another.
    synced_writes_ = store_writes;
    g_syncing_storage = this;
    js_sync();
}

void WebStorage::sync_finished(bool ok, const std::string& error) {
    syncing_ = false;
    if (ok) {
        ++syncs_done_;
        backoff_.succeeded();
        if (failing_) report("");
        failing_ = false;
    } else {
        // Tried again after the backoff (what was saved meanwhile goes too).
        ++syncs_failed_;
        // The count is above 0 once anything was written, so after_frame() tries again when the
        // backoff is due, even without a new write.
        synced_writes_ = 0;
        backoff_.failed(emscripten_get_now() / 1000);
        if (!failing_) log("WebStorage: saving to the browser's storage failed: ", error, "; trying again");
        failing_ = true;
        report(error);
    }
    if (on_synced_) on_synced_();
}

}  // namespace bt::web
