/*
 * Each failure waits the current delay, then doubles it: 1, 2, 4, 8, 16, 30 seconds.
 */
#include "engine/store/retry_backoff.h"

#include <algorithm>

namespace bt {

void RetryBackoff::failed(double now) {
    next_at_ = now + delay_;
    delay_ = std::min(delay_ * 2, kMaxDelay);
}

void RetryBackoff::succeeded() {
    delay_ = kFirstDelay;
    next_at_ = 0;
}

}  // namespace bt
