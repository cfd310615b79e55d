// AdScreen: what the advertising SDK's stand-in has on screen at one moment, for whatever
// draws it (the window) and for scripts: the filled banners and the full-screen advert.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/ad_types.h"

namespace bt::ads {

struct ShownBanner {
    uint64_t id = 0;
    std::string unit;
    AdSize size;
    AdPosition position = AdPosition::Top;
};

struct ShownFullScreen {
    uint64_t id = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    double shown_at = 0;       // engine seconds
    double video_seconds = 0;  // rewarded formats: the video's length; otherwise 0
    bool video_ended = false;  // rewarded formats: played to its end, the reward earned

    bool has_video() const { return video_seconds > 0; }
    // Seconds of video left at engine time `now`, 0 once it has ended.
    double remaining(double now) const;
};

struct AdScreen {
    double now = 0;                            // the SDK's clock when the picture was taken
    std::vector<ShownBanner> banners;          // in the order they were made
    std::optional<ShownFullScreen> full_screen;
};

}  // namespace bt::ads
