/*
 * Runs one callable on several threads, or on the caller's thread when none started. The
 * constructor returns while started threads are still working and the destructor waits for them,
 * so whatever `work` refers to must outlive this object.
 */
#include "engine/core/worker_threads.h"

#include <atomic>
#include <system_error>

namespace bt {

namespace {
std::atomic<bool> g_switched_off{false};
std::atomic<bool> g_start_failed{false};  // once a start failed, the platform has no threads
}  // namespace

WorkerThreads::~WorkerThreads() {
    for (std::thread& t : threads_) t.join();
}

bool WorkerThreads::available() { return !g_switched_off && !g_start_failed; }

void WorkerThreads::set_available_for_tests(bool on) {
    g_switched_off = !on;
    if (on) g_start_failed = false;
}

WorkerThreads::WorkerThreads(std::size_t count, const std::function<void()>& work) {
    if (available()) {
        try {
            for (std::size_t i = 0; i < count; ++i) threads_.emplace_back(work);
        } catch (const std::system_error&) {
            // Threads started before the failure stay in threads_ and carry on with the work.
            g_start_failed = true;
        }
    }
    if (threads_.empty()) work();
}

}  // namespace bt
