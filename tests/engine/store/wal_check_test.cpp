// A damaged "-wal" is kept and said before SQLite cuts it short; a write cut short is not damage.
#include "engine/store/wal_check.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "temp_folder.h"

namespace bt {
namespace {
namespace fs = std::filesystem;

// A frame is a 24-byte header plus one page, 4120 bytes, so frame k, counted from 0, starts at 32
// + k * 4120.
constexpr std::size_t kPage = 4096, kFrame = 24 + kPage, kHeader = 32;

// A store whose log holds the schema and then 300 one-write transactions ("coins" = 1..300),
// left behind as a kill would leave it: nothing checkpointed into the main file.
void write_unfinished_log(const fs::path& file) {
    std::string error;
    {
        // Opening and closing the store once creates the settings table that the raw connection
        // below inserts into.
        auto store = SettingsStore::open(file, error);
        ASSERT_NE(store, nullptr) << error;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    // Closing the last connection normally checkpoints the log and deletes it; this setting stops
    // the checkpoint, and the file control below keeps the file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int persist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    // Each statement commits by itself and overwrites the same key, so the value read later tells
    // which transaction was the last one SQLite accepted.
    for (int i = 1; i <= 300; ++i) {
        const std::string sql = "INSERT INTO settings(key, value) VALUES ('coins', " + std::to_string(i) +
                                ") ON CONFLICT(key) DO UPDATE SET value = excluded.value";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
}

void flip(const fs::path& p, std::size_t at) {
    std::string bytes = test::read_file(p);
    ASSERT_LT(at, bytes.size());
    // XOR with a single set bit is sure to change the byte, and the file keeps its length.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    test::write_file(p, bytes);
}

std::size_t copies_aside(const fs::path& dir) {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) ++n;
    return n;
}

struct Damage {
    const char* name;
    std::ptrdiff_t at;    // byte to flip; from the end when negative; none when 0
    bool said;
};

class WalCheck : public ::testing::TestWithParam<Damage> {};

TEST_P(WalCheck, ABreakBeforeSavedWritesIsKeptAndSaidOnce) {
    const Damage& d = GetParam();
    Log::set_echo(false);
    test::TempFolder folder;
    const fs::path file = folder / "settings.db";
    write_unfinished_log(file);
    const fs::path wal = file.string() + "-wal";
    const std::string whole = test::read_file(wal);
    ASSERT_GT(whole.size(), kHeader + 200 * kFrame);
    if (d.at != 0) flip(wal, d.at > 0 ? static_cast<std::size_t>(d.at) : whole.size() - static_cast<std::size_t>(-d.at));
    // Read before the store opens, since SQLite may change the log after that; the kept copy is
    // compared with these bytes.
    const std::string found = test::read_file(wal);

    EXPECT_EQ(find_wal_break(wal).has_value(), d.said);
    Log::clear_capture();
    std::string error;
    auto store = SettingsStore::open(file, error);
    ASSERT_NE(store, nullptr) << error;
    std::size_t lines = 0;
    for (const std::string& line : Log::captured())
        if (line.find("is damaged from frame") != std::string::npos) ++lines;
    EXPECT_EQ(lines, d.said ? 1u : 0u);
    EXPECT_EQ(copies_aside(folder.path()), d.said ? 2u : 0u) << "the main file and its log";
    if (d.said) {
        for (const auto& e : fs::directory_iterator(folder.path())) {
            // The live log also ends in "-wal", so it is left out and only the copy is compared.
            if (e.path().filename().string().ends_with("-wal") && e.path() != wal) {
                EXPECT_EQ(test::read_file(e.path()), found) << "the copy is the log as it was found";
            }
        }
    }
    // SQLite's own reading of the log is left as it is: the damaged middle loses the tail.
    const int coins = store->get_int("coins");
    if (d.at == 0) {
        EXPECT_EQ(coins, 300);
    } else {
        // This holds for the unreported damage too: the last frame fails its checksum, so the
        // final commit is dropped.
        EXPECT_LT(coins, 300);
    }
    Log::set_echo(true);
}

// The page byte sits at 32 + 150 * 4120 + 24 + 1000 = 619056, inside frame 150, and the frame
// header byte at 32 + 100 * 4120 + 2 = 412034; both have later commits behind them. The flip at
// -10 lands in the last page with nothing after it to lose, so no break is expected.
INSTANTIATE_TEST_SUITE_P(
    Logs, WalCheck,
    ::testing::Values(Damage{"whole", 0, false},
                      Damage{"a page byte mid-log", static_cast<std::ptrdiff_t>(kHeader + 150 * kFrame + 24 + 1000), true},
                      Damage{"a frame header byte mid-log", static_cast<std::ptrdiff_t>(kHeader + 100 * kFrame + 2), true},
                      Damage{"the log header's salt", 17, true},
                      Damage{"the last frame's page, as a write cut short leaves it", -10, false}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in these names. The cast keeps isalnum
        // from receiving a negative value, which is undefined.
        std::string n = info.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(WalCheckFiles, MissingShortOrHeaderOnlyLogsAreNoBreak) {
    test::TempFolder folder;
    EXPECT_FALSE(find_wal_break(folder / "none-wal"));
    test::write_file(folder / "short-wal", std::string(20, 'x'));
    EXPECT_FALSE(find_wal_break(folder / "short-wal"));
    test::write_file(folder / "header-only-wal", std::string(32, 'x'));
    EXPECT_FALSE(find_wal_break(folder / "header-only-wal")) << "no frame to lose";
    // Now 32 + 2 * 4120 = 8272 bytes leave room for two whole frames behind the header, so the
    // same filler counts as a break.
    test::write_file(folder / "garbage-wal", std::string(32 + 2 * kFrame, 'x'));
    EXPECT_TRUE(find_wal_break(folder / "garbage-wal")) << "frames no header vouches for";
}

}  // namespace
}  // namespace bt
