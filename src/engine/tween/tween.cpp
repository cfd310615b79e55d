/*
 * Turns a clock position into writes of an eased amount. seek moves the position, runs begin once
 * the delay is first passed, splits the time beyond it into a loop number and a progress, and
 * hands amount's result to write. The end goes through complete, and the completed flag holds it
 * to one run until a rewind clears it.
 */
#include "engine/tween/tween.h"

#include <cmath>
#include <limits>

namespace bt {

double Tween::play_length() const {
    if (forever()) return std::numeric_limits<double>::infinity();
    return duration * loops;
}

float Tween::amount(int64_t loop, double progress) const {
    switch (loop_type) {
        case LoopType::Yoyo: {
            // A backwards loop plays the forwards one in reverse, curve and all.
            const double p = (loop % 2 != 0) ? 1.0 - progress : progress;
            return evaluate_ease(ease, static_cast<float>(p), overshoot, period);
        }
        case LoopType::Incremental:
            // Whole loops add up: loop 2 at eased progress 0.25 gives 2.25.
            return static_cast<float>(loop) + evaluate_ease(ease, static_cast<float>(progress), overshoot, period);
        case LoopType::Restart: break;
    }
    return evaluate_ease(ease, static_cast<float>(progress), overshoot, period);
}

int64_t Tween::current_loop() const {
    if (duration <= 0) return forever() ? 0 : loops - 1;
    auto k = static_cast<int64_t>(std::floor(played() / duration));
    // At the exact end the division gives one loop too many: 6 seconds played at 2 per loop is 3,
    // but with 3 loops the last index is 2.
    if (!forever() && k > loops - 1) k = loops - 1;
    return k;
}

void Tween::seek(double to) {
    const double from = position;
    position = to;
    if (target_lost()) return;
    if (to < delay) {
        if (started && to < from) {  // rewound into the delay (a sequence looping)
            // started stays set, so a replay keeps the start value read the first time.
            write(amount(0, 0));
            completed = false;
        }
        return;
    }
    if (!started) {
        started = true;
        begin();
    }
    const double t = to - delay;
    if (!forever() && t >= play_length()) {
        // The end value is written before complete, so the callback already sees it.
        write(amount(loops - 1, 1));
        if (!completed) complete();
        return;
    }
    completed = false;
    if (duration <= 0) {  // zero length looping forever: it sits on its end value
        write(amount(0, 1));
        return;
    }
    const auto k = static_cast<int64_t>(std::floor(t / duration));
    // With a duration of 2, t = 5 gives loop 2 and progress 0.5.
    write(amount(k, (t - static_cast<double>(k) * duration) / duration));
}

void Tween::finish() {
    if (target_lost()) return;
    if (!started) {
        started = true;
        begin();
    }
    if (forever()) {
        write(amount(current_loop(), 1));
    } else {
        position = length();
        write(amount(loops - 1, 1));
    }
    if (!completed) complete();
}

void Tween::complete() {
    completed = true;
    reached_end();
    if (on_complete) {
        auto callback = on_complete;  // the callback may replace itself through its handle
        callback();
    }
}

}  // namespace bt
