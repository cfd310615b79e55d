// What the store refuses before SQLite sees it, with a message that says what is wrong: a main
// file or companion that is no regular file (a named pipe would block the start for ever) and a
// path longer than SQLite can open.
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "engine/core/log.h"
#include "engine/store/data_dir_lock.h"
#include "engine/store/settings_store.h"
#include "engine/store/temp_folder.h"

namespace bt {
namespace {

namespace fs = std::filesystem;

struct OpenResult {
    bool finished = false;  // false: still blocked when the deadline passed
    bool opened = false;
    std::string error;
};

// Opens the store in a child process, so an open that blocks fails the test instead of hanging it.
OpenResult open_with_deadline(const fs::path& file) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Log::set_echo(false);
        std::string error;
        auto store = SettingsStore::open(file, error);
        const std::string report = (store ? "1" : "0") + error;
        ssize_t ignored = write(fds[1], report.data(), report.size());
        (void)ignored;
        _exit(0);
    }
    close(fds[1]);
    OpenResult result;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 10000) == 1) {
        std::string report;
        char buf[512];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
        result.finished = !report.empty();
        result.opened = report.rfind('1', 0) == 0;
        if (!report.empty()) result.error = report.substr(1);
    }
    if (!result.finished) kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(fds[0]);
    return result;
}

void make_fifo(const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0) << std::strerror(errno); }

void make_socket(const fs::path& p) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(p.string().size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, p.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);
    close(fd);
}

struct Special {
    const char* name;
    const char* file;  // which of the store's files it is
    std::function<void(const fs::path&)> make;
    const char* says;
};

void PrintTo(const Special& s, std::ostream* os) { *os << s.name; }

class SpecialFile : public ::testing::TestWithParam<Special> {};

TEST_P(SpecialFile, IsRefusedAtOnce) {
    test::TempFolder folder;
    const fs::path special = folder / GetParam().file;
    GetParam().make(special);
    const OpenResult r = open_with_deadline(folder / "settings.db");
    ASSERT_TRUE(r.finished) << "opening the store blocked";
    EXPECT_FALSE(r.opened);
    EXPECT_NE(r.error.find(special.string() + " is " + GetParam().says), std::string::npos) << r.error;
    EXPECT_TRUE(fs::exists(fs::symlink_status(special))) << "the file was moved or removed";
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(folder.path())) entries += e.path().filename() != kLockFileName;
    EXPECT_EQ(entries, 1u) << "the refused open left files behind";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecialFile,
    ::testing::Values(Special{"PipeAsMain", "settings.db", make_fifo, "a named pipe"},
                      Special{"PipeAsWal", "settings.db-wal", make_fifo, "a named pipe"},
                      Special{"PipeAsJournal", "settings.db-journal", make_fifo, "a named pipe"},
                      Special{"FolderAsMain", "settings.db",
                              [](const fs::path& p) { fs::create_directory(p); }, "a folder"},
                      Special{"SocketAsMain", "settings.db", make_socket, "a socket"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder inside `root` whose settings file has exactly `length` characters in its path.
fs::path folder_for_length(const fs::path& root, size_t length) {
    fs::path dir = root;
    const size_t file_part = std::string("/settings.db").size();
    while (dir.string().size() + file_part < length) {
        const size_t room = length - file_part - dir.string().size();
        // Each step adds "/" and a name of at most 200 characters; never leave a gap of 1.
        size_t n = std::min<size_t>(room - 1, 200);
        if (room - 1 - n == 1) --n;
        dir /= std::string(n, 'd');
    }
    EXPECT_EQ((dir / "settings.db").string().size(), length);
    fs::create_directories(dir);
    return dir;
}

TEST(StorePath, LongestPathWorksAndOneMoreIsRefusedClearly) {
    Log::set_echo(false);
    test::TempFolder root;
    const size_t longest = static_cast<size_t>(sqlite3_vfs_find(nullptr)->mxPathname) - std::strlen("-journal");

    const fs::path fits = folder_for_length(root.path() / "fits", longest) / "settings.db";
    std::string error;
    {
        auto store = SettingsStore::open(fits, error);
        ASSERT_NE(store, nullptr) << error;
        store->set_int("GoldCollected", 2500);
    }
    auto store = SettingsStore::open(fits, error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->get_int("GoldCollected"), 2500);
    store.reset();

    const fs::path too_long = folder_for_length(root.path() / "long", longest + 1) / "settings.db";
    error.clear();
    EXPECT_EQ(SettingsStore::open(too_long, error), nullptr);
    EXPECT_NE(error.find("too long for the settings store"), std::string::npos) << error;
    EXPECT_NE(error.find(std::to_string(longest + 1) + " characters"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(too_long.parent_path())) << "the refused open left files behind";
    Log::set_echo(true);
}

}  // namespace
}  // namespace bt
