// Work shared between threads, and the same work done by the caller where threads cannot start.
#include "engine/core/worker_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace bt;

namespace {

// 200 jobs taken from a shared counter; records who ran each.
struct Jobs {
    static constexpr std::size_t kCount = 200;
    std::atomic<std::size_t> next{0};
    std::vector<int> runs = std::vector<int>(kCount, 0);
    std::mutex mutex;
    std::set<std::thread::id> runners;

    void work() {
        // The atomic increment hands each index to one thread only. A thread stops when its index
        // reaches 200, so the counter itself ends above that.
        for (std::size_t i = next++; i < kCount; i = next++) {
            // Guards both the run counts and the set of thread ids, which are plain containers.
            std::lock_guard lock(mutex);
            ++runs[i];
            runners.insert(std::this_thread::get_id());
        }
    }
};

struct ThreadsSwitch : ::testing::Test {
    // The switch is static and would carry over into later tests; this puts it back even when an
    // assertion ends the test early.
    void TearDown() override { WorkerThreads::set_available_for_tests(true); }
};

}  // namespace

TEST_F(ThreadsSwitch, EveryJobRunsOnceWithOrWithoutThreads) {
    for (bool threads : {true, false}) {
        SCOPED_TRACE(threads ? "threads" : "no threads");
        WorkerThreads::set_available_for_tests(threads);
        Jobs jobs;
        std::size_t started = 0;
        {
            // Leaving this block destroys the pool, which waits for the work to finish. The
            // results below can therefore be read without the lock, and the started count has to
            // be copied out first.
            WorkerThreads pool(4, [&] { jobs.work(); });
            started = pool.started();
        }
        for (std::size_t i = 0; i < Jobs::kCount; ++i) ASSERT_EQ(jobs.runs[i], 1) << "job " << i;
        if (threads) {
            EXPECT_EQ(started, 4u);
            EXPECT_EQ(jobs.runners.count(std::this_thread::get_id()), 0u) << "the caller only waits";
        } else {
            EXPECT_EQ(started, 0u);
            // Without threads the caller does the work itself, so its id is the only one recorded.
            EXPECT_EQ(jobs.runners, std::set<std::thread::id>{std::this_thread::get_id()});
            EXPECT_FALSE(WorkerThreads::available());
        }
    }
}
