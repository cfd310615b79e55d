// Files a stopped start can leave behind: a move aside cut short at any step, and a log or
// journal beside a main file that is missing or empty. Each state is built by hand; opening the
// store over it keeps every byte the player had, logs one line and starts a working store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "engine/store/temp_folder.h"

namespace bt {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTarget = "settings.db.corrupt-20240101T000000Z";

struct OldStore {
    std::string main, wal;
};

// A store of this game whose last writes still sit in its log, as a kill leaves it.
const OldStore& old_store() {
    static const OldStore made = [] {
        test::TempFolder folder;
        const fs::path file = folder / "settings.db";
        {
            std::string error;
            auto store = SettingsStore::open(file, error);
            EXPECT_NE(store, nullptr) << error;
        }
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        EXPECT_EQ(sqlite3_exec(db, "INSERT INTO settings VALUES ('GoldCollected', 2500), ('SelectedDog', 3)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        OldStore s{test::read_file(file), test::read_file(file.string() + "-wal")};
        EXPECT_FALSE(s.wal.empty());
        return s;
    }();
    return made;
}

// Where each of the player's files is before the start, and what it holds.
using Layout = std::map<std::string, std::string>;

struct LeftBehind {
    const char* name;
    std::function<Layout()> layout;
    const char* all_under = nullptr;  // the one name all the player's files must end up under
    bool link_main_to_target = false;  // the main file is at both names, as a fallback rename leaves it
};

std::string suffix_of(const std::string& name) {
    for (const char* s : {"-wal", "-journal", "-shm"})
        if (name.ends_with(s)) return s;
    return "";
}

void PrintTo(const LeftBehind& c, std::ostream* os) { *os << c.name; }

Layout with_record(Layout files) {
    files["settings.db.moving-aside"] = std::string(kTarget) + "\n";
    return files;
}

const std::string kGarbage(6000, '\x5a');

class Left : public ::testing::TestWithParam<LeftBehind> {
protected:
    void SetUp() override {
        Log::set_echo(false);
        Log::clear_capture();
    }
    void TearDown() override { Log::set_echo(true); }
    test::TempFolder folder;
};

TEST_P(Left, KeepsEveryByte) {
    const Layout before = GetParam().layout();
    for (const auto& [name, bytes] : before) test::write_file(folder / name, bytes);
    if (GetParam().link_main_to_target) fs::create_hard_link(folder / kTarget, folder / "settings.db");

    std::string error;
    auto store = SettingsStore::open(folder / "settings.db", error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(Log::captured().size(), 1u);
    EXPECT_EQ(store->lookup("GoldCollected"), std::nullopt) << "the fresh store holds nothing old";
    store->set_int("fresh", 7);
    store.reset();
    store = SettingsStore::open(folder / "settings.db", error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->get_int("fresh"), 7);
    EXPECT_EQ(Log::captured().size(), 1u) << "the second start found nothing to tidy";
    store.reset();

    EXPECT_FALSE(fs::exists(folder / "settings.db.moving-aside"));
    EXPECT_FALSE(fs::exists(folder / "settings.db.moving-aside.new"));
    // Every file of the player's is somewhere under a moved-aside name with its bytes intact.
    for (const auto& [name, bytes] : before) {
        if (name.find("moving-aside") != std::string::npos) continue;
        bool found = false;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string n = entry.path().filename().string();
            if (n.rfind("settings.db.corrupt-", 0) != 0 || suffix_of(n) != suffix_of(name)) continue;
            if (GetParam().all_under && n != std::string(GetParam().all_under) + suffix_of(name)) continue;
            found = found || test::read_file(entry.path()) == bytes;
        }
        EXPECT_TRUE(found) << name << " was lost";
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, Left,
    ::testing::Values(
        // A log with saved writes beside a main file that is empty or gone.
        LeftBehind{"EmptyMainWithWal", [] { return Layout{{"settings.db", ""}, {"settings.db-wal", old_store().wal}}; }},
        LeftBehind{"MissingMainWithWal", [] { return Layout{{"settings.db-wal", old_store().wal}}; }},
        LeftBehind{"EmptyMainWithJournal",
                   [] { return Layout{{"settings.db", ""}, {"settings.db-journal", kGarbage}}; }},
        // A move aside of a damaged store and its log, stopped after each of its steps.
        LeftBehind{"DraftOfTheRecordOnly",
                   [] {
                       return Layout{{"settings.db", kGarbage},
                                     {"settings.db-wal", old_store().wal},
                                     {"settings.db.moving-aside.new", "settings.db.cor"}};
                   }},
        LeftBehind{"RecordWrittenNothingMoved",
                   [] { return with_record({{"settings.db", kGarbage}, {"settings.db-wal", old_store().wal}}); },
                   kTarget},
        LeftBehind{"LogMovedMainNot",
                   [] {
                       return with_record(
                           {{"settings.db", kGarbage}, {std::string(kTarget) + "-wal", old_store().wal}});
                   },
                   kTarget},
        LeftBehind{"EverythingMovedRecordLeft",
                   [] {
                       return with_record(
                           {{kTarget, kGarbage}, {std::string(kTarget) + "-wal", old_store().wal}});
                   },
                   kTarget},
        LeftBehind{"LinkLeftByTheFallbackRename",
                   [] { return with_record({{kTarget, kGarbage}, {std::string(kTarget) + "-wal", old_store().wal}}); },
                   kTarget, true},
        // The order of an older build: main file first, so a kill orphaned its log.
        LeftBehind{"MainMovedLogOrphaned",
                   [] { return Layout{{kTarget, kGarbage}, {"settings.db-wal", old_store().wal}}; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt
