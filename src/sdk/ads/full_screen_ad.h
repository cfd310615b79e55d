// FullScreenAd: an interstitial, rewarded video, rewarded interstitial or app-open advert of
// the advertising SDK. It is loaded with a request and shown once; the SDK reports on the
// listener (on its own thread) as for banners, and a show of a rewarded format calls
// `on_reward` too (also on the SDK's thread) once the video has played to its end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/ads/ad_event.h"
#include "sdk/ads/ad_request.h"
#include "sdk/ads/ad_types.h"

namespace bt::ads {

class FullScreenAd {
public:
    using RewardCallback = std::function<void(const AdReward&)>;

    virtual ~FullScreenAd() = default;

    virtual uint64_t id() const = 0;
    virtual AdFormat format() const = 0;
    virtual const std::string& unit() const = 0;

    virtual void set_listener(AdListener listener) = 0;
    virtual void clear_listener() = 0;
    virtual void load(const AdRequest& request) = 0;
    // Loaded and not shown yet. An advert shows once; show() makes this false.
    virtual bool is_loaded() const = 0;
    // Not loaded, or another advert on screen: failed to show, later. No event after destroy().
    virtual void show(RewardCallback on_reward = {}) = 0;
    virtual void destroy() = 0;
};

}  // namespace bt::ads
