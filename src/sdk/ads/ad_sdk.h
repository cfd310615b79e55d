// AdSdk: the advertising SDK as the game's ad code sees it. The stand-in is SimulatedAdSdk;
// a phone build would put the platform's SDK behind the same calls.
//
// Every call is made from the game's main thread. Completions and advert events arrive on the
// SDK's own thread, some time later.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ads/ad_request.h"
#include "sdk/ads/ad_types.h"
#include "sdk/ads/banner_view.h"
#include "sdk/ads/full_screen_ad.h"

namespace bt::ads {

// What a load through a completion delivers: the advert, or the error (never both).
struct AdLoadResult {
    std::unique_ptr<FullScreenAd> ad;
    std::optional<AdError> error;
};

class AdSdk {
public:
    using InitCompletion = std::function<void(const AdInitStatus&)>;
    using LoadCompletion = std::function<void(AdLoadResult)>;

    virtual ~AdSdk() = default;

    // The completion runs once the SDK has started (each call gets its own answer).
    virtual void initialize(InitCompletion done) = 0;

    virtual std::unique_ptr<BannerView> create_banner(const std::string& unit, AdSize size, AdPosition position) = 0;
    // An advert of a full-screen format, to be loaded; a banner format makes one that fails
    // to load, saying so.
    virtual std::unique_ptr<FullScreenAd> create_full_screen(AdFormat format, const std::string& unit) = 0;
    // Creates and loads in one: `done` receives the loaded advert or the error.
    virtual void load_full_screen(AdFormat format, const std::string& unit, const AdRequest& request,
                                  LoadCompletion done, AdOrientation orientation = AdOrientation::LandscapeLeft) = 0;
};

}  // namespace bt::ads
