/*
 * Runs each routine to its next suspension, turns the returned request into a wake-up condition,
 * and resumes it from the frame loop once that condition holds. Stopping only marks an entry dead
 * and lowers its owner's count. The entry is erased when no routine is on the call stack, because
 * destroying a coroutine frame that is still executing would be undefined behaviour.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/time.h"

namespace bt {

// Returns false for a finished routine, which the caller must then retire. Waits count from the
// moment of the step, not from the previous deadline: a 0.5 s wait requested at 2.01 wakes at
// 2.51.
bool RoutineScheduler::schedule(Entry& e, WaitRequest wait) {
    if (e.routine.done()) return false;
    e.wait = wait;
    e.frame = time_.frame_count();
    switch (wait.kind) {
        case WaitKind::ScaledSeconds: e.wake_at = time_.time() + wait.seconds; break;
        case WaitKind::RealSeconds: e.wake_at = time_.real_time() + wait.seconds; break;
        case WaitKind::NextFrame:
        case WaitKind::None: e.wake_at = 0; break;  // a bare co_await waits one frame too
    }
    return true;
}

RoutineId RoutineScheduler::start(Component& owner, Routine routine) {
    // Zero means nothing was started, as real ids begin at 1. A routine that finishes in its first
    // step still gets an id.
    if (!routine.valid()) return 0;
    RoutineId id = next_id_++;
    entries_.push_back(Entry{id, &owner, std::move(routine), {}, 0, 0});
    ++owner.routine_count_;
    // This reference survives the resume below: a nested start only appends to the deque, and the
    // raised depth holds off compaction.
    Entry& e = entries_.back();
    ++depth_;
    WaitRequest first = e.routine.resume();
    --depth_;
    // The routine may have finished, or stopped itself or its owner, while running.
    if (!e.dead && !schedule(e, first)) {
        e.dead = true;
        --owner.routine_count_;
        dirty_ = true;
    }
    if (dirty_ && depth_ == 0) compact();
    return id;
}

void RoutineScheduler::stop(RoutineId id) {
    for (Entry& e : entries_)
        if (e.id == id && !e.dead) {
            e.dead = true;
            --e.owner->routine_count_;
            dirty_ = true;
        }
    if (dirty_ && depth_ == 0) compact();
}

void RoutineScheduler::stop_owned_by(const Component& owner) {
    // The count covers live entries only, so an owner with none skips the scan.
    if (owner.routine_count_ == 0) return;
    for (Entry& e : entries_)
        if (e.owner == &owner && !e.dead) {
            e.dead = true;
            --e.owner->routine_count_;
            dirty_ = true;
        }
    if (dirty_ && depth_ == 0) compact();
}

void RoutineScheduler::resume_ready() {
    // Held for the whole loop so that nothing is erased and the indexes stay valid, even between
    // two resumes.
    ++depth_;
    const std::size_t count = entries_.size();  // routines started now wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.dead) continue;
        bool ready = false;
        switch (e.wait.kind) {
            case WaitKind::ScaledSeconds: ready = time_.time() + 1e-9 >= e.wake_at; break;
            case WaitKind::RealSeconds: ready = time_.real_time() + 1e-9 >= e.wake_at; break;
            case WaitKind::NextFrame:
            // A wait begun in frame 7 is first ready in frame 8, even if this pass runs later in
            // frame 7.
            case WaitKind::None: ready = time_.frame_count() > e.frame; break;
        }
        if (!ready) continue;
        ++depth_;
        WaitRequest next = e.routine.resume();
        --depth_;
        // Whoever marked it dead has already lowered the owner's count, so going on would lower it
        // twice.
        if (e.dead) continue;  // stopped from inside its own step
        if (!schedule(e, next)) {
            e.dead = true;
            --e.owner->routine_count_;
            dirty_ = true;
        }
    }
    --depth_;
    if (dirty_ && depth_ == 0) compact();
}

void RoutineScheduler::compact() {
    // Frames of stopped routines are freed here, never while one of them is running.
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
    dirty_ = false;
}

void RoutineScheduler::clear() {
    // Dead entries gave up their share of the count when they were stopped or finished.
    for (Entry& e : entries_)
        if (!e.dead) --e.owner->routine_count_;
    entries_.clear();
}

}  // namespace bt
