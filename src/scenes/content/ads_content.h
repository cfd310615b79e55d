// What content/ads.json holds: the ad unit ids of every format in the ad manager's fallback
// order (primary first), the app-open advert's unit, and how the SDK stand-in answers each.
#pragma once

#include <string>
#include <vector>

#include "sdk/ads/ad_sdk_config.h"

namespace bt {

struct AdsContent {
    std::vector<std::string> banner, large_banner, interstitial, rewarded, rewarded_interstitial;
    std::string app_open;
    bool rewarded_interstitial_required = false;
    ads::AdSdkConfig sdk;  // every unit above, with its fill and latency
};

}  // namespace bt
