// The settings store: the player's saved settings and progress flags, one SQLite row per key.
//
// Table `settings(key TEXT PRIMARY KEY, value)`: the value column has no declared type, so each
// value keeps its own SQLite storage class (INTEGER for set_int, TEXT for set_string) and a CHECK
// keeps it to those two and integers to the 32-bit range. Keys compare byte for byte (case
// matters). The file runs in WAL mode with synchronous=FULL and every set_* is one autocommit
// statement, i.e. its own transaction: when set_* returns the value is on disk and survives a
// crash or a power loss. Not thread-safe: use one store from one thread.
//
// Opening never loses what is on disk. A path SQLite cannot open (too long, or a named pipe or
// other special file in the place of the store or a companion) is refused with the reason. A
// file of ours left mid-transaction is rolled back by SQLite; a file that is not ours or cannot
// be read is moved aside (see move_aside.h) with its companions, as is a "-wal" or "-journal"
// beside a missing or empty main file; then a fresh store starts. Each of these logs one line.
//
// A write that cannot land (a full disk, a vanished data folder) is kept in memory, read back
// from there, and tried again with backoff from update(), all kept writes in one transaction so
// none lands half. A file deleted under the open store (its path no longer names the open file,
// or its folder is gone) is noticed at the next write: the folder is made again when needed and
// the store written back to a new file whole. health() says whether saves are landing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/retry_backoff.h"
#include "engine/store/store_health.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bt {

using StoredValue = std::variant<int32_t, std::string>;

class SettingsStore {
public:
    // Opens or creates the store at `file`; ":memory:" gives a private in-memory store. On
    // failure returns nullptr and sets `error` (the file is left as it was).
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file, std::string& error);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // `def` while the key is absent, or (with a log line) when it holds a string.
    int32_t get_int(std::string_view key, int32_t def = 0) const;
    // nullopt while the key is absent, or (with a log line) when it holds a number.
    std::optional<std::string> get_string(std::string_view key) const;
    std::optional<StoredValue> lookup(std::string_view key) const;

    // Durable when they return and health() is not failing. A write that fails is kept in
    // memory (reads see it) and retried by update().
    void set_int(std::string_view key, int32_t value);
    void set_string(std::string_view key, std::string_view value);

    // Each frame with the engine's real time in seconds: retries the kept writes when due.
    void update(double now);
    StoreHealth& health() { return health_; }
    const StoreHealth& health() const { return health_; }
    // Writes kept in memory, waiting to land.
    std::size_t pending() const { return pending_.size(); }
    // Every write fails with `reason` until called with nullopt: how scenarios and the browser
    // test make saves fail on purpose.
    void refuse_writes(std::optional<std::string> reason) { refusal_ = std::move(reason); }

    const std::filesystem::path& file() const { return file_; }
    // How many writes have landed since the store opened: a platform whose files must be copied
    // to lasting storage (a browser's) watches it to know when to copy.
    std::uint64_t writes() const { return writes_; }

    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
    using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

private:
    SettingsStore(std::filesystem::path file, DbHandle db, StmtHandle select, StmtHandle upsert);

    void write(std::string_view key, StoredValue value);
    // Writes every kept value in one transaction; false (all kept) with `error` on failure.
    bool land_pending(std::string& error);
    bool write_back_to_new_file(std::string& error);
    // Whether the path no longer names the file the connection has open.
    bool file_vanished() const;
    void remember_file_identity();

    std::filesystem::path file_;
    DbHandle db_;            // declared before the statements so it closes after them
    StmtHandle select_;
    StmtHandle upsert_;
    std::uint64_t writes_ = 0;
    std::map<std::string, StoredValue, std::less<>> pending_;
    StoreHealth health_;
    RetryBackoff backoff_;
    double now_ = 0;
    std::optional<std::string> refusal_;
    std::uint64_t file_device_ = 0, file_inode_ = 0;
};

}  // namespace bt
