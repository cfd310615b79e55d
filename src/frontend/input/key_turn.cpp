#include "frontend/input/key_turn.h"

#include <algorithm>

namespace bt::frontend {

void KeyTurn::set(bool left, bool right) {
    const int direction = (right ? 1 : 0) - (left ? 1 : 0);
    if (direction == direction_) return;
    direction_ = direction;
    held_ = 0;
    started_ = false;
}

void KeyTurn::advance(float seconds) {
    // The first advance after a change covers time from before the key went down.
    if (!started_) {
        started_ = true;
        return;
    }
    if (direction_ != 0 && seconds > 0) held_ = std::min(held_ + seconds, kRampSeconds);
}

float KeyTurn::value() const {
    if (direction_ == 0) return 0;
    const float t = held_ / kRampSeconds;
    return static_cast<float>(direction_) * t * t * (3 - 2 * t);
}

}  // namespace bt::frontend
