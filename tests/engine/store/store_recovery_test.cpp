// A settings file that cannot be read is moved aside with its bytes intact and a fresh store
// starts in its place.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <functional>
#include <set>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "engine/store/temp_folder.h"

namespace bt {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Runs `sql` on the file directly; with `keep_wal` the connection leaves its WAL unmerged.
void raw_exec(const fs::path& file, const char* sql, bool keep_wal = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Closing the last connection normally merges the WAL into the database and deletes it; with
    // this switch the -wal file stays on disk for the test to compare.
    if (keep_wal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << message;
    sqlite3_free(message);
    sqlite3_close(db);
}

// Writes key0 to key(keys - 1) with 40 characters each. 1000 keys hold 40000 bytes of values
// alone, so the size checks in the cases below (20000 and 20480) are met.
void make_store(const fs::path& file, int keys) {
    std::string error;
    auto store = SettingsStore::open(file, error);
    ASSERT_NE(store, nullptr) << error;
    for (int i = 0; i < keys; ++i) store->set_string("key" + std::to_string(i), std::string(40, 'v'));
}

// A fixed seed makes the bytes repeatable from run to run; the unsigned product wraps and the top
// byte of each state is kept. The first byte comes out as 0xD3, so the result cannot pass for a
// SQLite file, which begins with the letter S.
std::string garbage(size_t n) {
    std::string bytes(n, '\0');
    uint32_t x = 12345;
    for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    return bytes;
}

// Keeps the -wal, -shm and -journal neighbours of a moved file from being taken for the moved file
// itself.
bool is_companion(const std::string& name) {
    for (std::string suffix : {"-wal", "-shm", "-journal"})
        if (name.size() > suffix.size() && name.ends_with(suffix)) return true;
    return false;
}

struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    // Set when the test itself should add a garbage -wal after make has run. ForeignDbWithWal
    // leaves it false because its make already leaves a real one.
    bool with_wal = false;
};

void PrintTo(const BadFile& bad, std::ostream* os) { *os << bad.name; }

// Each test puts a bad file at `file` and hands its bytes to open_and_check_moved. `known`
// collects moved-aside paths across calls, so a second call in the same folder still finds the one
// new file.
class Recovery : public ::testing::TestWithParam<BadFile> {
protected:
    void SetUp() override { Log::set_echo(false); }
    void TearDown() override { Log::set_echo(true); }

    // Opens the store over the bad file, checks everything about the move aside and returns
    // the new name of the bad file.
    fs::path open_and_check_moved(const std::string& original, const std::string& original_wal) {
        Log::clear_capture();
        std::string error;
        auto store = SettingsStore::open(file, error);
        EXPECT_NE(store, nullptr) << error;
        // ASSERT_ macros do not compile in a function that returns a value, so a null store is
        // handled with a plain return.
        if (!store) return {};

        EXPECT_EQ(Log::captured().size(), 1u);
        const std::string line = Log::captured().empty() ? "" : Log::captured()[0];
        fs::path moved;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("settings.db.corrupt-", 0) != 0 || is_companion(name)) continue;
            // insert reports true just for a path not seen before, so decoys and files moved by an
            // earlier call are passed over.
            if (known.insert(entry.path()).second) moved = entry.path();
        }
        EXPECT_FALSE(moved.empty()) << "no new moved-aside file; log: " << line;
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(moved.string()), std::string::npos) << line;
        // Comparing inside EXPECT_TRUE keeps kilobytes of binary out of the failure message.
        EXPECT_TRUE(test::read_file(moved) == original) << "bytes changed at " << moved;
        if (!original_wal.empty()) {
            EXPECT_TRUE(test::read_file(moved.string() + "-wal") == original_wal)
                << "companion bytes changed at " << moved << "-wal";
        }

        // The fresh store starts empty and works.
        EXPECT_EQ(store->lookup("key1"), std::nullopt);
        store->set_int("fresh", 1);
        EXPECT_EQ(store->get_int("fresh"), 1);
        EXPECT_EQ(Log::captured().size(), 1u);
        // The store is let go before the second open, so the value must come back from the file.
        // The log count staying at 1 shows that a good file is not moved aside again.
        store.reset();
        store = SettingsStore::open(file, error);
        EXPECT_NE(store, nullptr) << error;
        if (store) {
            EXPECT_EQ(store->get_int("fresh"), 1);
        }
        EXPECT_EQ(Log::captured().size(), 1u);
        return moved;
    }

    // Must stay above `file`, whose initialiser uses it; members are built in declaration order.
    test::TempFolder folder;
    fs::path file = folder / "settings.db";
    std::set<fs::path> known;
};

