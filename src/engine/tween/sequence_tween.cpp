/*
 * Plays a timeline of tweens and calls. seek takes a position that includes the delay, works out
 * the loop and the time within it, and move brings the entries to that local time. local_ and
 * loop_ remember where the last seek stopped, and the done flags keep finished entries from
 * running again until a backward move clears them. silent_ holds back this sequence's own calls
 * while seek rewinds.
 */
#include "engine/tween/sequence_tween.h"

#include <algorithm>
#include <cmath>

namespace bt {

void SequenceTween::add_tween(double at, std::unique_ptr<Tween> tween) {
    Entry e;
    e.start = at;
    // Read before the std::move below, which leaves `tween` null.
    e.length = tween->length();
    tween->parent = this;
    e.tween = std::move(tween);
    duration = std::max(duration, at + e.length);
    last_start_ = at;
    entries_.push_back(std::move(e));
}

void SequenceTween::add_call(double at, std::function<void()> call) {
    Entry e;
    e.start = at;
    e.call = std::move(call);
    duration = std::max(duration, at);
    last_start_ = at;
    entries_.push_back(std::move(e));
}

void SequenceTween::add_interval(double seconds) {
    last_start_ = duration;
    duration += seconds;
}

// Odd yoyo loops run backwards: with a duration of 3, 1 s into loop 1 is local time 2.
double SequenceTween::local_in(int64_t loop, double into_loop) const {
    return (loop_type == LoopType::Yoyo && loop % 2 != 0) ? duration - into_loop : into_loop;
}

void SequenceTween::move(double to) {
    const double from = local_;
    local_ = to;
    if (to >= from) {
        // Forwards, in the order they were put in: later entries win on a shared value.
        for (Entry& e : entries_) {
            if (e.done || e.start > to) continue;
            if (e.tween) {
                if (!e.tween->dead) e.tween->seek(to - e.start);
            } else if (e.call && !silent_) {
                auto call = e.call;
                call();
            }
            // An entry at 1 with length 2 is done once local time reaches 3, and later forward
            // moves skip it.
            if (to >= e.start + e.length) e.done = true;
        }
    } else {
        // Backwards, in reverse, so the first entry's start value is the one left standing.
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            Entry& e = *it;
            if (e.start > from) continue;                      // never reached
            if (e.length > 0 && to >= e.start + e.length) continue;  // still past its end
            if (e.length == 0 && to > e.start) continue;
            if (e.tween && !e.tween->dead) {
                e.tween->seek(to - e.start);
                e.tween->completed = false;  // it completes again on the next pass
            }
            // Calls do not fire on the way back; clearing done lets them fire on the next forward
            // pass.
            e.done = false;
        }
    }
}

void SequenceTween::seek(double to) {
    const double from = position;
    position = to;
    if (target_lost()) return;
    // Going back into the delay undoes the whole run, so the next pass starts again from loop 0.
    if (to < delay) {
        if (started && to < from) {
            silent_ = true;
            move(0);
            silent_ = false;
            loop_ = 0;
            completed = false;
        }
        return;
    }
    started = true;
    const double goal = to - delay;

    // Handled first because the code below divides by duration, and an endless loop of no length
    // would never leave the for loop.
    if (duration <= 0) {  // nothing but calls at 0: run them once per update
        move(0);
        if (forever()) {
            for (Entry& e : entries_) e.done = false;
        } else if (!completed) {
            complete();
        }
        return;
    }

    if (to < from) {
        // Rewound by an outer sequence: straight to the spot, firing nothing.
        int64_t k = static_cast<int64_t>(std::floor(goal / duration));
        // The exact end belongs to the last loop: 3 loops of 2 s at goal 6 give k = 3, cut to 2,
        // with 2 s into it.
        if (!forever()) k = std::min<int64_t>(k, loops - 1);
        const double target_local = local_in(k, std::min(goal - static_cast<double>(k) * duration, duration));
        silent_ = true;
        // A different loop is entered from its start, so entries past the new spot are rewound
        // before the others are placed.
        if (k != loop_) move(0);
        move(target_local);
        silent_ = false;
        loop_ = k;
        completed = false;
        return;
    }

    // Walks through the loops one by one, so a long step skips no calls: with a duration of 2, a
    // goal of 5 and restart loops, local time goes 2, 0, 2, 0, 1.
    for (;;) {
        const double loop_end = static_cast<double>(loop_ + 1) * duration;
        const double seg = std::min(goal, loop_end);
        move(local_in(loop_, seg - static_cast<double>(loop_) * duration));
        if (seg < loop_end) break;
        if (!forever() && loop_ + 1 >= loops) {
            if (!completed) complete();
            break;
        }
        ++loop_;
        if (loop_type != LoopType::Yoyo) move(0);  // restart: rewind everything to its start
    }
}

void SequenceTween::finish() {
    if (target_lost()) return;
    started = true;
    // An endless sequence has no last position to seek, so it stops at the end of its current
    // loop; a finite one plays all that is left, calls included.
    if (forever()) {
        move(local_in(loop_, duration));
        if (!completed) complete();
    } else {
        seek(length());
    }
}

}  // namespace bt
