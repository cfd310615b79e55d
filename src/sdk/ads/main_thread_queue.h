// MainThreadQueue: how an SDK thread hands work to the game's main thread. Listeners post a
// task; the owner runs what has been posted once a frame, in the order it was posted. Posting
// is safe from any thread; run_pending() is for the owner's thread only.
//
// Owners share the queue with the listeners they attach (std::shared_ptr), so a listener that
// outlives its owner posts into a queue nobody runs, which is harmless.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace bt::ads {

class MainThreadQueue {
public:
    void post(std::function<void()> task);
    // Runs the tasks posted before the call; a task posted meanwhile waits for the next call.
    std::size_t run_pending();
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace bt::ads
