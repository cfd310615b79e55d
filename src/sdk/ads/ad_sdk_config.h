// How the advertising SDK's stand-in behaves: the ad units it knows, whether each fills and
// after how many seconds it answers, how long it takes to start, and how long a rewarded video
// plays, and how often the full-screen adverts the player did not ask for may fill. Read from
// content/ads.json by the game; tests make their own.
#pragma once

#include <map>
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

// A frequency cap on one paced format (is_paced_format), as ad networks keep one: a load of it
// answers "No fill." until `interval` seconds after the last paced advert (of any paced format)
// left the screen, and until `after_app_open` seconds after the app-open advert did (or while
// one is loading or shown). Seconds of the SDK's clock; 0 switches that rule off.
struct AdPacing {
    double interval = 0;
    double after_app_open = 0;
};

struct AdSdkConfig {
    double start_seconds = 0.25;  // initialise answers after this
    double video_seconds = 5;     // a rewarded video's length
    std::vector<AdUnitConfig> units;
    std::map<AdFormat, AdPacing> pacing;  // paced formats only; a format not here is not paced

    const AdUnitConfig* find(const std::string& id) const;
};

}  // namespace bt::ads
