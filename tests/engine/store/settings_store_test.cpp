/*
 * Checks a settings store from the outside: typed reads and writes on an in-memory database, then
 * persistence, refused writes and vanished files on a real one. Each fixture silences the log echo
 * and starts from an empty capture, because the number and text of logged lines are part of what
 * the tests expect. The file tests close the store and open it again, or query the database
 * directly through SQLite, to tell what reached the disk from what the store merely remembers.
 * Time enters through update(), so retry waits are stepped by hand.
 */
#include "engine/store/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <limits>

#include "engine/core/log.h"
#include "engine/store/temp_folder.h"

namespace bt {
namespace {

using namespace std::string_literals;

// Gives each test a fresh database that lives in memory and vanishes with the store, so keys
// written by one test cannot reach another.
class MemoryStore : public ::testing::Test {
protected:
    void SetUp() override {
        Log::set_echo(false);
        std::string error;
        store = SettingsStore::open(":memory:", error);
        ASSERT_NE(store, nullptr) << error;
        // Cleared after the open rather than before it, so a line logged while opening cannot
        // upset tests that count lines from zero.
        Log::clear_capture();
    }
    void TearDown() override { Log::set_echo(true); }

    std::unique_ptr<SettingsStore> store;
};

// A missing key is an ordinary answer, unlike a key holding the other type: the default comes back
// and nothing is logged.
TEST_F(MemoryStore, AbsentKeysGiveTheDefault) {
    EXPECT_EQ(store->get_int("never.set"), 0);
    EXPECT_EQ(store->get_int("never.set", 42), 42);
    EXPECT_EQ(store->get_int("never.set", -7), -7);
    EXPECT_EQ(store->get_string("never.set"), std::nullopt);
    EXPECT_EQ(store->lookup("never.set"), std::nullopt);
    EXPECT_TRUE(Log::captured().empty());
}

TEST_F(MemoryStore, ValuesComeBackWithTheirType) {
    const int32_t ints[] = {0, 1, -1, 1000000, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()};
    for (int32_t v : ints) {
        // The same key is overwritten on each pass, so a value left from the pass before would
        // show up as a mismatch. The default of 17 is not among the values tried, so it cannot
        // pass for a stored one.
        store->set_int("n", v);
        EXPECT_EQ(store->get_int("n", 17), v);
        EXPECT_EQ(store->lookup("n"), StoredValue(v));
    }
    // The `s` suffix on the second text keeps the bytes after the embedded NUL; a plain literal
    // would stop at "with" and the case would test nothing special.
    const std::string texts[] = {"", "plain", "with\0nul"s, "Fetch \xC3\xA9t\xC3\xA9 \xF0\x9F\x90\xB6",
                                 std::string(100000, 'x'), "42"};
    for (const std::string& s : texts) {
        store->set_string("s", s);
        EXPECT_EQ(store->get_string("s"), s);
        EXPECT_EQ(store->lookup("s"), StoredValue(s));
    }
    // A text that looks like a number stays a text.
    EXPECT_EQ(store->get_int("s", 5), 5);
    // Reading the text "42" as an integer above logs a type mismatch, which must not count against
    // the empty capture expected at the end.
    Log::clear_capture();

    // Empty keys and empty string views are ordinary values too.
    store->set_string("", std::string_view());
    // A default string_view has a null data pointer, and SQLite binds a null text pointer as NULL.
    // The entry must still come back as an empty text, not as absent.
    EXPECT_EQ(store->lookup(""), StoredValue(""s));
    EXPECT_TRUE(Log::captured().empty());
}

TEST_F(MemoryStore, WritingOneTypeOverTheOtherReplacesIt) {
    store->set_int("coat", 3);
    store->set_string("coat", "spotted");
    EXPECT_EQ(store->lookup("coat"), StoredValue("spotted"s));
    EXPECT_TRUE(Log::captured().empty());

    // Reading with the wrong type neither converts nor fails: the caller gets its default, and one
    // line naming the key is logged.
    EXPECT_EQ(store->get_int("coat", 9), 9);
    ASSERT_EQ(Log::captured().size(), 1u);
    EXPECT_NE(Log::captured()[0].find("'coat'"), std::string::npos) << Log::captured()[0];

    store->set_int("coat", -4);
    EXPECT_EQ(store->lookup("coat"), StoredValue(int32_t{-4}));
    EXPECT_EQ(store->get_string("coat"), std::nullopt);
    // The count runs on from the first mismatch: get_int on a text gave one line and get_string on
    // an integer the second. Replacing a value and lookup() add none.
    EXPECT_EQ(Log::captured().size(), 2u);
}

TEST_F(MemoryStore, KeysAreCaseSensitive) {
    store->set_int("Volume", 1);
    store->set_int("volume", 2);
    store->set_string("VOLUME ", "three");
    EXPECT_EQ(store->get_int("Volume"), 1);
    EXPECT_EQ(store->get_int("volume"), 2);
    // "VOLUME" was never written; only "VOLUME " with its trailing space was, so this also shows
    // that keys are not trimmed.
    EXPECT_EQ(store->get_int("VOLUME", -1), -1);
    EXPECT_EQ(store->get_string("VOLUME "), "three");
}

// Works on a real file in a temporary folder, so a store can be closed and opened again within one
// test.
class FileStore : public ::testing::Test {
protected:
    void SetUp() override {
        Log::set_echo(false);
        Log::clear_capture();
    }
    void TearDown() override { Log::set_echo(true); }

