/*
 * Builds a sequence's timeline through its handle. The building calls go through open, which
 * yields the SequenceTween only while it is alive and has not begun; place then checks the tween,
 * takes it from the manager and hands it over. A refused call logs why and leaves the timeline as
 * it was, and the same handle is returned so that chaining goes on.
 */
#include "engine/tween/sequence.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/tween/sequence_tween.h"
#include "engine/tween/tween_manager.h"

namespace bt {

SequenceTween* Sequence::open(const char* what) const {
    Tween* t = tween();
    if (!t) {
        log("Tweens: sequence ", what, " ignored: the sequence has ended");
        return nullptr;
    }
    // position is tested as well because a sequence still waiting in its delay has moved without
    // having started.
    if (t->started || t->position > 0) {
        log("Tweens: sequence ", what, " ignored: the sequence is already playing");
        return nullptr;
    }
    return static_cast<SequenceTween*>(t);
}

Sequence& Sequence::place(double at, const TweenHandle& tween, const char* what) {
    SequenceTween* seq = open(what);
    if (!seq) return *this;
    Tween* t = tween.tween();
    if (!t) {
        log("Tweens: sequence ", what, " ignored: the tween has ended or was never made");
        return *this;
    }
    if (t == seq) {
        log("Tweens: sequence ", what, " ignored: a sequence cannot hold itself");
        return *this;
    }
    if (t->parent) {
        log("Tweens: sequence ", what, " ignored: the tween is already in a sequence");
        return *this;
    }
    if (t->position > 0 || t->started) {
        log("Tweens: sequence ", what, " ignored: the tween has already begun playing on its own");
        return *this;
    }
    if (t->forever()) {
        log("Tweens: a tween looping forever cannot go in a sequence; it plays once there");
        // Must come before add_tween, which reads the tween's length once to find where the
        // timeline ends.
        t->loops = 1;
    }
    // Ownership passes from the manager to the sequence here, so the refusals must all come before
    // take.
    seq->add_tween(at, manager()->take(*t));
    return *this;
}

Sequence& Sequence::append(const TweenHandle& tween) {
    SequenceTween* seq = open("append");
    return seq ? place(seq->duration, tween, "append") : *this;
}

// Uses the start of the item put in last, intervals included: after a 2 s tween at 0 and a 1 s
// interval, join starts at 2, not 0.
Sequence& Sequence::join(const TweenHandle& tween) {
    SequenceTween* seq = open("join");
    return seq ? place(seq->last_start(), tween, "join") : *this;
}

Sequence& Sequence::insert(float at_seconds, const TweenHandle& tween) {
    // Written as !(x >= 0) so that NaN is refused as well.
    if (!(at_seconds >= 0) || !std::isfinite(at_seconds)) {
        log("Tweens: sequence insert at ", at_seconds, " s refused: not a time >= 0");
        return *this;
    }
    return place(at_seconds, tween, "insert");
}

Sequence& Sequence::append_interval(float seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        log("Tweens: sequence interval of ", seconds, " s refused: not a time >= 0");
        return *this;
    }
    if (SequenceTween* seq = open("append_interval")) seq->add_interval(seconds);
    return *this;
}

Sequence& Sequence::append_callback(std::function<void()> callback) {
    // The call sits at the current end and takes no time, so a tween appended next starts at the
    // same moment.
    if (SequenceTween* seq = open("append_callback")) seq->add_call(seq->duration, std::move(callback));
    return *this;
}

float Sequence::content_length() const { return duration(); }

}  // namespace bt
