// One game per data folder: the lock, what it keeps out, and what it never does.
#include "engine/store/data_dir_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>

#include "engine/store/settings_store.h"
#include "temp_folder.h"

// POSIX leaves the declaration of this to the program; posix_spawn below needs it to hand the
// child this process's environment.
extern char** environ;

namespace bt {
namespace {
namespace fs = std::filesystem;

// A null result means the folder was not taken; `refusal` then tells a folder that is already held
// from one that could not be set up.
std::unique_ptr<DataDirLock> take(const fs::path& dir, std::string& error, DataDirLock::Refusal& refusal) {
    return DataDirLock::take(dir, error, refusal);
}

// Maps each entry's file name to its bytes, so one comparison catches a changed byte, a missing
// file and an extra one alike.
std::map<std::string, std::string> contents(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = test::read_file(e.path());
    return files;
}

TEST(DataDirLock, ASecondTakeOfTheSameFolderIsRefusedWhateverPathNamesIt) {
    test::TempFolder root(test::TempFolder::unlocked);
    const fs::path dir = root / "data";
    std::string error;
    DataDirLock::Refusal refusal{};
    auto first = take(dir, error, refusal);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(refusal, DataDirLock::Refusal::none);
    EXPECT_TRUE(DataDirLock::held(dir));
    // This spelling still names the same folder, so it counts as held; the parent does not,
    // because holding a folder says nothing about the one above it.
    EXPECT_TRUE(DataDirLock::held(root.path() / "data" / "." / ""));
    EXPECT_FALSE(DataDirLock::held(root.path()));

    // The link appears only after the lock is taken, so a refusal through it cannot rest on
    // comparing path text. The message still quotes the spelling the caller passed.
    fs::create_directory_symlink(dir, root / "alias");
    for (const fs::path& spelling : {dir, root / "alias", root.path() / "." / "data"}) {
        SCOPED_TRACE(spelling.string());
        error.clear();
        EXPECT_EQ(take(spelling, error, refusal), nullptr);
        EXPECT_EQ(refusal, DataDirLock::Refusal::held_elsewhere);
        EXPECT_EQ(error, "Barktown is already running with this data folder (" + spelling.string() + ")");
    }
    first.reset();
    EXPECT_FALSE(DataDirLock::held(dir));
    auto again = take(root / "alias", error, refusal);
    EXPECT_TRUE(again) << "a released folder can be taken again: " << error;
}

TEST(DataDirLock, AFolderThatCannotBeMadeIsAFailureNotABusyFolder) {
    test::TempFolder root(test::TempFolder::unlocked);
    test::write_file(root / "plain", "x");
    std::string error;
    DataDirLock::Refusal refusal{};
    // `plain` is a regular file, so no folder can be made below it.
    EXPECT_EQ(take(root / "plain" / "data", error, refusal), nullptr);
    EXPECT_EQ(refusal, DataDirLock::Refusal::failed);
    EXPECT_NE(error.find((root / "plain" / "data").string()), std::string::npos) << error;
}

// A program the game starts (a browser for a link) may outlive it; the folder is free as soon as
// the game lets go all the same.
TEST(DataDirLock, AProgramStartedWhileHeldDoesNotKeepTheFolderLocked) {
    test::TempFolder root(test::TempFolder::unlocked);
    std::string error;
    DataDirLock::Refusal refusal{};
    auto lock = take(root.path(), error, refusal);
    ASSERT_TRUE(lock) << error;
    pid_t child = 0;
    char sleep_path[] = "/bin/sleep";
    char seconds[] = "60";
    char* argv[] = {sleep_path, seconds, nullptr};
    // With no file actions given, the child inherits each descriptor not marked close-on-exec. A
    // lock tied to such a descriptor would stay held for as long as the child sleeps.
    ASSERT_EQ(posix_spawn(&child, sleep_path, nullptr, nullptr, argv, environ), 0);
    // Let go while the child still runs; killing it first would close its descriptors and the take
    // below would prove nothing.
    lock.reset();
    auto again = take(root.path(), error, refusal);
    EXPECT_TRUE(again) << "the started program kept the lock: " << error;
    // EXPECT above does not return on failure, so the child is killed and reaped either way.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// Whatever looks damaged in a folder another game may be writing is left exactly as it is.
TEST(DataDirLock, WithoutTheLockNothingIsMovedAside) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
    } cases[] = {
        {"not a store", {{"settings.db", "some bytes that are not a store"}}},
        {"a log beside a missing main file", {{"settings.db-wal", std::string(64, 'w')}}},
        {"a log beside an empty main file", {{"settings.db", ""}, {"settings.db-journal", std::string(64, 'j')}}},
        {"a move aside left unfinished",
         {{"settings.db", "x"}, {"settings.db.moving-aside", "settings.db.corrupt-20270101T000000Z\n"}}},
        {"a draft of a record", {{"settings.db.moving-aside.new", "settings.db.corrupt-20270101T000000Z\n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder(test::TempFolder::unlocked);
        for (const auto& [name, bytes] : c.files) test::write_file(folder / name, bytes);
        std::string error;
        EXPECT_EQ(SettingsStore::open(folder / "settings.db", error), nullptr);
        EXPECT_NE(error.find("is not locked by this game, so nothing was moved aside"), std::string::npos) << error;
        // The same map is both input and expected result, so the refused open may not even add a
        // file, such as a settings.db where only a log stood.
        EXPECT_EQ(contents(folder.path()), c.files);
    }
}

}  // namespace
}  // namespace bt
