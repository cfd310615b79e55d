#include "engine/store/settings_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <array>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/move_aside.h"
#include "engine/store/scratch_copy.h"
#include "engine/store/store_files.h"
#include "engine/store/wal_check.h"

namespace bt {
namespace fs = std::filesystem;

namespace {

constexpr int32_t kApplicationId = 0x42544B53;  // "BTKS" in the file header marks our files
constexpr int64_t kSchemaVersion = 1;

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS settings("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  value NOT NULL CHECK (typeof(value) = 'text' OR (typeof(value) = 'integer'"
    "                        AND value BETWEEN -2147483648 AND 2147483647))"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1112820563;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1112820563);

constexpr const char* kSelect = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES (?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// What an attempt to open the file found: a usable store, a file that is not a store (to be
// moved aside), a file left mid-transaction with a hot rollback journal that a read-only look
// cannot get past, or a failure that says nothing about the file (locked, no access, disk full).
enum class Outcome { ok, unreadable, needs_rollback, failed };

struct Attempt {
    Outcome outcome = Outcome::failed;
    std::string reason;
    SettingsStore::DbHandle db;
    SettingsStore::StmtHandle select;
    SettingsStore::StmtHandle upsert;
};

bool is_damage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Attempt fail(Outcome outcome, std::string reason) {
    Attempt a;
    a.outcome = outcome;
    a.reason = std::move(reason);
    return a;
}

Attempt sqlite_fail(sqlite3* db, int rc, const char* doing) {
    const Outcome outcome = is_damage(rc)                     ? Outcome::unreadable
                            : rc == SQLITE_READONLY_ROLLBACK ? Outcome::needs_rollback
                                                              : Outcome::failed;
    return fail(outcome, std::string(doing) + ": " + sqlite3_errmsg(db));
}

// Runs a one-row pragma or query; `out` receives the first column as text.
int query_text(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    SettingsStore::StmtHandle stmt(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        out = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(raw, 0))) : "";
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
}

int query_int(sqlite3* db, const char* sql, int64_t& out) {
    std::string text;
    int rc = query_text(db, sql, text);
    if (rc == SQLITE_OK) out = std::stoll(text);
    return rc;
}

int bind_text(sqlite3_stmt* stmt, int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would store as NULL.
    const char* data = text.data() ? text.data() : "";
    return sqlite3_bind_text(stmt, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
}

Attempt open_connection(const fs::path& file, int flags, SettingsStore::DbHandle& db) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) {
        return fail(Outcome::failed, std::string("cannot open: ") +
                                         (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 5000);
    Attempt ok;
    ok.outcome = Outcome::ok;
    return ok;
}

int prepare(sqlite3* db, const char* sql, SettingsStore::StmtHandle& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    out.reset(stmt);
    return rc;
}

// Looks at an existing file through a read-only connection that neither checkpoints nor removes
// the WAL, so a file that turns out not to be ours is left exactly as it was found. `fresh` is
// set for an empty file.
Attempt inspect(const fs::path& file, bool& fresh) {
    SettingsStore::DbHandle db;
    Attempt a = open_connection(file, SQLITE_OPEN_READONLY, db);
    if (a.outcome != Outcome::ok) return a;
    sqlite3* raw = db.get();
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int persist_wal = 1;
    sqlite3_file_control(raw, "main", SQLITE_FCNTL_PERSIST_WAL, &persist_wal);

    int rc;
    int64_t app_id = 0, version = 0, objects = 0;
    if ((rc = query_int(raw, "PRAGMA application_id", app_id)) != SQLITE_OK ||
        (rc = query_int(raw, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = query_int(raw, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK)
        return sqlite_fail(raw, rc, "reading the header");
    fresh = objects == 0 && app_id == 0 && version == 0;
    if (fresh) return a;
    if (app_id != kApplicationId) return fail(Outcome::unreadable, "not a settings file of this game");
    if (version != kSchemaVersion)
        return fail(Outcome::unreadable, "layout version " + std::to_string(version) +
                                             ", expected " + std::to_string(kSchemaVersion));
    std::string check;
    if ((rc = query_text(raw, "PRAGMA quick_check", check)) != SQLITE_OK)
        return sqlite_fail(raw, rc, "checking the file");
    if (check != "ok") return fail(Outcome::unreadable, "damaged: " + check);
    SettingsStore::StmtHandle stmt;
    for (const char* sql : {kSelect, kUpsert}) {
        rc = prepare(raw, sql, stmt);
        // A plain SQL error here means the table is not laid out as ours.
        if (rc == SQLITE_ERROR) return fail(Outcome::unreadable, sqlite3_errmsg(raw));
        if (rc != SQLITE_OK) return sqlite_fail(raw, rc, "checking the table");
    }
    return a;
}

// Opens the file read-write and reads its schema, which makes SQLite roll back a hot journal.
Attempt roll_back(const fs::path& file) {
    SettingsStore::DbHandle db;
    Attempt a = open_connection(file, SQLITE_OPEN_READWRITE, db);
    if (a.outcome != Outcome::ok) return a;
    int64_t objects = 0;
    if (int rc = query_int(db.get(), "SELECT count(*) FROM sqlite_schema", objects); rc != SQLITE_OK)
        return sqlite_fail(db.get(), rc, "rolling back an unfinished change");
    return a;
}

// A file with a hot rollback journal: a start stopped mid-transaction, which on our store can
// only be the very first switch to WAL. SQLite first rolls back a scratch copy; only when that
// reads as our store (or as an empty one) is the file itself rolled back, so a file that is not
// ours is still moved aside exactly as it was found.
Attempt recover(const fs::path& file, bool& fresh) {
    {
        ScratchCopy copy;
        std::string error;
        if (!copy.make(file, error)) return fail(Outcome::failed, "checking an unfinished change: " + error);
        Attempt a = roll_back(copy.file());
        if (a.outcome == Outcome::ok) a = inspect(copy.file(), fresh);
        if (a.outcome != Outcome::ok) {
            if (a.outcome == Outcome::needs_rollback) a.outcome = Outcome::failed;
            return a;
        }
    }
    Attempt a = roll_back(file);
    if (a.outcome != Outcome::ok) {
        if (a.outcome == Outcome::needs_rollback) a.outcome = Outcome::failed;
        return a;
    }
    log("Settings: ", file.string(), " held a change that a stopped start left unfinished; rolled it back");
    a = inspect(file, fresh);
    if (a.outcome == Outcome::needs_rollback) a.outcome = Outcome::failed;
    return a;
}

Attempt try_open(const fs::path& file, bool in_memory) {
    bool fresh = true;
    std::error_code ec;
    if (!in_memory && fs::symlink_status(file, ec).type() != fs::file_type::not_found) {
        Attempt a = inspect(file, fresh);
        if (a.outcome == Outcome::needs_rollback) a = recover(file, fresh);
        if (a.outcome != Outcome::ok) return a;
    }

    SettingsStore::DbHandle db;
    Attempt a = open_connection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db);
    if (a.outcome != Outcome::ok) return a;
    sqlite3* raw = db.get();
    int rc;
    std::string mode;
    if ((rc = query_text(raw, "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK)
        return sqlite_fail(raw, rc, "switching to WAL");
    if ((rc = sqlite3_exec(raw, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) !=
        SQLITE_OK)
        return sqlite_fail(raw, rc, "setting synchronous");
    // Closing the connection on failure rolls back whatever part of this ran.
    if (fresh && (rc = sqlite3_exec(raw, kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return sqlite_fail(raw, rc, "creating the settings table");
    if ((rc = prepare(raw, kSelect, a.select)) != SQLITE_OK ||
        (rc = prepare(raw, kUpsert, a.upsert)) != SQLITE_OK)
        return sqlite_fail(raw, rc, "preparing statements");
    if (sqlite3_db_readonly(raw, "main") == 1)
        log("Settings: ", file.string(), " is read-only; changes will not be saved");
    a.db = std::move(db);
    return a;
}

// A "-wal" that breaks off before saved transactions: SQLite drops them, as it must, but a copy of
// the whole log is kept and the loss said.
bool keep_a_broken_log(const fs::path& file, std::string& error) {
    // A main file that is not ours is moved aside whole, its log with it.
    std::ifstream main(file, std::ios::binary);
    std::array<char, 72> header{};
    if (!main.read(header.data(), header.size()) || std::memcmp(header.data(), "SQLite format 3", 16) != 0) return true;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(header[i])); };
    if ((byte(68) << 24 | byte(69) << 16 | byte(70) << 8 | byte(71)) != static_cast<std::uint32_t>(kApplicationId)) return true;
    const fs::path wal = companion_of(file, "-wal");
    const std::optional<WalBreak> broken = find_wal_break(wal);
    if (!broken) return true;
    fs::path copy;
    std::string why;
    if (!copy_aside(file, copy, why)) {
        error = "settings store " + file.string() + ": " + wal.filename().string() +
                " is damaged and must be kept, and " + why;
        return false;
    }
    log("Settings: ", wal.string(), " is damaged from frame ", broken->trusted + 1, " of ", broken->frames,
        ", so the saves in the ", broken->frames - broken->trusted, " frames from there on are lost; kept a copy under the name ",
        copy.string());
    return true;
}

// Before SQLite sees the files: refuses what it cannot open, finishes a move aside that a stopped
// start left half done, and keeps a "-wal" or "-journal" that lies beside a missing or empty main
// file, which SQLite would take for a fresh install's and drop.
bool prepare_files(const fs::path& file, std::string& error) {
    std::string why;
    if (!check_store_files(file, error)) return false;  // the reason names the file
    std::optional<fs::path> finished;
    if (!finish_move_aside(file, finished, why)) {
        error = "settings store " + file.string() + ": " + why;
        return false;
    }
    if (finished) {
        log("Settings: finished moving ", file.string(), " aside to ", finished->string(),
            ", which a stopped start had begun");
    }
    const std::vector<fs::path> orphans = orphaned_companions(file);
    if (orphans.empty()) return keep_a_broken_log(file, error);
    std::string names;
    for (const fs::path& o : orphans) names += (names.empty() ? "" : " and ") + o.filename().string();
    std::error_code ec;
    const char* main_state = fs::exists(file, ec) ? "an empty " : "a missing ";
    fs::path moved;
    if (!move_aside(file, moved, why)) {
        error = "settings store " + file.string() + ": " + names + " beside " + main_state +
                "main file must be kept, and " + why;
        return false;
    }
    log("Settings: ", names, " lay beside ", main_state, file.string(), "; kept them under the name ",
        moved.string(), " and started a fresh store");
    return true;
}

// Resets a statement when a read or write is done with it, whatever path it leaves by.
struct StatementUse {
    sqlite3_stmt* stmt;
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

}  // namespace

void SettingsStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SettingsStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

SettingsStore::SettingsStore(fs::path file, DbHandle db, StmtHandle select, StmtHandle upsert)
    : file_(std::move(file)), db_(std::move(db)), select_(std::move(select)),
      upsert_(std::move(upsert)) {
    remember_file_identity();
}

void SettingsStore::remember_file_identity() {
    struct stat st {};
    if (file_ == ":memory:" || stat(file_.c_str(), &st) != 0) return;
    file_device_ = st.st_dev;
    file_inode_ = st.st_ino;
}

bool SettingsStore::file_vanished() const {
    if (file_ == ":memory:" || file_inode_ == 0) return false;
    struct stat st {};
    if (stat(file_.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    return st.st_dev != file_device_ || st.st_ino != file_inode_;
}

SettingsStore::~SettingsStore() {
    if (pending_.empty()) return;
    std::string error;
    if (land_pending(error)) return;
    std::string keys;
    for (const auto& entry : pending_) keys += (keys.empty() ? "'" : ", '") + entry.first + "'";
    log("Settings: closing with ", keys, " still unsaved (", error, "); those changes are lost");
}

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& file, std::string& error) {
    if (file.empty()) {
        error = "settings store: no file given";
        return nullptr;
    }
    const bool in_memory = file == ":memory:";
    if (!in_memory && !prepare_files(file, error)) return nullptr;
    for (int round = 0; round < 2; ++round) {
        Attempt a = try_open(file, in_memory);
        if (a.outcome == Outcome::ok) {
            return std::unique_ptr<SettingsStore>(new SettingsStore(
                file, std::move(a.db), std::move(a.select), std::move(a.upsert)));
        }
        a.db.reset();  // close before touching the file
        if (a.outcome == Outcome::failed || in_memory || round > 0) {
            error = "settings store " + file.string() + ": " + a.reason;
            return nullptr;
        }
        fs::path moved;
        if (!move_aside(file, moved, error)) {
            error = "settings store " + file.string() + " is unreadable (" + a.reason + ") and " +
                    error;
            return nullptr;
        }
        log("Settings: ", file.string(), " could not be read as a settings store (", a.reason,
            "); moved it to ", moved.string(), " and started a fresh store");
    }
    return nullptr;  // not reached: the second round always returns
}

std::optional<StoredValue> SettingsStore::lookup(std::string_view key) const {
    if (auto kept = pending_.find(key); kept != pending_.end()) return kept->second;
    sqlite3_stmt* stmt = select_.get();
    StatementUse use{stmt};
    int rc = bind_text(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        log("Settings: could not read '", key, "' from ", file_.string(), ": ",
            sqlite3_errmsg(db_.get()));
        return std::nullopt;
    }
    switch (sqlite3_column_type(stmt, 0)) {
        case SQLITE_INTEGER: {
            int64_t v = sqlite3_column_int64(stmt, 0);
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
                return StoredValue(static_cast<int32_t>(v));
            break;
        }
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            return StoredValue(std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 0))));
        }
        default:
            break;
    }
    log("Settings: '", key, "' in ", file_.string(), " holds neither a 32-bit number nor a text; ignoring it");
    return std::nullopt;
}

int32_t SettingsStore::get_int(std::string_view key, int32_t def) const {
    std::optional<StoredValue> v = lookup(key);
    if (!v) return def;
    if (const int32_t* n = std::get_if<int32_t>(&*v)) return *n;
    log("Settings: '", key, "' holds a text, not a number; using the default ", def);
    return def;
}

std::optional<std::string> SettingsStore::get_string(std::string_view key) const {
    std::optional<StoredValue> v = lookup(key);
    if (!v) return std::nullopt;
    if (std::string* s = std::get_if<std::string>(&*v)) return std::move(*s);
    log("Settings: '", key, "' holds a number, not a text");
    return std::nullopt;
}

void SettingsStore::write(std::string_view key, StoredValue value) {
    pending_.insert_or_assign(std::string(key), std::move(value));
    // While a failure waits out its delay, the write joins the kept ones for the next retry.
    if (backoff_.due(now_)) update(now_);
}

void SettingsStore::set_int(std::string_view key, int32_t value) { write(key, StoredValue(value)); }

void SettingsStore::set_string(std::string_view key, std::string_view value) {
    write(key, StoredValue(std::string(value)));
}

void SettingsStore::update(double now) {
    now_ = now;
    if (pending_.empty() || !backoff_.due(now)) return;
    std::string error;
    if (land_pending(error)) {
        backoff_.succeeded();
        health_.working(StoreHealth::Source::file, now);
        return;
    }
    std::string keys;
    for (const auto& entry : pending_) keys += (keys.empty() ? "'" : ", '") + entry.first + "'";
    log("Settings: could not save ", keys, " to ", file_.string(), ": ", error, "; trying again in ",
        backoff_.delay(), " s");
    backoff_.failed(now);
    health_.failed(StoreHealth::Source::file, error, now);
}

bool SettingsStore::land_pending(std::string& error) {
    if (refusal_) {
        error = *refusal_;
        return false;
    }
    // A deleted file still open takes writes, which would vanish with it.
    if (file_vanished() && !write_back_to_new_file(error)) return false;
    sqlite3* db = db_.get();
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    sqlite3_stmt* stmt = upsert_.get();
    for (const auto& [key, value] : pending_) {
        StatementUse use{stmt};
        int rc = bind_text(stmt, 1, key);
        if (rc == SQLITE_OK) {
            rc = std::visit(
                [stmt](const auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int32_t>) return sqlite3_bind_int(stmt, 2, v);
                    else return bind_text(stmt, 2, v);
                },
                value);
        }
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            error = "'" + key + "': " + sqlite3_errmsg(db);
            // A failed commit may already have rolled back; then this one reports no transaction.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = std::string("committing: ") + sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    writes_ += pending_.size();
    pending_.clear();
    return true;
}

// The file (or its whole folder) was deleted under the open store: makes the folder again when
// needed and copies the whole store, still readable through the open connection, into a new file.
bool SettingsStore::write_back_to_new_file(std::string& error) {
    const fs::path folder = file_.parent_path();
    std::error_code ec;
    const bool folder_gone = !folder.empty() && !fs::is_directory(folder, ec);
    if (folder_gone) fs::create_directories(folder, ec);
    if (ec) {
        error = "the data folder " + folder.string() + " is gone and cannot be made again: " + ec.message();
        return false;
    }
    // The old connection must not checkpoint into, or delete, the new file's log when it closes;
    // and the log and index left at the old names belong to the deleted file (the old connection
    // keeps them open and reads on), so the new file starts without them.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int persist_wal = 1;
    sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist_wal);
    for (const char* suffix : kStoreCompanions) {
        const fs::path companion = companion_of(file_, suffix);
        if (unlink(companion.c_str()) != 0 && errno != ENOENT) {
            error = file_.string() + " is gone and its old " + companion.filename().string() +
                    " cannot be removed: " + std::strerror(errno);
            return false;
        }
    }
    DbHandle fresh;
    Attempt a = open_connection(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, fresh);
    if (a.outcome != Outcome::ok) {
        error = file_.string() + " was gone; " + a.reason;
        return false;
    }
    sqlite3* raw = fresh.get();
    int rc = SQLITE_ERROR;
    if (sqlite3_backup* copy = sqlite3_backup_init(raw, "main", db_.get(), "main")) {
        rc = sqlite3_backup_step(copy, -1);
        sqlite3_backup_finish(copy);
    }
    std::string mode;
    StmtHandle select, upsert;
    if (rc != SQLITE_DONE || (rc = query_text(raw, "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK ||
        (rc = sqlite3_exec(raw, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK ||
        (rc = prepare(raw, kSelect, select)) != SQLITE_OK || (rc = prepare(raw, kUpsert, upsert)) != SQLITE_OK) {
        error = file_.string() + " was gone; writing the store back to " + file_.string() + ": " + sqlite3_errmsg(raw);
        select.reset();
        upsert.reset();
        fresh.reset();
        fs::remove(file_, ec);  // half a copy is not a store; the next retry starts over
        return false;
    }
    select_ = std::move(select);
    upsert_ = std::move(upsert);
    db_ = std::move(fresh);  // the old connection closes after its statements
    remember_file_identity();
    if (folder_gone)
        log("Settings: the data folder ", folder.string(), " was gone; made it again and wrote everything the game holds back to ", file_.string());
    else
        log("Settings: ", file_.string(), " was gone; wrote everything the game holds back to a new one");
    return true;
}

}  // namespace bt
