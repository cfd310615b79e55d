// KeyTurn: the sideways input of the turn keys (A/D, Left/Right), eased in. A key that goes
// down starts the dog turning slowly and reaches the full rate after `kRampSeconds` along a
// smoothstep, so a short tap turns a little and a held key turns at full rate. Letting go
// stops the turn at once; the other key held, or both keys swapped, start a new ramp from 0.
#pragma once

namespace bt::frontend {

class KeyTurn {
public:
    static constexpr float kRampSeconds = 0.3f;

    void set(bool left, bool right);  // the turn keys held now
    void advance(float seconds);      // real time since the last advance, once a frame
    float value() const;              // -1 (left) .. 1 (right)
    void release() { set(false, false); }

private:
    int direction_ = 0;  // -1, 0 or 1
    float held_ = 0;     // seconds the direction has been held
    bool started_ = true;  // false until the first advance after a change
};

}  // namespace bt::frontend
