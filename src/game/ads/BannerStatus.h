// What the game last asked of a banner: shown or hidden. A banner that finishes loading while
// the wish is Hiding is taken down at once.
#pragma once

#include <cstdint>

enum class BannerStatus : int32_t {
    Showing = 0,
    Hiding = 1,
};
