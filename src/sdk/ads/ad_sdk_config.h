// How the advertising SDK's stand-in behaves: the ad units it knows, whether each fills and
// after how many seconds it answers, how long it takes to start, and how long a rewarded video
// plays. Read from content/ads.json by the game; tests make their own.
#pragma once

#include <string>
#include <vector>

#include "sdk/ads/ad_types.h"

namespace bt::ads {

struct AdUnitConfig {
    std::string id;
    AdFormat format = AdFormat::Banner;
    bool fills = true;     // false: every load of the unit fails with "No fill."
    double latency = 0.5;  // seconds of engine time between a load and its answer
};

struct AdSdkConfig {
    double start_seconds = 0.25;  // initialise answers after this
    double video_seconds = 5;     // a rewarded video's length
    std::vector<AdUnitConfig> units;

    const AdUnitConfig* find(const std::string& id) const;
};

}  // namespace bt::ads
