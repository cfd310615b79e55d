// WebStorage: the data folder of the web build, kept in the browser's IndexedDB. Emscripten's
// IDBFS file system is mounted at kMount and filled from IndexedDB before the game starts;
// files written there live in memory until a sync copies them back. After each frame in which
// the settings store wrote something, one sync starts (never two at once: writes made while one
// runs go with the next), so a closed page loses at most what its last frame wrote. A failed
// sync is tried again a second later.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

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

    // Called after each frame with the store's landed writes.
    void after_frame(std::uint64_t store_writes);

    int syncs_done() const { return syncs_done_; }
    int syncs_failed() const { return syncs_failed_; }
    bool syncing() const { return syncing_; }

    // Called from the browser when a sync finished.
    void sync_finished(bool ok, const std::string& error);

    // Runs after each finished sync (the page shows what is stored now).
    void on_synced(std::function<void()> call) { on_synced_ = std::move(call); }

private:
    std::uint64_t synced_writes_ = 0;  // the store's count when the running or last sync began
    static constexpr double kRetryMs = 1000;
    double retry_at_ms_ = 0;  // after a failed sync, the next waits until then
    bool failing_ = false;
    bool syncing_ = false;
    int syncs_done_ = 0;
    int syncs_failed_ = 0;
    std::function<void()> on_synced_;
};

}  // namespace bt::web
