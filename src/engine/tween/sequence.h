// Sequence: a handle to a tween made of other tweens, intervals and calls on one timeline.
// append puts a tween (or another sequence) after everything so far, join starts it with the
// item appended last. The tweens put in are owned and run by the sequence from then on
// (their own clocks, delays and loops count inside it); their handles stay valid for their
// ease and callbacks. A sequence loops (restart or yoyo) and completes like any tween, and
// has no ease: it plays its timeline at an even pace.
#pragma once

#include <functional>

#include "engine/tween/tween_handle.h"

namespace bt {

class SequenceTween;

class Sequence : public TweenHandle {
public:
    Sequence() = default;

    Sequence& append(const TweenHandle& tween);
    Sequence& join(const TweenHandle& tween);
    Sequence& insert(float at_seconds, const TweenHandle& tween);
    Sequence& append_interval(float seconds);
    Sequence& append_callback(std::function<void()> callback);

    float content_length() const;  // one loop of the timeline

private:
    friend class TweenManager;
    Sequence(uint32_t slot, uint64_t serial) : TweenHandle(slot, serial) {}
    SequenceTween* open(const char* what) const;  // the sequence, if it may still change
    Sequence& place(double at, const TweenHandle& tween, const char* what);
};

}  // namespace bt
