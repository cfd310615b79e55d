// Ducker: how far the music bus sits down under the effects. It follows the effects bus's peak
// level; from kFrom dBFS up to kFull dBFS the music goes down to kDepth dB under, quickly, and
// comes back smoothly once the effects have died away.
#pragma once

namespace bt {

class Ducker {
public:
    static constexpr float kDepth = 6;    // dB at most
    static constexpr float kFrom = -40;   // effects' level (dBFS) where ducking begins
    static constexpr float kFull = -24;   // and where it is full
    static constexpr float kAttack = 0.03f;   // seconds
    static constexpr float kRelease = 0.5f;   // seconds
    static constexpr float kDecay = 0.1f;     // the effects' envelope falls by e in this

    explicit Ducker(int rate) : rate_(rate) {}

    // After each block of `frames` frames whose effects bus peaked at `effects_peak` (linear):
    // the music's gain for the block's end.
    float step(float effects_peak, int frames);
    float gain() const { return gain_; }

private:
    int rate_;
    float level_ = 0;  // the effects' envelope, linear
    float gain_ = 1;
};

}  // namespace bt
