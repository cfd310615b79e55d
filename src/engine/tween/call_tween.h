// CallTween: a delayed call, a tween with nothing to animate that runs its function when its
// delay is over.
#pragma once

#include <functional>
#include <utility>

#include "engine/tween/tween.h"

namespace bt {

class CallTween : public Tween {
public:
    explicit CallTween(std::function<void()> call) : call_(std::move(call)) {}
    bool has_ease() const override { return false; }
    bool can_be_relative() const override { return false; }

protected:
    void reached_end() override {
        if (call_) call_();
    }

private:
    std::function<void()> call_;
};

}  // namespace bt
