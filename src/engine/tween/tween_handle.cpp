/*
 * Forwards each call to a tween found afresh by slot and serial through the current engine's
 * manager, so no pointer is kept between calls. Setters return the handle even when they refuse,
 * which keeps a chain going. Those that change timing go through open_for_timing, which turns away
 * a tween held by a sequence; the others use tween() and still work there.
 */
#include "engine/tween/tween_handle.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace bt {

TweenManager* TweenHandle::manager() {
    Engine* engine = Engine::current();
    return engine ? engine->service<TweenManager>() : nullptr;
}

Tween* TweenHandle::tween() const {
    // Serials start at 1, so 0 marks a handle that was never given a tween.
    if (serial_ == 0) return nullptr;
    TweenManager* m = manager();
    return m ? m->resolve(slot_, serial_) : nullptr;
}

Tween* TweenHandle::open_for_timing(const char* what) const {
    Tween* t = tween();
    if (t && t->parent) {
        log("Tweens: ", what, " refused: a tween's timing is fixed once it is in a sequence");
        return nullptr;
    }
    return t;
}

TweenHandle& TweenHandle::set_ease(Ease ease) {
    // Keeps the overshoot and period the tween already has.
    if (Tween* t = tween()) return set_ease(ease, t->overshoot, t->period);
    return *this;
}

TweenHandle& TweenHandle::set_ease(Ease ease, float overshoot, float period) {
    Tween* t = tween();
    if (!t) return *this;
    if (!t->has_ease()) {
        log("Tweens: set_ease(", ease_name(ease), ") ignored: sequences and delayed calls have no ease");
        return *this;
    }
    t->ease = ease_from_index(static_cast<int32_t>(ease), "set_ease");
    t->overshoot = overshoot;
    t->period = period;
    return *this;
}

TweenHandle& TweenHandle::set_loops(int count, LoopType type) {
    Tween* t = open_for_timing("set_loops");
    if (!t) return *this;
    // Other code reads any negative count as forever, and 0 would give a last loop index of -1, so
    // both 0 and -5 become 1 here.
    if (count == 0 || count < -1) {
        log("Tweens: loop count ", count, " is not -1 (forever) or at least 1; playing once");
        count = 1;
    }
    if (t->is_sequence() && type == LoopType::Incremental) {
        log("Tweens: a sequence cannot loop incrementally; it restarts instead");
        type = LoopType::Restart;
    }
    t->loops = count;
    t->loop_type = type;
    return *this;
}

TweenHandle& TweenHandle::set_delay(float seconds) {
    Tween* t = open_for_timing("set_delay");
    if (!t) return *this;
    // Written as a negated test because comparisons with NaN are false: NaN fails `>= 0` and is
    // caught, and isfinite catches infinity.
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        log("Tweens: delay ", seconds, " is not a finite number of seconds >= 0; using 0");
        seconds = 0;
    }
    t->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::set_update(UpdateType type) { return set_unscaled(type == UpdateType::Unscaled); }

TweenHandle& TweenHandle::set_unscaled(bool on) {
    if (Tween* t = open_for_timing("set_unscaled")) t->unscaled = on;
    return *this;
}

// Must come before the delay ends: begin runs only once, so the flag is refused after that.
TweenHandle& TweenHandle::set_relative(bool on) {
    Tween* t = tween();
    if (!t) return *this;
    if (!t->can_be_relative()) {
        log("Tweens: set_relative ignored: this kind of tween has no end value to offset");
    } else if (t->started) {
        log("Tweens: set_relative ignored: the tween has already read its start value");
    } else {
        t->relative = on;
    }
    return *this;
}

TweenHandle& TweenHandle::set_target(Ref<Object> target) {
    Tween* t = tween();
    if (!t) return *this;
    if (!target) {
        log("Tweens: set_target with an empty or destroyed target ignored");
        return *this;
    }
    // An unbound tween, such as a free value or a delayed call, takes any live target; a bound one
    // accepts only the target it already has.
    if (t->bound && t->target.handle() != target.handle()) {
        log("Tweens: set_target ignored: the tween already animates another target");
        return *this;
    }
    t->target = target;
    t->bound = true;
    return *this;
}

TweenHandle& TweenHandle::on_complete(std::function<void()> callback) {
    if (Tween* t = tween()) t->on_complete = std::move(callback);
    return *this;
}

void TweenHandle::kill(bool complete) {
    // manager() cannot be null here, since tween() has just found the tween through it.
    if (Tween* t = tween()) manager()->kill(*t, complete);
}

void TweenHandle::pause() {
    // Only a flag: the manager's update skips a paused top-level tween, so its position stands
    // still.
    if (Tween* t = tween()) t->paused = true;
}

void TweenHandle::play() {
    if (Tween* t = tween()) t->paused = false;
}

bool TweenHandle::is_playing() const {
    // Climbs through the holding sequences, as a pause on any of them stops this tween too.
    for (const Tween* t = tween(); t; t = t->parent)
        if (t->paused) return false;
    // The loop also falls through for an empty handle, so the lookup is repeated to tell that case
    // apart.
    return tween() != nullptr;
}

float TweenHandle::elapsed() const {
    const Tween* t = tween();
    // With a delay of 1 and a position of 3.5 this gives 2.5; during the delay it gives 0.
    return t ? static_cast<float>(t->played()) : 0.0f;
}

float TweenHandle::duration() const {
    const Tween* t = tween();
    return t ? static_cast<float>(t->duration) : 0.0f;
}

}  // namespace bt
