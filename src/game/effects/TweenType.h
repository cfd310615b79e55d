// TweenType: what a RectTweener or TransformTweener animates. Scenes store the number.
#pragma once

#include <cstdint>

enum class TweenType : int32_t {
    Scale = 0,
    Position = 1,
    Rotation = 2,
};