    // Uses EXPECT because gtest's ASSERT macros return without a value and so need a void
    // function. The result can therefore be null, and callers check it before use.
    std::unique_ptr<SettingsStore> open_store() {
        std::string error;
        auto store = SettingsStore::open(file, error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // Must stay above `file`, whose initializer uses it: members are built in declaration order.
    // `file` is not const, since some tests point it at a subfolder before calling open_store().
    test::TempFolder folder;
    std::filesystem::path file = folder / "settings.db";
};

// Runs `sql` on the file directly, bypassing the store; returns the first column of the first row.
std::string raw_query(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // Stays in place when the open, the prepare or the step fails, and also when the query gives
    // no row, so such a case shows up as a plain mismatch in the caller.
    std::string out = "<error>";
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // Finalizing a null statement does nothing, so a failed prepare needs no branch of its
        // own. The close below likewise runs after a failed open, which can still leave a handle
        // to free.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

TEST_F(FileStore, ValuesSurviveReopening) {
    {
        auto store = open_store();
        ASSERT_NE(store, nullptr);
        store->set_int("best.score", 1200);
        // The second write to this key must replace the first: five distinct-looking writes plus
        // this one leave four rows, for best.score, dog.name, Dog.Name and switch.
        store->set_int("best.score", 1350);
        store->set_string("dog.name", "Biscuit");
        store->set_int("Dog.Name", 8);
        store->set_string("switch", "text first");
        store->set_int("switch", 77);
    }
    auto store = open_store();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->lookup("best.score"), StoredValue(int32_t{1350}));
    EXPECT_EQ(store->lookup("dog.name"), StoredValue("Biscuit"s));
    EXPECT_EQ(store->lookup("Dog.Name"), StoredValue(int32_t{8}));
    EXPECT_EQ(store->lookup("switch"), StoredValue(int32_t{77}));
    EXPECT_EQ(store->lookup("missing"), std::nullopt);
    EXPECT_TRUE(Log::captured().empty());
    store.reset();

    // One row per key, each value in its own storage class, and the file stays in WAL mode.
    EXPECT_EQ(raw_query(file, "SELECT count(*) FROM settings"), "4");
    EXPECT_EQ(raw_query(file, "SELECT typeof(value) FROM settings WHERE key = 'dog.name'"), "text");
    EXPECT_EQ(raw_query(file, "SELECT typeof(value) FROM settings WHERE key = 'switch'"), "integer");
    EXPECT_EQ(raw_query(file, "PRAGMA journal_mode"), "wal");
}

// Caps the size of files this process may write, as a full disk would, while it lives.
class DiskFull {
public:
    // Only the soft limit drops, to 1 << 20 bytes (1 MiB), because an unprivileged process cannot
    // raise a lowered hard limit again. The signal is ignored before the cap is set: SIGXFSZ ends
    // the process by default, while ignoring it makes the oversized write fail with an error
    // instead.
    DiskFull() {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
        rlimit capped = saved_;
        capped.rlim_cur = 1 << 20;
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &capped), 0);
    }
    ~DiskFull() { lift(); }
    // Can be called early and again by the destructor; the flag makes the second call do nothing.
    // The limit goes back before the handler, so no write meets the cap with the default action
    // restored.
    void lift() {
        if (lifted_) return;
        lifted_ = true;
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit saved_{};
    void (*old_handler_)(int) = nullptr;
    bool lifted_ = false;
};

TEST_F(FileStore, WritesAFullDiskRefusesAreKeptRetriedAndLandWhole) {
    auto store = open_store();
    ASSERT_NE(store, nullptr);
    // Sets the store's clock, which is why the failure below is dated 10.0.
    store->update(10);
    store->set_int("keep", 1);
    store->set_string("text", "old");
    EXPECT_EQ(store->writes(), 2u);

    // 4 MiB, four times what DiskFull lets a file grow to, so the write cannot fit.
    const std::string huge(4 << 20, 'w');
    {
        DiskFull full;
        store->set_string("huge", huge);
        store->set_string("keep", huge);  // waits for the retry with the first
        ASSERT_EQ(Log::captured().size(), 2u);  // the health's line and the store's
        EXPECT_NE(Log::captured()[1].find("'huge'"), std::string::npos) << Log::captured()[1];
        EXPECT_TRUE(store->health().failing());
        EXPECT_EQ(store->health().failing_since(), 10.0);
        EXPECT_EQ(store->pending(), 2u);
        // The game plays on with what it wrote.
        EXPECT_EQ(store->lookup("huge"), StoredValue(huge));
        EXPECT_EQ(store->lookup("keep"), StoredValue(huge));
        EXPECT_EQ(store->writes(), 2u) << "kept writes are not counted as landed";

        store->update(10.5);  // too soon: nothing tried
        EXPECT_EQ(Log::captured().size(), 2u);
        // The first wait is one second: the failure came at 10, so 10.5 is too early and 11 is
        // due. This refusal starts the two-second wait, which puts the next try at 13.
        store->update(11);  // tried, refused again: both together, so neither lands alone
        EXPECT_EQ(Log::captured().size(), 3u);
        // Read through a separate connection, since the store itself would answer with the kept
        // value. The file still has the old row.
        EXPECT_EQ(raw_query(file, "SELECT value FROM settings WHERE key = 'keep'"), "1");
        EXPECT_EQ(raw_query(file, "SELECT count(*) FROM settings WHERE key = 'huge'"), "0");
        store->update(12.9);  // the second wait is two seconds
        EXPECT_EQ(Log::captured().size(), 3u);
        // Lifted inside the block so that the retry at 13 finds room; the destructor then has
        // nothing left to do.
        full.lift();
        store->update(13);
    }
    EXPECT_FALSE(store->health().failing());
    EXPECT_EQ(store->health().recovered_at(), 13.0);
    EXPECT_EQ(store->pending(), 0u);
    // The two writes from before the failure plus the two kept ones, counted only now that they
    // have landed.
    EXPECT_EQ(store->writes(), 4u);

    // A write after the recovery lands at once.
    store->set_int("after", 5);
    EXPECT_EQ(store->writes(), 5u);
    store.reset();
    store = open_store();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->lookup("huge"), StoredValue(huge));
    EXPECT_EQ(store->lookup("keep"), StoredValue(huge));
    EXPECT_EQ(store->lookup("text"), StoredValue("old"s));
    EXPECT_EQ(store->lookup("after"), StoredValue(int32_t{5}));
}

TEST_F(FileStore, ClosingWithWritesKeptTriesThemOnceMoreAndSaysWhatIsLost) {
    auto store = open_store();
    ASSERT_NE(store, nullptr);
    store->set_int("coins", 100);
    // Refuses writes without a real disk error until it is called with nullopt. As update() is
    // never called in this test, the kept writes can land only through the close.
    store->refuse_writes("refused");
    store->set_int("coins", 200);
    store->set_int("level", 3);
    EXPECT_EQ(store->lookup("coins"), StoredValue(int32_t{200}));
    store->refuse_writes(std::nullopt);
    store.reset();  // the disk takes it again before the retry was due: the close lands it
    store = open_store();
    EXPECT_EQ(store->lookup("coins"), StoredValue(int32_t{200}));
    EXPECT_EQ(store->lookup("level"), StoredValue(int32_t{3}));

    store->refuse_writes("refused");
    store->set_int("coins", 300);
    // Emptied so that the last captured line must come from the close and not from the refused
    // write before it.
    Log::clear_capture();
    store.reset();
    ASSERT_FALSE(Log::captured().empty());
    EXPECT_NE(Log::captured().back().find("'coins' still unsaved"), std::string::npos) << Log::captured().back();
    store = open_store();
    // 300 was refused both when set and at the close, so the file keeps 200, the last value that
    // landed.
    EXPECT_EQ(store->lookup("coins"), StoredValue(int32_t{200}));
}

TEST_F(FileStore, AVanishedDataFolderIsMadeAgainWithTheWholeStore) {
    const auto data = folder / "data";
    std::filesystem::create_directories(data);
    file = data / "settings.db";
    auto store = open_store();
    ASSERT_NE(store, nullptr);
    store->set_int("unlockLevel_mode2", 4);
    store->set_string("name", "Biscuit");

    // The store is still open here. On POSIX a deleted file stays readable through an open
    // descriptor, so the values can outlive their path.
    std::filesystem::remove_all(data);
    store->set_int("totalCoins_Earned", 1500);
    EXPECT_FALSE(store->health().failing());
    EXPECT_EQ(store->pending(), 0u);
    EXPECT_TRUE(std::filesystem::exists(file));

    // Gone again, and this time the folder cannot be made: a plain file holds its name.
    std::filesystem::remove_all(data);
    test::write_file(data, "in the way");
    // Dates the coming failure at 20, so the one-second first wait makes the retry due at 21.
    store->update(20);
    store->set_int("totalCoins_Earned", 2000);
    EXPECT_TRUE(store->health().failing());
    EXPECT_NE(store->health().last_error().find("is gone"), std::string::npos) << store->health().last_error();
    EXPECT_EQ(store->get_int("totalCoins_Earned"), 2000);
    EXPECT_EQ(store->get_int("unlockLevel_mode2"), 4) << "what the old file held is still read";

    std::filesystem::remove(data);
    store->update(21);
    EXPECT_FALSE(store->health().failing());
    store.reset();
    store = open_store();
    ASSERT_NE(store, nullptr);
    // These two were written before either removal and never set again, so finding them shows that
    // the whole store was rebuilt, not just the write that noticed the loss.
    EXPECT_EQ(store->get_int("unlockLevel_mode2"), 4);
    EXPECT_EQ(store->get_string("name"), "Biscuit");
    EXPECT_EQ(store->get_int("totalCoins_Earned"), 2000);
    EXPECT_EQ(raw_query(file, "PRAGMA journal_mode"), "wal");
}

// However the file went (alone, replaced by another, or with its folder), the next write notices
// and writes everything back to a new file, which then takes later writes for good.
TEST_F(FileStore, AFileDeletedUnderTheStoreIsWrittenBackWholeAtTheNextWrite) {
    // `remove` takes the file away while the store is open, and `says` is a fragment of the single
    // line the next write must log.
    struct Case {
        const char* name;
        void (*remove)(const std::filesystem::path& file);
        const char* says;
    } cases[] = {
        {"the file alone, its log and index left",
         [](const std::filesystem::path& f) { std::filesystem::remove(f); }, " was gone; wrote everything"},
        {"the file and every companion",
         [](const std::filesystem::path& f) {
             // The empty suffix stands for the main file itself. Removing a name that does not
             // exist is no error, so a missing companion is fine.
             for (const char* c : {"", "-wal", "-shm"}) std::filesystem::remove(f.string() + c);
         },
         " was gone; wrote everything"},
        {"another file put in its place",
         [](const std::filesystem::path& f) {
             // After the rename a file exists at the path again, only not the one the store
             // opened, so checking that the path exists would not reveal the loss.
             test::write_file(f.string() + ".other", "");
             std::filesystem::rename(f.string() + ".other", f);
         },
         " was gone; wrote everything"},
        {"the whole folder",
         [](const std::filesystem::path& f) { std::filesystem::remove_all(f.parent_path()); },
         "the data folder "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder named after it, so files left by one cannot affect the
        // next.
        const auto data = folder / c.name;
        std::filesystem::create_directories(data);
        file = data / "settings.db";
        {
            auto store = open_store();
            ASSERT_NE(store, nullptr);
            store->set_int("unlockLevel_mode2", 4);
            store->set_string("name", "Biscuit");
            c.remove(file);
            // Drops earlier lines, so the one counted below belongs to the write that finds the
            // file gone.
            Log::clear_capture();
            store->set_int("totalCoins_Earned", 1500);
            EXPECT_FALSE(store->health().failing()) << store->health().last_error();
            EXPECT_EQ(store->pending(), 0u);
            ASSERT_EQ(Log::captured().size(), 1u);
            EXPECT_NE(Log::captured()[0].find(c.says), std::string::npos) << Log::captured()[0];
            store->set_int("totalCoins_Earned", 2000);  // into the new file, not noticed again
            store->set_string("name", "Rex");
            EXPECT_EQ(Log::captured().size(), 1u);
        }
        // The block above has closed the store, so these queries see only what is in the new file.
        // The first key was written before the removal and not since.
        EXPECT_EQ(raw_query(file, "SELECT value FROM settings WHERE key = 'unlockLevel_mode2'"), "4");
        EXPECT_EQ(raw_query(file, "SELECT value FROM settings WHERE key = 'totalCoins_Earned'"), "2000");
        EXPECT_EQ(raw_query(file, "SELECT value FROM settings WHERE key = 'name'"), "Rex");
        EXPECT_EQ(raw_query(file, "PRAGMA journal_mode"), "wal");
    }
}

// The parent in the path is a regular file, so the open has to fail. It must name the full path in
// its error, log nothing and leave the blocking file's bytes as they were.
TEST_F(FileStore, AnUnreachableFileFailsWithoutTouchingAnything) {
    const auto blocker = folder / "not-a-folder";
    test::write_file(blocker, "plain file");
    std::string error;
    auto store = SettingsStore::open(blocker / "settings.db", error);
    EXPECT_EQ(store, nullptr);
    EXPECT_NE(error.find((blocker / "settings.db").string()), std::string::npos) << error;
    EXPECT_EQ(test::read_file(blocker), "plain file");
    EXPECT_TRUE(Log::captured().empty());
}

}  // namespace
}  // namespace bt
