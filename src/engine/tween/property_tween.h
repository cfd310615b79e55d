// PropertyTween: a tween of one float, vec2 or vec3 value reached through a getter and a
// setter. Both get the target (null for a free value tween) and are only called while the
// target lives, so they may cast it without checking.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "engine/tween/tween.h"

namespace bt {

template <typename T>
class PropertyTween : public Tween {
public:
    using Getter = std::function<T(Object*)>;
    using Setter = std::function<void(Object*, const T&)>;

    PropertyTween(Getter get, Setter set, const T& end) : get_(std::move(get)), set_(std::move(set)), end_(end) {}

    std::optional<T> from;  // the start value; unset: the value when the delay ends

protected:
    void begin() override {
        start_ = from ? *from : get_(target.get());
        change_ = relative ? end_ : end_ - start_;
    }
    void write(float amount) override { set_(target.get(), start_ + change_ * amount); }

private:
    Getter get_;
    Setter set_;
    T end_;
    T start_{};
    T change_{};
};

}  // namespace bt
