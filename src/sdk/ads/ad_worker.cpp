/*
 * Runs batches of jobs on one thread while the caller blocks until they are done. run() hands a
 * batch over through batch_ and busy_ under the mutex; loop() takes it, runs it unlocked, then
 * leaves failures_ and clears busy_ to let the caller go on.
 */
#include "sdk/ads/ad_worker.h"

#include <exception>
#include <system_error>

#include "engine/core/worker_threads.h"

namespace bt::ads {

AdWorker::AdWorker() {
    if (!WorkerThreads::available()) return;
    try {
        thread_ = std::thread([this] { loop(); });
    } catch (const std::system_error&) {
        // No threads on this platform: run() delivers on the caller's thread.
    }
}

AdWorker::~AdWorker() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so loop() cannot miss it between testing its condition and going to
        // sleep.
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::vector<std::string> AdWorker::run_here(std::vector<Job>& jobs) {
    std::vector<std::string> failures;
    for (Job& job : jobs) {
        try {
            job();
        } catch (const std::exception& e) {
            failures.emplace_back(e.what());
        } catch (...) {
            failures.emplace_back("an unknown exception");
        }
    }
    return failures;
}

std::vector<std::string> AdWorker::run(std::vector<Job> jobs) {
    if (jobs.empty()) return {};
    // A job that waited here on its own thread would wait for ever: loop() clears busy_ only after
    // that job returns.
    if (!thread_.joinable() || on_worker_thread()) return run_here(jobs);
    std::unique_lock lock(mutex_);
    batch_ = std::move(jobs);
    busy_ = true;
    wake_.notify_one();
    done_.wait(lock, [this] { return !busy_; });
    return std::move(failures_);
}

void AdWorker::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return busy_ || stop_; });
        // Testing busy_ rather than stop_ lets a batch already handed over run before the thread
        // ends.
        if (!busy_) return;  // stopping with nothing to run
        std::vector<Job> jobs = std::move(batch_);
        batch_.clear();
        lock.unlock();
        std::vector<std::string> failures = run_here(jobs);
        jobs.clear();  // what the jobs held goes here, on this thread, before the caller goes on
        lock.lock();
        failures_ = std::move(failures);
        busy_ = false;
        done_.notify_all();
    }
}

}  // namespace bt::ads