TEST_P(Recovery, MovedAsideForAFreshStore) {
    GetParam().make(file);
    const std::string original = test::read_file(file);
    if (GetParam().with_wal) test::write_file(file.string() + "-wal", garbage(3000));
    // Reads as empty when there is no -wal, and the companion check is then skipped. Both bad
    // files are read before the store opens, since opening moves them.
    const std::string wal = test::read_file(file.string() + "-wal");
    ASSERT_FALSE(original.empty());
    open_and_check_moved(original, wal);
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, Recovery,
    ::testing::Values(
        BadFile{"Garbage", [](const fs::path& f) { test::write_file(f, garbage(8192)); }},
        BadFile{"GarbageWithWal", [](const fs::path& f) { test::write_file(f, garbage(8192)); }, true},
        BadFile{"ShortText", [](const fs::path& f) { test::write_file(f, "volume=3\n"); }},
        BadFile{"TruncatedStore",
                [](const fs::path& f) {
                    make_store(f, 1000);
                    ASSERT_GT(fs::file_size(f), 20000u);
                    // 20000 is 4 * 4096 + 3616, so with 4096-byte pages the cut falls inside the
                    // fifth page while the header survives.
                    fs::resize_file(f, 20000);
                }},
        BadFile{"ForeignDb",
                [](const fs::path& f) { raw_exec(f, "CREATE TABLE scores(name TEXT, points INT)"); }},
        BadFile{"ForeignDbWithWal",
                [](const fs::path& f) {
                    raw_exec(f,
                             "PRAGMA journal_mode = WAL; CREATE TABLE scores(name TEXT);"
                             "INSERT INTO scores VALUES ('rex')",
                             true);
                    ASSERT_TRUE(fs::exists(f.string() + "-wal"));
                }},
        BadFile{"DamagedPage",
                [](const fs::path& f) {
                    make_store(f, 1000);
                    std::string bytes = test::read_file(f);
                    ASSERT_GT(bytes.size(), 5 * 4096u);
                    // Overwrites bytes 12288 to 16383 and keeps the length, so the header at the
                    // front still looks valid.
                    bytes.replace(3 * 4096, 4096, garbage(4096));
                    test::write_file(f, bytes);
                }},
        BadFile{"WrongTableLayout",
                [](const fs::path& f) {
                    make_store(f, 3);
                    // Still a sound database with a table of the right name; just its columns
                    // differ.
                    raw_exec(f, "DROP TABLE settings; CREATE TABLE settings(key TEXT PRIMARY KEY)");
                }},
        BadFile{"NewerLayout",
                [](const fs::path& f) {
                    make_store(f, 3);
                    raw_exec(f, "PRAGMA user_version = 2");
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// A suite of its own for TEST_F, where no parameter exists: GetParam() must not be called here.
class RecoveryNames : public Recovery {};

// UTC in the form the moved names carry; time 0 gives 19700101T000000Z.
std::string stamp(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

TEST_F(RecoveryNames, MovingAsideNeverReplacesAnExistingFile) {
    // Files already sitting at the names the next few seconds would pick.
    std::vector<fs::path> decoys;
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now - 1; t <= now + 5; ++t) {
        decoys.push_back(folder / ("settings.db.corrupt-" + stamp(t)));
        test::write_file(decoys.back(), "decoy " + stamp(t));
        known.insert(decoys.back());
    }

    test::write_file(file, "first bad file");
    const fs::path first = open_and_check_moved("first bad file", "");
    // The second move may fall in the same second as the first, so it has to avoid the first moved
    // file as well as the decoys.
    test::write_file(file, "second bad file");
    const fs::path second = open_and_check_moved("second bad file", "");

    EXPECT_NE(first, second);
    EXPECT_EQ(test::read_file(first), "first bad file");
    // The index runs from 0 at now - 1 to 6 at now + 5, the order in which the decoys were
    // written.
    for (std::time_t t = now - 1; t <= now + 5; ++t)
        EXPECT_EQ(test::read_file(decoys[static_cast<size_t>(t - now + 1)]), "decoy " + stamp(t));
}

}  // namespace
}  // namespace bt
