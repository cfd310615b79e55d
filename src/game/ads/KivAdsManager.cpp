#include "game/ads/KivAdsManager.h"

#include "engine/core/log.h"

// Scripts may set the flags and make the calls that need no action; the banner calls use the
// size the game always pairs with them.
BT_REFLECT(KivAdsManager) {
    t.static_field("m_consent", &KivAdsManager::m_consent)
        .static_field("isInitialized", &KivAdsManager::isInitialized)
        .static_op("InitializeAds", +[](bool consent) { KivAdsManager::InitializeAds(consent, nullptr); })
        .static_op("ShowBannerAd", +[](int position) { KivAdsManager::ShowBannerAd(BannerSize::SmartBanner, position); })
        .static_op("HideBannerAd", &KivAdsManager::HideBannerAd)
        .static_op("ShowRectBanner",
                   +[](int position) { KivAdsManager::ShowRectBanner(BannerSize::MediumRectangle, position); })
        .static_op("HideLargeBanner", &KivAdsManager::HideLargeBanner)
        .static_op("ShowInterstitialAd", &KivAdsManager::ShowInterstitialAd)
        .static_op("ShowRewardedAd", +[] { KivAdsManager::ShowRewardedAd(nullptr, nullptr); });
}

void KivAdsManager::log(std::string_view msg) { bt::log(TAG, msg); }

bool KivAdsManager::IsInitialized() {
    if (isInitialized) return true;
    AdManagerLink* manager = AdManagerLink::find();
    return manager && manager->IsInitialized();
}

void KivAdsManager::InitializeAds(bool consent, AdAction callBack) {
    log("Initialize Calling");
    m_consent = consent;
    if (AdManagerLink* manager = AdManagerLink::find()) manager->initializeAds(consent, std::move(callBack));
    log("Initialize Called");
}

void KivAdsManager::ShowBannerAd(BannerSize size, int bannerPosition) {
    log("ShowBanner Called");
    if (AdManagerLink* manager = AdManagerLink::find()) manager->ShowBannerAd(size, bannerPosition);
}

void KivAdsManager::HideBannerAd() {
    log("HideBanner Called");
    if (AdManagerLink* manager = AdManagerLink::find()) manager->HideBannerAd();
}

void KivAdsManager::ShowRectBanner(BannerSize size, int bannerPosition) {
    log("ShowLargeBanner Called");
    if (AdManagerLink* manager = AdManagerLink::find()) manager->ShowLargeBannerAd(size, bannerPosition);
}

void KivAdsManager::HideLargeBanner() {
    log("HideLargeBanner Called");
    if (AdManagerLink* manager = AdManagerLink::find()) manager->HideLargeBannerAd();
}

void KivAdsManager::ShowInterstitialAd() {
    log("InterstitialAd Called");
    AdManagerLink* manager = AdManagerLink::find();
    // An interstitial that is not ready is skipped; asking has already started its load.
    if (manager && manager->isInterstitialAdAvailable()) manager->ShowInterstitialAd();
}

void KivAdsManager::ShowRewardedAd(AdAction callback, AdAction noVideoAvailable) {
    log("RewardedAd Called");
    // With no ad manager at all the call ends here: the no-video action belongs to a manager that
    // has nothing loaded, and a game without adverts offers no video to miss.
    AdManagerLink* manager = AdManagerLink::find();
    if (!manager) return;
    if (manager->isRewardedAdAvailable())
        manager->ShowRewardedAd(std::move(callback));
    else if (noVideoAvailable)
        noVideoAvailable();
}
