// Keeps the running routines of every component and resumes each when its wait is over.
#pragma once

#include <deque>

#include "engine/core/routine.h"

namespace bt {

class Component;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}

    // Runs the routine to its first wait; keeps it if it is not finished yet.
    RoutineId start(Component& owner, Routine routine);
    void stop(RoutineId id);
    void stop_owned_by(const Component& owner);
    void resume_ready();        // once a frame, after the updates
    std::size_t size() const { return entries_.size(); }
    void clear();

private:
    struct Entry {
        RoutineId id;
        Component* owner;       // routines are stopped before their owner goes away
        Routine routine;
        WaitRequest wait;
        double wake_at;         // scaled or real time, by wait kind
        uint64_t frame;         // the frame the wait began in (next_frame)
        bool dead = false;
    };
    bool schedule(Entry& e, WaitRequest wait);
    void compact();

    const Time& time_;
    std::deque<Entry> entries_;  // stable while a resumed routine starts another
    RoutineId next_id_ = 1;
    int depth_ = 0;             // routines running right now; frames are freed only at 0
    bool dirty_ = false;
};

}  // namespace bt
