// AdManagerLink: what the ads facade forwards to, answered by the ad manager. The manager fills
// the registration point with a look-up that returns it (or null when it is gone); the facade
// asks the look-up on every call, so it never holds on to a manager that has been destroyed.
// With no look-up registered, or one that finds nothing, the facade runs without adverts.
#pragma once

#include <functional>

#include "game/ads/BannerSize.h"

using AdAction = std::function<void()>;  // a completion or no-video action; may be empty

class AdManagerLink {
public:
    using Lookup = std::function<AdManagerLink*()>;

    virtual ~AdManagerLink() = default;

    virtual bool IsInitialized() = 0;               // the SDK's start has completed
    virtual void initializeAds(bool consent, AdAction callBack) = 0;
    virtual void ShowBannerAd(BannerSize size, int bannerPosition) = 0;
    virtual void HideBannerAd() = 0;
    virtual void ShowLargeBannerAd(BannerSize size, int bannerPosition) = 0;
    virtual void HideLargeBannerAd() = 0;
    virtual bool isInterstitialAdAvailable() = 0;   // false also starts a load
    virtual void ShowInterstitialAd() = 0;
    virtual bool isRewardedAdAvailable() = 0;       // false also starts a load
    // `callBack` runs on the main thread once the player has earned the reward.
    virtual void ShowRewardedAd(AdAction callBack) = 0;

    static void set_lookup(Lookup lookup);  // an empty look-up unregisters
    static AdManagerLink* find();           // the manager, or null
};
