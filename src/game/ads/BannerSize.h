// The banner sizes the game asks for: the full-width smart banner of the menu and game HUDs and
// the medium rectangle of the pause and end panels.
#pragma once

#include <cstdint>

enum class BannerSize : int32_t {
    SmartBanner = 0,      // full screen width, height chosen by the device
    MediumRectangle = 1,  // 300 x 250
};
