// Tween: one running animation inside the tween manager (game code holds TweenHandles, never
// these). It keeps its own clock: `position` counts seconds since it began, the delay
// included; past the delay it reads its start value once, then each loop maps its time
// through the ease onto the value. A bound tween ends quietly once its target is gone.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_types.h"

namespace bt {

class Tween {
public:
    Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    // --- settings (fixed once it is in a sequence)
    double duration = 0;  // seconds per loop
    double delay = 0;
    int loops = 1;        // -1: forever
    LoopType loop_type = kDefaultLoopType;
    Ease ease = Ease::Unset;
    float overshoot = kDefaultOvershoot;
    float period = kDefaultPeriod;
    bool unscaled = false;
    bool relative = false;
    bool paused = false;
    std::function<void()> on_complete;

    // --- identity, kept by the manager
    Ref<Object> target;       // what it animates; what kill-by-target matches
    bool bound = false;       // made for a target: ends once that target is destroyed
    Ref<Object> guard;        // what the value lives in, when not the target itself
    bool guarded = false;     // ends once the guard is destroyed too
    uint32_t slot = 0;
    uint64_t serial = 0;
    Tween* parent = nullptr;  // the sequence holding it, if any
    bool dead = false;        // finished or killed: its handle reads empty

    // --- state
    double position = 0;
    bool started = false;
    bool completed = false;

    bool forever() const { return loops < 0; }
    bool target_lost() const { return (bound && !target) || (guarded && !guard); }
    double play_length() const;  // all loops, without the delay (infinite when forever)
    double length() const { return delay + play_length(); }
    double played() const { return position > delay ? position - delay : 0.0; }

    // Moves its clock to `to` and writes the value there. Reaching the end going forwards
    // completes it (once; a rewind re-arms it).
    virtual void seek(double to);
    // Jumps to its end, or to the end of the current loop when it loops forever, and completes.
    virtual void finish();

    virtual bool is_sequence() const { return false; }
    virtual bool has_ease() const { return true; }
    virtual bool can_be_relative() const { return true; }

protected:
    virtual void begin() {}            // the first moment past the delay: read the start value
    virtual void write(float /*amount*/) {}  // amount: eased progress, plus whole loops when incremental
    virtual void reached_end() {}      // just before on_complete
    void complete();                   // marks it completed and runs the callbacks
    float amount(int64_t loop, double progress) const;

private:
    int64_t current_loop() const;
};

}  // namespace bt
