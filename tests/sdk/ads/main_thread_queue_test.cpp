// The hand-off from the SDK's threads to the main thread: order kept, nothing lost, and a task
// posted while the queue runs waits for the next run.
#include "sdk/ads/main_thread_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using bt::ads::MainThreadQueue;

TEST(MainThreadQueue, OtherThreadsTasksRunOnTheOwnerInOrder) {
    MainThreadQueue queue;
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);  // touched only by run_pending's thread
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) queue.post([&, t, i] { seen[static_cast<std::size_t>(t)].push_back(i); });
        });
    std::size_t ran = 0;
    while (ran < kThreads * kEach) ran += queue.run_pending();  // runs while they post
    for (auto& p : posters) p.join();
    EXPECT_EQ(queue.run_pending(), 0u);
    for (const auto& per_thread : seen) {
        ASSERT_EQ(per_thread.size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(per_thread[static_cast<std::size_t>(i)], i);
    }
}

TEST(MainThreadQueue, ATaskPostedWhileRunningWaitsForTheNextRun) {
    MainThreadQueue queue;
    int runs = 0;
    queue.post([&] {
        ++runs;
        queue.post([&] { ++runs; });
    });
    EXPECT_EQ(queue.run_pending(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.pending(), 1u);
    EXPECT_EQ(queue.run_pending(), 1u);
    EXPECT_EQ(runs, 2);
}

}  // namespace
