/*
 * Polls the store every frame and moves the shown number towards what it finds. update() restarts
 * the count from the number now on screen whenever the stored value changes, and show() writes the
 * result.
 */
#include "game/effects/BalanceCounter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/store/settings_store.h"

BT_REFLECT(BalanceCounter) {
    t.field("key", &BalanceCounter::key)
        .field("fallback", &BalanceCounter::fallback)
        .field("text", &BalanceCounter::text)
        .field("seconds", &BalanceCounter::seconds)
        .readonly("counting", &BalanceCounter::counting);
}

int32_t BalanceCounter::stored() const { return bt::Engine::get().store().get_int(key, fallback); }

void BalanceCounter::settle() {
    shown_ = from_ = to_ = stored();
    settled_ = true;
    show();
}

void BalanceCounter::on_enable() {
    // Settles the first time only; later enables keep the old number, so growth while hidden is
    // counted up.
    if (!settled_) settle();
    update();
}

void BalanceCounter::update() {
    const int64_t now = stored();
    if (now != to_) {
        if (now < shown_) {
            shown_ = now;  // spent: no count down
        }
        from_ = shown_;
        to_ = now;
        elapsed_ = 0;
    }
    if (shown_ != to_) {
        elapsed_ += bt::Engine::get().time().unscaled_delta_time();
        const double part = seconds > 0 ? std::clamp(static_cast<double>(elapsed_ / seconds), 0.0, 1.0) : 1.0;
        // From 100 to 150 over 1 second, 0.5 seconds in gives 100 + 25 = 125; at part 1 it lands
        // exactly on to_.
        shown_ = from_ + static_cast<int64_t>(std::llround(static_cast<double>(to_ - from_) * part));
    }
    counting = shown_ != to_;
    show();
}

void BalanceCounter::show() {
    if (!text) return;
    std::string s = std::to_string(shown_);
    if (text->text != s) text->text = std::move(s);
}
