// Easing curves for tweens: the 36 eases that scene files store as whole numbers, and their
// evaluation. Every curve tweeny has comes from tweeny; the flash family is ours (see
// flash_ease.h). Curves map t in [0, 1] to progress, exactly 0 at t = 0 and 1 at t = 1;
// elastic and back curves leave [0, 1] on the way, flash curves swing back towards the start.
#pragma once

#include <cstdint>
#include <string_view>

namespace bt {

// Scene files store these numbers: keep the order and values.
enum class Ease : int32_t {
    Unset = 0,  // the tween default, OutQuad
    Linear = 1,
    InSine, OutSine, InOutSine,           // 2..4
    InQuad, OutQuad, InOutQuad,           // 5..7
    InCubic, OutCubic, InOutCubic,        // 8..10
    InQuart, OutQuart, InOutQuart,        // 11..13
    InQuint, OutQuint, InOutQuint,        // 14..16
    InExpo, OutExpo, InOutExpo,           // 17..19
    InCirc, OutCirc, InOutCirc,           // 20..22
    InElastic, OutElastic, InOutElastic,  // 23..25
    InBack, OutBack, InOutBack,           // 26..28
    InBounce, OutBounce, InOutBounce,     // 29..31
    Flash, InFlash, OutFlash, InOutFlash  // 32..35
};

inline constexpr int kEaseCount = 36;
inline constexpr Ease kDefaultEase = Ease::OutQuad;  // what Unset means
// Shape parameters; only the flash curves read them (tweeny's back and elastic curves have
// fixed shapes). For flashes the overshoot is the number of flashes (rounded, at least 1) and
// the period, in [-1, 1], how the flashes fade: 0 none, 1 they die out towards the end, -1 they
// start faint and grow.
inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultPeriod = 0.0f;

float evaluate_ease(Ease ease, float t);
float evaluate_ease(Ease ease, float t, float overshoot, float period);

std::string_view ease_name(Ease ease);
// A stored number as an ease; out of range: logged (naming `what`) and Unset.
Ease ease_from_index(int32_t value, std::string_view what = "ease");

}  // namespace bt
