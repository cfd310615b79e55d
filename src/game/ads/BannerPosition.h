// Where a banner sits on the screen. The facade takes the position as an int with these values.
#pragma once

#include <cstdint>

enum class BannerPosition : int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};
