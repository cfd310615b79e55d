// AdWorker: the advertising SDK stand-in's own thread. The SDK hands it a batch of deliveries
// (completions and advert events, which call the listeners) and waits until the batch has run,
// so listeners run on another thread than the game's while the game still sees every answer
// in a frame it can predict. Where there are no threads (a web page), the batch runs on the
// caller's thread instead.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bt::ads {

class AdWorker {
public:
    using Job = std::function<void()>;

    AdWorker();
    ~AdWorker();  // finishes a batch under way, then joins
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    // Runs the jobs in order on the worker thread; returns once all have run, with the
    // messages of those that threw (a throwing listener does not stop the others). Called
    // from the worker itself (a listener asking), the jobs run at once on it.
    std::vector<std::string> run(std::vector<Job> jobs);

    bool on_worker_thread() const { return thread_.joinable() && std::this_thread::get_id() == thread_.get_id(); }
    bool threaded() const { return thread_.joinable(); }

private:
    static std::vector<std::string> run_here(std::vector<Job>& jobs);
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<Job> batch_;
    std::vector<std::string> failures_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: started once the rest is set up; none without threads
};

}  // namespace bt::ads
