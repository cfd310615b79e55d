// The page opener the game starts inherits none of the game's files: the log, the analytics
// events and the settings store with its log and index are all close-on-exec.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "app/desktop_page_opener.h"
#include "engine/device/device.h"
#include "engine/store/settings_store.h"
#include "sdk/analytics/analytics_service.h"

namespace fs = std::filesystem;
using namespace bt;

namespace {

// Every descriptor of this process that leads into `dir`, with its close-on-exec flag.
std::vector<std::pair<std::string, bool>> descriptors_into(const fs::path& dir) {
    std::vector<std::pair<std::string, bool>> found;
    // The listing opens a descriptor of its own and shows it too, but that one leads into /proc
    // and falls to the prefix test below.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const fs::path target = fs::read_symlink(entry.path(), ec);
        // rfind with position 0 matches only at the start, so this keeps targets under dir. A link
        // that can no longer be read is skipped.
        if (ec || target.string().rfind(dir.string(), 0) != 0) continue;
        const int fd = std::stoi(entry.path().filename().string());
        const int flags = fcntl(fd, F_GETFD);
        // A failed fcntl gives -1, which has all bits set, so the sign is tested first; the
        // failure then counts as not close-on-exec.
        found.emplace_back(target.string(), flags >= 0 && (flags & FD_CLOEXEC));
    }
    return found;
}

TEST(InheritedFiles, ThePageOpenerGetsNoneOfTheGamesFiles) {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char templ[] = "/tmp/bt_inherit_XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    const fs::path dir = templ;
    // The game's files get a subfolder, so the opener script and its listing, which lie beside it,
    // do not match a search for this path.
    const fs::path data = dir / "data";
    fs::create_directories(data);

    std::string error;
    ASSERT_TRUE(Log::open_file(data / "barktown.log", error)) << error;
    Log::set_echo(false);
    log("a line for the file");
    auto store = SettingsStore::open(data / "settings.db", error);
    ASSERT_NE(store, nullptr) << error;
    store->set_int("GoldCollected", 2500);  // opens the store's log and its index
    AnalyticsService analytics(data);
    analytics.log_event("game_start");
    ASSERT_TRUE(analytics.writing());

    const auto open_here = descriptors_into(data);
    std::set<std::string> names;
    for (const auto& [target, cloexec] : open_here) {
        names.insert(fs::path(target).filename().string());
        EXPECT_TRUE(cloexec) << target << " would be inherited by programs the game starts";
    }
    for (const char* name : {"barktown.log", "settings.db", "settings.db-wal", "settings.db-shm", "events.jsonl"})
        EXPECT_TRUE(names.count(name)) << name << " is not open; the check above proves nothing for it";

    // The opener lists the descriptors it was started with.
    const fs::path listing = dir / "fds";
    const fs::path opener = dir / "opener";
    // $$ is the shell's own process id, so ls shows what the shell inherited and not just its own
    // descriptors.
    std::ofstream(opener) << "#!/bin/sh\nls -l /proc/$$/fd > '" << listing.string() << "' 2>&1\n";
    fs::permissions(opener, fs::perms::owner_all);
    Device device(false);
    auto desktop = std::make_shared<DesktopPageOpener>(opener.string());
    device.set_page_opener(DesktopPageOpener::for_device(desktop));
    // The log, the store and the analytics file are still open here; closed earlier, they could
    // not be inherited and the test would show nothing.
    ASSERT_TRUE(device.open_url("https://example.com/privacy"));
    desktop->wait();
    std::stringstream seen;
    seen << std::ifstream(listing).rdbuf();
    // Standard input appears in a real listing. Without this check an empty file would pass the
    // next one.
    EXPECT_NE(seen.str().find("0 ->"), std::string::npos) << "no listing: " << seen.str();
    EXPECT_EQ(seen.str().find(data.string()), std::string::npos) << seen.str();

    store.reset();
    // The log is shared by the whole process, so later tests would go on writing into the removed
    // folder.
    Log::close_file();
    Log::set_echo(true);
    fs::remove_all(dir);
}

}  // namespace
