// KivAdsManager: the static ads facade. Game code asks for every advert through it; each call
// writes its "Kiv Plugin::" line and forwards to the ad manager found through AdManagerLink.
// Without an ad manager every call writes its line and does nothing more, so the game runs
// complete without adverts.
#pragma once

#include <string_view>

#include "engine/core/reflect.h"
#include "game/ads/AdManagerLink.h"
#include "game/ads/BannerPosition.h"
#include "game/ads/BannerSize.h"

class KivAdsManager {
    BT_RECORD(KivAdsManager)
public:
    KivAdsManager() = delete;

    static constexpr const char* TAG = "Kiv Plugin::";
    static inline bool m_consent = false;      // the consent passed to the last InitializeAds
    static inline bool isInitialized = false;  // read by IsInitialized; nothing in the game sets it

    // The flag, or else whether the ad manager's SDK start has completed: the consent step then
    // starts the SDK only while it is not up yet.
    static bool IsInitialized();
    static void InitializeAds(bool consent, AdAction callBack);
    static void ShowBannerAd(BannerSize size, int bannerPosition);
    static void ShowBannerAd(BannerSize size, BannerPosition position) { ShowBannerAd(size, static_cast<int>(position)); }
    static void HideBannerAd();
    static void ShowRectBanner(BannerSize size, int bannerPosition);
    static void ShowRectBanner(BannerSize size, BannerPosition position) { ShowRectBanner(size, static_cast<int>(position)); }
    static void HideLargeBanner();
    static void ShowInterstitialAd();
    // `callback` runs once the reward is earned (a later frame); `noVideoAvailable` runs at once
    // when the manager has no video loaded. Either may be empty.
    static void ShowRewardedAd(AdAction callback, AdAction noVideoAvailable);

private:
    static void log(std::string_view msg);
};
