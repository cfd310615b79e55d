// TweenHandle: game code's weak grip on a tween of the tween manager. It reads empty once the
// tween has completed or was killed (or the manager is gone); every call on an empty handle
// does nothing. The setters chain, and are meant right after the tween is made:
//
//   tweens.move_local_to(t, {0, 2, 0}, 0.5f).set_ease(bt::Ease::OutBack).set_delay(0.2f);
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_types.h"

namespace bt {

class Tween;
class TweenManager;

class TweenHandle {
public:
    TweenHandle() = default;

    explicit operator bool() const { return tween() != nullptr; }
    bool operator==(const TweenHandle& other) const { return serial_ == other.serial_; }

    // Shape. The overshoot and period only change the flash curves.
    TweenHandle& set_ease(Ease ease);
    TweenHandle& set_ease(Ease ease, float overshoot, float period);
    // count: -1 forever, otherwise at least 1.
    TweenHandle& set_loops(int count, LoopType type = kDefaultLoopType);
    TweenHandle& set_delay(float seconds);
    // Clock: real time runs on at time scale 0; scaled time stalls there.
    TweenHandle& set_update(UpdateType type);
    TweenHandle& set_unscaled(bool on = true);
    // The end value is an offset from the start value (read when the delay ends).
    TweenHandle& set_relative(bool on = true);
    // Binds it to a target: kill_tweens_of(target) finds it and it ends once the target is gone.
    TweenHandle& set_target(Ref<Object> target);
    // Runs once when it reaches its end; never for one that loops forever, is killed without
    // completing, or loses its target.
    TweenHandle& on_complete(std::function<void()> callback);

    // Ends it; with complete, first jumps to its end (the end of this loop when it loops
    // forever) and runs the completion.
    void kill(bool complete = false);
    void pause();
    void play();
    bool is_playing() const;  // alive and not paused (nor inside a paused sequence)
    float elapsed() const;    // seconds played past the delay, all loops so far
    float duration() const;   // of one loop

protected:
    friend class TweenManager;
    friend class Sequence;
    TweenHandle(uint32_t slot, uint64_t serial) : slot_(slot), serial_(serial) {}
    Tween* tween() const;
    static TweenManager* manager();
    // The tween if its timing may still change; otherwise logs what was refused.
    Tween* open_for_timing(const char* what) const;

    uint32_t slot_ = 0;
    uint64_t serial_ = 0;
};

}  // namespace bt
