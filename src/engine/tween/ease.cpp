/*
 * Turns an ease and a time into progress. The long evaluate_ease pins both ends, then picks one
 * curve: one of tweeny's, or a flash curve, which alone gets the overshoot and period. The short
 * overload fills in the default shape and calls the long one. ease_from_index is the checked way
 * in from a stored number. The enum, the name table and the switch must be changed together.
 */
#include "engine/tween/ease.h"

#include <array>
#include <tweeny/easing.h>

#include "engine/core/log.h"
#include "engine/tween/flash_ease.h"

namespace bt {

namespace {

template <typename Curve>
float run(const Curve& curve, float t) {
    return curve.run(t, 0.0f, 1.0f);
}

// Indexed by the enum's value, so the order must be that of Ease: 5 is InQuad, 32 is Flash. One
// name too many fails to compile, but one too few leaves an empty name at the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Unset",     "Linear",     "InSine",       "OutSine",     "InOutSine",  "InQuad",
    "OutQuad",   "InOutQuad",  "InCubic",      "OutCubic",    "InOutCubic", "InQuart",
    "OutQuart",  "InOutQuart", "InQuint",      "OutQuint",    "InOutQuint", "InExpo",
    "OutExpo",   "InOutExpo",  "InCirc",       "OutCirc",     "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",    "OutBack",     "InOutBack",  "InBounce",
    "OutBounce", "InOutBounce", "Flash",       "InFlash",     "OutFlash",   "InOutFlash"};

}  // namespace

float evaluate_ease(Ease ease, float t) { return evaluate_ease(ease, t, kDefaultOvershoot, kDefaultPeriod); }

// The first test is written !(t > 0) so that a NaN time, which fails both comparisons, gives 0
// instead of reaching a curve.
float evaluate_ease(Ease ease, float t, float overshoot, float period) {
    // Pinned ends: tweeny's exponential curves stop 2^-10 short of them, and a finished
    // tween must sit exactly on its end value.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    using E = tweeny::easing;
    switch (ease) {
        // Calls itself once with OutQuad, so t = 0.5 gives 0.75. kDefaultEase must never be Unset,
        // or this would recurse without end.
        case Ease::Unset: return evaluate_ease(kDefaultEase, t, overshoot, period);
        case Ease::Linear: return run(E::linear, t);
        case Ease::InSine: return run(E::sinusoidalIn, t);
        case Ease::OutSine: return run(E::sinusoidalOut, t);
        case Ease::InOutSine: return run(E::sinusoidalInOut, t);
        case Ease::InQuad: return run(E::quadraticIn, t);
        case Ease::OutQuad: return run(E::quadraticOut, t);
        case Ease::InOutQuad: return run(E::quadraticInOut, t);
        case Ease::InCubic: return run(E::cubicIn, t);
        case Ease::OutCubic: return run(E::cubicOut, t);
        case Ease::InOutCubic: return run(E::cubicInOut, t);
        case Ease::InQuart: return run(E::quarticIn, t);
        case Ease::OutQuart: return run(E::quarticOut, t);
        case Ease::InOutQuart: return run(E::quarticInOut, t);
        case Ease::InQuint: return run(E::quinticIn, t);
        case Ease::OutQuint: return run(E::quinticOut, t);
        case Ease::InOutQuint: return run(E::quinticInOut, t);
        case Ease::InExpo: return run(E::exponentialIn, t);
        case Ease::OutExpo: return run(E::exponentialOut, t);
        case Ease::InOutExpo: return run(E::exponentialInOut, t);
        case Ease::InCirc: return run(E::circularIn, t);
        case Ease::OutCirc: return run(E::circularOut, t);
        case Ease::InOutCirc: return run(E::circularInOut, t);
        case Ease::InElastic: return run(E::elasticIn, t);
        case Ease::OutElastic: return run(E::elasticOut, t);
        case Ease::InOutElastic: return run(E::elasticInOut, t);
        case Ease::InBack: return run(E::backIn, t);
        case Ease::OutBack: return run(E::backOut, t);
        case Ease::InOutBack: return run(E::backInOut, t);
        case Ease::InBounce: return run(E::bounceIn, t);
        case Ease::OutBounce: return run(E::bounceOut, t);
        case Ease::InOutBounce: return run(E::bounceInOut, t);
        case Ease::Flash: return flash_ease(t, overshoot, period);
        case Ease::InFlash: return in_flash_ease(t, overshoot, period);
        case Ease::OutFlash: return out_flash_ease(t, overshoot, period);
        case Ease::InOutFlash: return in_out_flash_ease(t, overshoot, period);
    }
    return evaluate_ease(kDefaultEase, t, overshoot, period);  // a value cast in from outside the enum
}

// The range is checked before the table is indexed, so a value cast in from outside the enum gives
// "?" and not a read past the end.
std::string_view ease_name(Ease ease) {
    const auto i = static_cast<int32_t>(ease);
    return i >= 0 && i < kEaseCount ? kNames[static_cast<std::size_t>(i)] : std::string_view("?");
}

// 36 or -1 is logged and becomes Unset, which evaluate_ease plays as OutQuad. A stored 0 is in
// range and gives Unset without a log line.
Ease ease_from_index(int32_t value, std::string_view what) {
    if (value >= 0 && value < kEaseCount) return static_cast<Ease>(value);
    log("Tweens: ", what, " has no ease number ", value, " (0 to ", kEaseCount - 1, "); using the default");
    return Ease::Unset;
}

}  // namespace bt
