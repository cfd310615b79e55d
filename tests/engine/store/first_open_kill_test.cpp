// A kill at any point of the very first open of a new data folder: every state the files can be
// left in (taken just before each write, truncation, sync and removal SQLite makes) opens again
// as a working store, and the game's own new file is never taken for a damaged one.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "engine/store/temp_folder.h"

namespace bt {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;  // file name -> bytes

// The files of `dir` as they are on disk now.
Files take_snapshot(const fs::path& dir) {
    // Only the top level is read, and the keys are bare file names, so a snapshot can be written
    // out again in any other folder.
    Files files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = test::read_file(entry.path());
    return files;
}

// A VFS over the default one that records the folder's files before every change SQLite makes
// to them: each record is what a kill at that moment would leave behind.
class KillPoints {
public:
    // The real VFS is looked up before this one is registered; the other way round the lookup
    // would find this object and each forwarded call would come back to itself. Registering with 1
    // makes it the default, so connections that name no VFS pass through it.
    explicit KillPoints(fs::path dir) : dir_(std::move(dir)) {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "kill-points";
        // SQLite allocates this many bytes for each open file: our header first, then the room the
        // real VFS asks for.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        // This replaces the pAppData copied from the real VFS, so forwarded calls must pass real_,
        // which still has its own, and not this copy.
        vfs_.pAppData = this;
        vfs_.xOpen = &KillPoints::open;
        vfs_.xDelete = &KillPoints::remove;
        sqlite3_vfs_register(&vfs_, 1);
    }
    // Open files keep pointers into vfs_ and methods_, so connections made through this object
    // must be closed before it goes.
    ~KillPoints() { sqlite3_vfs_unregister(&vfs_); }
    // SQLite holds the address of vfs_, and pAppData holds `this`; a copy would still point at the
    // first object.
    KillPoints(const KillPoints&) = delete;
    KillPoints& operator=(const KillPoints&) = delete;

    const std::vector<Files>& states() const { return states_; }

private:
    // What SQLite takes for its sqlite3_file. `base` must stay the first member, since file()
    // casts the pointer straight back to File.
    struct File {
        sqlite3_file base;
        KillPoints* owner;
        const sqlite3_io_methods* real_methods;
        // The real handle starts right behind this header in the same allocation. With 8-byte
        // pointers the header is 24 bytes, so the handle is at offset 24.
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    void record() { states_.push_back(take_snapshot(dir_)); }

    static KillPoints* self(sqlite3_vfs* vfs) { return static_cast<KillPoints*>(vfs->pAppData); }
    static File* file(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* out, int flags, int* out_flags) {
        KillPoints* kp = self(vfs);
        File* f = file(out);
        f->owner = kp;
        f->real_methods = nullptr;
        if (!(flags & SQLITE_OPEN_READONLY)) kp->record();  // the open may create the file
        int rc = kp->real_->xOpen(kp->real_, name, f->real(), flags, out_flags);
        f->real_methods = f->real()->pMethods;
        // SQLite calls xClose whenever pMethods is set, even after a failed open, so a null from
        // the real VFS has to be passed on as null.
        out->pMethods = f->real_methods ? kp->methods_for(f->real_methods) : nullptr;
        return rc;
    }
    // The record is taken before the delete, so a journal about to go is still in it. HotJournal
    // relies on that to find its state.
    static int remove(sqlite3_vfs* vfs, const char* name, int sync_dir) {
        KillPoints* kp = self(vfs);
        kp->record();
        return kp->real_->xDelete(kp->real_, name, sync_dir);
    }

