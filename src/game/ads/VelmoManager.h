// VelmoManager: the ad manager, the one component that talks to the advertising SDK. It starts
// the SDK, keeps an interstitial and a rewarded video (and, when asked for, a rewarded
// interstitial) loaded or loading, falls back through each format's list of ad unit ids when
// a load fails, loads and takes down the two banners as the game wishes, and hands a rewarded
// video's reward to the game. The game reaches it only through the KivAdsManager facade: the
// first manager registers itself (surviving scene loads) and plugs into AdManagerLink.
//
// Threads: the SDK reports on its own thread. The listeners attached here only post to the
// manager's queue; the queue runs in update() on the main thread, before the reward steps,
// so every field below belongs to the main thread, and a reward reaches the game at the
// earliest in the frame after the SDK reported it. Reports of an advert the manager has since
// replaced or destroyed are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "game/ads/AdManagerLink.h"
#include "game/ads/BannerSize.h"
#include "game/ads/BannerStatus.h"
#include "game/ads/IRewardedInterstitialHandler.h"
#include "sdk/ads/ad_sdk.h"
#include "sdk/ads/main_thread_queue.h"

class VelmoManager : public bt::Component, public AdManagerLink {
    BT_COMPONENT(VelmoManager, bt::Component)
public:
    static constexpr const char* TAG = "Kiv Plugin:: VelmoManager:: ";
    static inline bt::Ref<VelmoManager> adManager;

    VelmoManager();
    VelmoManager(const VelmoManager& other);  // a template's copy: the settings, none of the state
    ~VelmoManager() override;

    // --- settings: ad unit ids, the primary first, then the fallbacks in order
    std::vector<std::string> interID;
    std::vector<std::string> bannerID;
    std::vector<std::string> BigBannerID;
    std::vector<std::string> rewardedID;
    std::vector<std::string> rewardedInterstitialID;
    bool isRewardedInterRequired = false;  // load a rewarded interstitial when the SDK starts

    // The registered manager; with none, the first one in the loaded scenes is registered.
    static VelmoManager* sharedManager();

    // --- what the facade forwards
    bool IsInitialized() override { return isInitialized; }
    void initializeAds(bool consent, AdAction callBack) override;
    void ShowBannerAd(BannerSize size, int bannerPosition) override;
    void HideBannerAd() override;
    void ShowLargeBannerAd(BannerSize size, int bannerPosition) override;
    void HideLargeBannerAd() override;
    bool isInterstitialAdAvailable() override;  // false also starts a load
    void ShowInterstitialAd() override;
    bool isRewardedAdAvailable() override;      // false also starts a load
    void ShowRewardedAd(AdAction callBack) override;
    void LoadRewardedAd();
    bool isRewardedInterstitialAdAvailable();   // false also starts a load
    void ShowRewardedInterstitialAd(std::weak_ptr<IRewardedInterstitialHandler> _delegate);

    // --- state (main thread)
    std::unique_ptr<bt::ads::FullScreenAd> interstitial;
    std::unique_ptr<bt::ads::BannerView> bannerView;
    std::unique_ptr<bt::ads::BannerView> largeBannerView;
    std::unique_ptr<bt::ads::FullScreenAd> rewardedAd;
    std::unique_ptr<bt::ads::FullScreenAd> rewardedInterstitialAd;
    bool isInterLoading = false, isBannerLoading = false, isBigBannerLoading = false, isRewardedLoading = false,
         isRewardedInterLoading = false;
    int32_t interIndex = 0, bannerIndex = 0, BigBannerIndex = 0, rewardedIndex = 0, rewardedInterIndex = 0;
    BannerStatus bannerStatus = BannerStatus::Hiding;
    BannerStatus largeBannerStatus = BannerStatus::Hiding;
    bt::ads::AdSize bannerAdSize = bt::ads::AdSize::smart_banner();
    bt::ads::AdPosition bannerAdPosition = bt::ads::AdPosition::Top;
    bt::ads::AdSize largeBannerAdSize = bt::ads::AdSize::medium_rectangle();
    bt::ads::AdPosition largeBannerAdPosition = bt::ads::AdPosition::BottomRight;
    bool consent = false;        // decides the requests' "npa" extra
    bool isInitialized = false;  // the SDK's start has completed
    AdAction RewardHandle;       // the callback of the last rewarded video shown
    bool isRewarded = false;     // a reward the SDK reported, not yet handed to the game
    std::weak_ptr<IRewardedInterstitialHandler> _rewardedInterHandler;
    bool isRewardedInterClosed = false, isRewardedInterReward = false;

protected:
    void awake() override;
    void update() override;
    void on_destroy() override;

private:
    // One banner slot: the small banner or the large one, with the fields that are its own.
    struct BannerSlot;
    BannerSlot banner_slot(bool large);

    void log(std::string_view msg) const;
    bool register_self();                       // H; false when another manager is registered
    bt::ads::AdSdk* sdk() const;                // the engine's advertising SDK, or null
    bt::ads::AdRequest request() const;         // with the "npa" extra of `consent`
    // A listener for an advert: on the SDK's thread it only posts the report to the queue,
    // where `handler` takes it on the main thread.
    bt::ads::AdListener listen(std::function<void(const bt::ads::AdEvent&)> handler) const;

    void LoadInterstitialAd();
    void request_interstitial();
    void on_interstitial(const bt::ads::AdEvent& e);
    void load_banner(bool large, BannerSize size, int position);
    void request_banner(bool large);
    void hide_banner(bool large);
    void on_banner(bool large, const bt::ads::AdEvent& e);
    void request_rewarded();
    void on_rewarded(const bt::ads::AdEvent& e);
    void LoadRewardedInterstitialAd();
    void request_rewarded_interstitial();
    void on_rewarded_interstitial_loaded(bt::ads::AdLoadResult result);
    void on_rewarded_interstitial(const bt::ads::AdEvent& e);
    void on_initialized(std::size_t callback);
    void hand_over_rewards();                   // F4 and G4

    std::shared_ptr<bt::ads::MainThreadQueue> inbox_ = std::make_shared<bt::ads::MainThreadQueue>();
    std::vector<AdAction> init_callbacks_;      // by initializeAds call, run when each start answers
};
