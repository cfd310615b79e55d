// SequenceTween: a tween made of other tweens and calls laid out on one timeline. It owns
// what was put in it; its own clock runs them (their delays and loops count inside their
// slot), loops the whole as restart or yoyo, and has no ease of its own. Calls fire when
// the sequence plays across them forwards, once per loop; a yoyo's backwards loops replay
// the tweens in reverse and fire no calls.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace bt {

class SequenceTween : public Tween {
public:
    struct Entry {
        double start = 0;
        double length = 0;
        std::unique_ptr<Tween> tween;   // or
        std::function<void()> call;
        bool done = false;  // at (or past) its end in the current pass
    };

    // `at` seconds into the sequence; the duration grows to hold it.
    void add_tween(double at, std::unique_ptr<Tween> tween);
    void add_call(double at, std::function<void()> call);
    void add_interval(double seconds);
    double last_start() const { return last_start_; }
    const std::vector<Entry>& entries() const { return entries_; }

    void seek(double to) override;
    void finish() override;
    bool is_sequence() const override { return true; }
    bool has_ease() const override { return false; }
    bool can_be_relative() const override { return false; }

private:
    double local_in(int64_t loop, double into_loop) const;
    void move(double to_local);  // inside the current loop

    std::vector<Entry> entries_;
    double last_start_ = 0;
    int64_t loop_ = 0;
    double local_ = 0;
    bool silent_ = false;  // a rewind: calls do not fire
};

}  // namespace bt
