// WorkerThreads: a few threads sharing one piece of work, where the platform has threads. A
// web page without shared memory has none: starting one fails, and the caller's thread then
// does the work itself, so every job still runs. `work` must take its jobs from a shared
// counter (or similar) so any number of runners, the caller included, can share them.
#pragma once

#include <functional>
#include <thread>
#include <vector>

namespace bt {

class WorkerThreads {
public:
    // Starts up to `count` threads running `work`; if none could be started, runs `work` here.
    WorkerThreads(std::size_t count, const std::function<void()>& work);
    ~WorkerThreads();  // joins them
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    std::size_t started() const { return threads_.size(); }

    // Whether threads can be started at all: false where starting one fails, or where a test
    // switched them off.
    static bool available();
    static void set_available_for_tests(bool on);

private:
    std::vector<std::thread> threads_;
};

}  // namespace bt