    // The table holds plain C function pointers, so the lambdas capture nothing and find their
    // file through the handle they are given. Which real table to call is kept per file in
    // File::real_methods, not here.
    const sqlite3_io_methods* methods_for(const sqlite3_io_methods* real) {
        methods_ = *real;
        methods_.xClose = [](sqlite3_file* f) {
            int rc = file(f)->real_methods->xClose(file(f)->real());
            return rc;
        };
        methods_.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
            return file(f)->real_methods->xRead(file(f)->real(), buf, n, at);
        };
        // A record shows the folder before its own write, so the result of a write is first seen
        // in the next record. The WAL index is changed through the memory that xShmMap hands out,
        // not through here, and adds no records.
        methods_.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
            file(f)->owner->record();
            return file(f)->real_methods->xWrite(file(f)->real(), buf, n, at);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            file(f)->owner->record();
            return file(f)->real_methods->xTruncate(file(f)->real(), size);
        };
        // A sync changes no bytes, but the record before it catches the last write completed, even
        // if no other write follows.
        methods_.xSync = [](sqlite3_file* f, int flags) {
            file(f)->owner->record();
            return file(f)->real_methods->xSync(file(f)->real(), flags);
        };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return file(f)->real_methods->xFileSize(file(f)->real(), size);
        };
        methods_.xLock = [](sqlite3_file* f, int level) { return file(f)->real_methods->xLock(file(f)->real(), level); };
        methods_.xUnlock = [](sqlite3_file* f, int level) {
            return file(f)->real_methods->xUnlock(file(f)->real(), level);
        };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return file(f)->real_methods->xCheckReservedLock(file(f)->real(), out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return file(f)->real_methods->xFileControl(file(f)->real(), op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) { return file(f)->real_methods->xSectorSize(file(f)->real()); };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return file(f)->real_methods->xDeviceCharacteristics(file(f)->real());
        };
        methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return file(f)->real_methods->xShmMap(file(f)->real(), page, size, extend, out);
        };
        methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return file(f)->real_methods->xShmLock(file(f)->real(), offset, n, flags);
        };
        methods_.xShmBarrier = [](sqlite3_file* f) { file(f)->real_methods->xShmBarrier(file(f)->real()); };
        methods_.xShmUnmap = [](sqlite3_file* f, int del) {
            return file(f)->real_methods->xShmUnmap(file(f)->real(), del);
        };
        // Memory-mapped reads would bypass xRead; the store does not map, and neither may this.
        methods_.xFetch = nullptr;
        methods_.xUnfetch = nullptr;
        // Version 2 brings the shared-memory methods WAL needs and version 3 brings xFetch and
        // xUnfetch. A real version of 3 becomes 2, so SQLite does not look for the two null
        // entries; a real version of 1 stays 1.
        methods_.iVersion = std::min(real->iVersion, 2);
        return &methods_;
    }

    fs::path dir_;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    // In the order the changes were made, so a later index is a later kill.
    std::vector<Files> states_;
};

// A missing file and one of zero length both count as having no bytes.
bool non_empty(const Files& files, const std::string& name) {
    auto it = files.find(name);
    return it != files.end() && !it->second.empty();
}

// Works in two passes: one real first open and write is recorded, then each recorded state is laid
// out in a folder of its own, opened, written, reopened and checked for files moved aside.
TEST(FirstOpenKill, EveryStateLeftByAKillOpensAndLosesNothing) {
    Log::set_echo(false);
    test::TempFolder first;
    std::vector<Files> states;
    {
        // Declared before the store, so the store is destroyed first and its files are closed
        // while the VFS is still registered.
        KillPoints kill_points(first.path());
        std::string error;
        auto store = SettingsStore::open(first / "settings.db", error);
        ASSERT_NE(store, nullptr) << error;
        store->set_int("first", 1);
        // Copied while the store is still open, so whatever a clean close does to the files is not
        // among the states.
        states = kill_points.states();
    }
    // Guards against a VFS that was never used: with no states the loop below would pass without
    // checking anything.
    ASSERT_GT(states.size(), 5u);
    int hot_journals = 0;
    for (size_t k = 0; k < states.size(); ++k) {
        const Files& state = states[k];
        SCOPED_TRACE("kill point " + std::to_string(k));
        test::TempFolder folder;
        for (const auto& [name, bytes] : state) test::write_file(folder / name, bytes);
        const bool main_has_bytes = non_empty(state, "settings.db");
        // Presence counts here, not size: an empty log or journal beside the main file is a
        // companion too.
        const bool kept_companion = state.count("settings.db-wal") || state.count("settings.db-journal");
        if (main_has_bytes && non_empty(state, "settings.db-journal")) ++hot_journals;

        Log::clear_capture();
        std::string error;
        auto store = SettingsStore::open(folder / "settings.db", error);
        ASSERT_NE(store, nullptr) << error;
        // Some states need nothing done and log nothing; one that needs a rollback or a move aside
        // may log one line, not several.
        EXPECT_LE(Log::captured().size(), 1u);
        const int32_t first_value = store->get_int("first", -1);
        // Both answers are right: 1 if the write had reached the disk by this kill, -1 (the
        // default) if it had not.
        EXPECT_TRUE(first_value == 1 || first_value == -1) << first_value;
        store->set_int("next", 2);
        // Closed before the reopen, so the second store reads what is on disk and not what the
        // first one held.
        store.reset();
        store = SettingsStore::open(folder / "settings.db", error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(store->get_int("next"), 2);
        EXPECT_EQ(store->get_int("first", -1), first_value) << "a reopen changed what the store holds";
        store.reset();

        std::vector<std::string> aside;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                aside.push_back(entry.path().filename().string());
        // Bytes in the main file came from the game's own open, so no file may be moved aside,
        // whatever lies beside it.
        if (main_has_bytes) {
            EXPECT_TRUE(aside.empty()) << "the game's own file was moved aside as " << aside.front();
            continue;
        }
        if (!kept_companion) {
            EXPECT_TRUE(aside.empty());
            continue;
        }
        // A log or journal beside an empty main file is kept whole under the moved-aside name.
        if (aside.empty()) {
            ADD_FAILURE() << "the log or journal beside the empty main file was dropped";
            continue;
        }
        // A name sorts before longer names that begin with it, so "X" comes before "X-journal" and
        // "X-wal". The smallest is therefore the main file's new name, to which the suffixes are
        // added below.
        const std::string moved = *std::min_element(aside.begin(), aside.end());
        for (const char* suffix : {"", "-wal", "-journal"}) {
            auto it = state.find(std::string("settings.db") + suffix);
            if (it == state.end()) continue;
            EXPECT_EQ(test::read_file(folder / (moved + suffix)), it->second) << moved << suffix;
        }
    }
    // Without this the test could pass while never having met a state where both the main file and
    // its journal hold bytes.
    EXPECT_GE(hot_journals, 1) << "no kill point left the hot journal of the switch to WAL";
    Log::set_echo(true);
}

// Opens through the default VFS, so while a KillPoints is alive the changes made by `sql` are
// recorded.
void raw_exec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << message;
    sqlite3_free(message);
    sqlite3_close(db);
}

