// WebStorage: the data folder of the web build, kept in the browser's IndexedDB. Emscripten's
// IDBFS file system is mounted at kMount and filled from IndexedDB before the game starts;
// files written there live in memory until a sync copies them back. After each frame in which
// the settings store wrote something, one sync starts (never two at once: writes made while one
// runs go with the next), so a closed page loses at most what its last frame wrote. A failed
// sync is tried again with backoff. A sync that fails, or has not finished kStuckMs after it
// began (a full quota can leave it hanging), is reported as failing saves; the next that
// finishes reports them working. When the stored files could not be loaded no sync runs at
// all, so the empty folder of this visit never replaces the player's stored progress.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/store/retry_backoff.h"

namespace bt::web {

class WebStorage {
public:
    static constexpr const char* kMount = "/data";

    // Mounts kMount and loads what IndexedDB holds for it, then calls `done` (an empty error
    // when it worked). A failed load still leaves an empty folder the game can use.
    static void load(std::function<void(const std::string& error)> done);

    WebStorage() = default;
    ~WebStorage();  // a sync still running reports to nobody
    WebStorage(const WebStorage&) = delete;
    WebStorage& operator=(const WebStorage&) = delete;

    static constexpr double kStuckMs = 10000;

    // Called after each frame with the store's landed writes.
    void after_frame(std::uint64_t store_writes);
    // The stored files did not load: nothing will be synced this visit.
    void load_failed(const std::string& error);

    int syncs_done() const { return syncs_done_; }
    int syncs_failed() const { return syncs_failed_; }
    bool syncing() const { return syncing_; }

    // Called from the browser when a sync finished.
    void sync_finished(bool ok, const std::string& error);

    // Runs after each finished sync (the page shows what is stored now).
    void on_synced(std::function<void()> call) { on_synced_ = std::move(call); }
    // Told whether saves reach the browser's storage: an empty error when they do.
    void on_health(std::function<void(const std::string& error)> call) { on_health_ = std::move(call); }

private:
    std::uint64_t synced_writes_ = 0;  // the store's count when the running or last sync began
    void report(const std::string& error);

    RetryBackoff backoff_;  // in seconds of the page's clock
    double sync_began_ms_ = 0;
    bool failing_ = false;
    bool load_failed_ = false;
    bool syncing_ = false;
    int syncs_done_ = 0;
    int syncs_failed_ = 0;
    std::function<void()> on_synced_;
    std::function<void(const std::string&)> on_health_;
};

}  // namespace bt::web
