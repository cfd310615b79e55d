// BannerView: a banner of the advertising SDK. Made from an ad unit, a size and a position;
// a load fills it, and a filled banner is on screen until it is destroyed (or its owner lets
// go of it). Events go to the listener on the SDK's thread; after clear_listener() or
// destroy() none arrive.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/ads/ad_event.h"
#include "sdk/ads/ad_request.h"
#include "sdk/ads/ad_types.h"

namespace bt::ads {

class BannerView {
public:
    virtual ~BannerView() = default;

    virtual uint64_t id() const = 0;
    virtual const std::string& unit() const = 0;
    virtual AdSize size() const = 0;
    virtual AdPosition position() const = 0;

    virtual void set_listener(AdListener listener) = 0;
    virtual void clear_listener() = 0;
    virtual void load(const AdRequest& request) = 0;  // loaded / failed to load, later
    virtual bool is_loaded() const = 0;               // filled, so on screen
    virtual void destroy() = 0;                       // off screen for good; a load under way is dropped
};

}  // namespace bt::ads