struct HotJournalCase {
    const char* name;
    bool ours;
};

void PrintTo(const HotJournalCase& c, std::ostream* os) { *os << c.name; }

class HotJournal : public ::testing::TestWithParam<HotJournalCase> {};

// A file caught mid-transaction with a rollback journal: ours is rolled back by SQLite and opened
// with what it held before; a file that is not ours is moved aside exactly as it was found.
TEST_P(HotJournal, OursRollsBackOthersMoveAside) {
    Log::set_echo(false);
    test::TempFolder first;
    const fs::path file = first / "settings.db";
    if (GetParam().ours) {
        std::string error;
        auto store = SettingsStore::open(file, error);
        ASSERT_NE(store, nullptr) << error;
        store->set_int("GoldCollected", 100);
        store.reset();
        // Leaving WAL mode is stored in the file itself, so the UPDATE below, on a new connection,
        // writes a rollback journal instead of a log.
        raw_exec(file, "PRAGMA journal_mode = DELETE");
    } else {
        // A new SQLite file starts in rollback-journal mode, so no switch is needed here.
        raw_exec(file, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES ('rex', 100)");
    }
    std::vector<Files> states;
    {
        KillPoints kill_points(first.path());
        raw_exec(file, GetParam().ours ? "UPDATE settings SET value = 900 WHERE key = 'GoldCollected'"
                                       : "UPDATE scores SET points = 900");
        states = kill_points.states();
    }
    // The last moment before the journal goes: the main file already holds the change.
    auto hot = std::find_if(states.rbegin(), states.rend(), [](const Files& f) {
        // A commit fills the journal, then writes the main file, then removes the journal.
        // Searching from the end therefore lands on the record taken just before that removal.
        return non_empty(f, "settings.db-journal") && non_empty(f, "settings.db");
    });
    ASSERT_NE(hot, states.rend());
    test::TempFolder folder;
    for (const auto& [name, bytes] : *hot) test::write_file(folder / name, bytes);

    Log::clear_capture();
    std::string error;
    auto store = SettingsStore::open(folder / "settings.db", error);
    ASSERT_NE(store, nullptr) << error;
    ASSERT_EQ(Log::captured().size(), 1u);
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) aside.push_back(entry.path());
    if (GetParam().ours) {
        EXPECT_NE(Log::captured()[0].find("rolled it back"), std::string::npos) << Log::captured()[0];
        EXPECT_TRUE(aside.empty()) << "our store was moved aside as " << aside.front();
        // The main file already says 900; the 100 comes from the original page saved in the
        // journal.
        EXPECT_EQ(store->get_int("GoldCollected"), 100);
        return;
    }
    EXPECT_EQ(store->lookup("GoldCollected"), std::nullopt);
    std::sort(aside.begin(), aside.end());
    // The main file and its journal. Sorted, the main file comes first because its name is the
    // start of the journal's.
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_TRUE(test::read_file(aside[0]) == hot->at("settings.db")) << "main file bytes changed";
    EXPECT_TRUE(test::read_file(aside[1]) == hot->at("settings.db-journal")) << "journal bytes changed";
    Log::set_echo(true);
}

// The last argument names the cases, giving
// Files/HotJournal.OursRollsBackOthersMoveAside/OurStore; such names may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, HotJournal,
                         ::testing::Values(HotJournalCase{"OurStore", true}, HotJournalCase{"ForeignDb", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt
