// The flash curves, which tweeny does not have. A flash run reaches the end value N times
// (N = the overshoot rounded, at least 1) and falls back towards the start in between, so a
// panel blinks into place. The progress follows a raised cosine with 2N - 1 half waves:
//   w(t) = (1 - cos(pi (2N - 1) t)) / 2
// The first rise is always full; each later fall back is scaled by a depth d(t) set by the
// period p in [-1, 1]: d = 1 - p t for p >= 0 (p = 1: the falls die out by the end) and
// d = 1 + p (1 - t) for p < 0 (p = -1: the falls start at nothing and grow to full):
//   flash(t) = w(t)                      for t < 1 / (2N - 1)
//            = 1 - (1 - w(t)) d(t)       after it
// The in, out and in-out variants run the same flashes on a quadratic clock (in: t^2, out:
// 1 - (1 - t)^2, in-out: both halves), so in-flashes start slow and out-flashes settle slowly.
#pragma once

namespace bt {

float flash_ease(float t, float overshoot, float period);
float in_flash_ease(float t, float overshoot, float period);
float out_flash_ease(float t, float overshoot, float period);
float in_out_flash_ease(float t, float overshoot, float period);

}  // namespace bt
