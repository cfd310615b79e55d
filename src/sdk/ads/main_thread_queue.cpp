/*
 * Collects tasks under a lock and runs them in batches outside it.
 */
#include "sdk/ads/main_thread_queue.h"

namespace bt::ads {

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t MainThreadQueue::run_pending() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties tasks_ under the lock, so a running task can call post() without
        // deadlock.
        now.swap(tasks_);
    }
    for (auto& task : now) task();
    return now.size();
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace bt::ads
