// A write that returned is on disk: kill a writer mid-burst and every reported write is there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "engine/store/temp_folder.h"

namespace bt {
namespace {

constexpr int32_t kBurst = 50000;
constexpr size_t kReportsBeforeKill = 400;

std::string key_for(int32_t i) { return "burst." + std::to_string(i); }
int32_t value_for(int32_t i) { return i * 7919 - 3; }

[[noreturn]] void write_burst(const std::filesystem::path& file, int report_fd) {
    Log::set_echo(false);
    std::string error;
    auto store = SettingsStore::open(file, error);
    if (!store) _exit(2);
    for (int32_t i = 0; i < kBurst; ++i) {
        store->set_int(key_for(i), value_for(i));
        if (write(report_fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
    _exit(0);
}

// Collects the writer's reports: one int32 per write that returned.
struct ReportReader {
    int fd;
    std::vector<int32_t> reports;
    std::string pending;

    // Reads until `count` reports arrived, or with 0 until the writer is gone.
    void read_until(size_t count) {
        char buf[4096];
        while (count == 0 || reports.size() < count) {
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) return;
            pending.append(buf, static_cast<size_t>(n));
            const size_t whole = pending.size() / sizeof(int32_t);
            for (size_t k = 0; k < whole; ++k) {
                int32_t v;
                std::memcpy(&v, pending.data() + k * sizeof v, sizeof v);
                reports.push_back(v);
            }
            pending.erase(0, whole * sizeof(int32_t));
        }
    }
};

TEST(StoreCrash, NoReturnedWriteIsLostWhenTheWriterIsKilled) {
    Log::set_echo(false);
    test::TempFolder folder;
    const auto file = folder / "settings.db";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        write_burst(file, fds[1]);
    }
    close(fds[1]);

    ReportReader reader{fds[0], {}, {}};
    reader.read_until(kReportsBeforeKill);
    kill(child, SIGKILL);
    reader.read_until(0);  // whatever was reported before the kill landed
    close(fds[0]);
    const std::vector<int32_t>& reports = reader.reports;
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer was not killed mid-burst (status " << status << ", " << reports.size()
        << " reports)";
    ASSERT_GE(reports.size(), kReportsBeforeKill);
    for (size_t k = 0; k < reports.size(); ++k) ASSERT_EQ(reports[k], static_cast<int32_t>(k));

    std::string error;
    auto store = SettingsStore::open(file, error);
    ASSERT_NE(store, nullptr) << error;
    Log::clear_capture();
    const auto reported = static_cast<int32_t>(reports.size());
    for (int32_t i = 0; i < reported; ++i)
        ASSERT_EQ(store->lookup(key_for(i)), StoredValue(value_for(i))) << key_for(i) << " was lost";
    // The write in flight at the kill either landed whole or not at all; nothing came after it.
    auto in_flight = store->lookup(key_for(reported));
    if (in_flight) {
        EXPECT_EQ(*in_flight, StoredValue(value_for(reported)));
    }
    for (int32_t i = reported + 1; i < reported + 100; ++i)
        EXPECT_EQ(store->lookup(key_for(i)), std::nullopt) << key_for(i);
    EXPECT_TRUE(Log::captured().empty());
    Log::set_echo(true);
}

}  // namespace
}  // namespace bt
