// The ad manager's reflection, registration, SDK start, requests and per-frame step. The
// formats are in VelmoManager_banners.cpp and VelmoManager_fullscreen.cpp.
#include "game/ads/VelmoManager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "sdk/ads/ads_service.h"

namespace {
// Handles the ad manager's life outside the formats: one manager is registered, starts the SDK,
// then requests the full-screen adverts. SDK answers arrive as posts in the shared queue inbox_,
// and update() runs them before it hands over rewards. The handlers therefore change the manager's
// fields on the main thread, and the reward step works from flags those handlers have set.
// isInitialized has to be set first, because the load and show methods refuse to work without it.
std::string unit_of(const auto& ad) { return ad ? ad->unit() : std::string(); }
}  // namespace

// Scripts read the state; the advert fields read as the unit id of the advert held ("" for none).
BT_REFLECT(VelmoManager) {
    // Settings are registered as fields and the running state as readonly. Adverts and banner
    // sizes go through computed lambdas that turn them into strings, and RewardHandle shows just
    // whether a callback is held. The ops listed take no arguments; methods that need a callback,
    // a size or a handler are left out.
    t.static_field("adManager", &VelmoManager::adManager)
        .field("interID", &VelmoManager::interID)
        .field("bannerID", &VelmoManager::bannerID)
        .field("BigBannerID", &VelmoManager::BigBannerID)
        .field("rewardedID", &VelmoManager::rewardedID)
        .field("rewardedInterstitialID", &VelmoManager::rewardedInterstitialID)
        .field("isRewardedInterRequired", &VelmoManager::isRewardedInterRequired)
        .computed<std::string>("interstitial", [](const VelmoManager& m) { return unit_of(m.interstitial); })
        .computed<std::string>("bannerView", [](const VelmoManager& m) { return unit_of(m.bannerView); })
        .computed<std::string>("largeBannerView", [](const VelmoManager& m) { return unit_of(m.largeBannerView); })
        .computed<std::string>("rewardedAd", [](const VelmoManager& m) { return unit_of(m.rewardedAd); })
        .computed<std::string>("rewardedInterstitialAd",
                               [](const VelmoManager& m) { return unit_of(m.rewardedInterstitialAd); })
        .readonly("isInterLoading", &VelmoManager::isInterLoading)
        .readonly("isBannerLoading", &VelmoManager::isBannerLoading)
        .readonly("isBigBannerLoading", &VelmoManager::isBigBannerLoading)
        .readonly("isRewardedLoading", &VelmoManager::isRewardedLoading)
        .readonly("isRewardedInterLoading", &VelmoManager::isRewardedInterLoading)
        .readonly("interIndex", &VelmoManager::interIndex)
        .readonly("bannerIndex", &VelmoManager::bannerIndex)
        .readonly("BigBannerIndex", &VelmoManager::BigBannerIndex)
        .readonly("rewardedIndex", &VelmoManager::rewardedIndex)
        .readonly("rewardedInterIndex", &VelmoManager::rewardedInterIndex)
        .readonly("bannerStatus", &VelmoManager::bannerStatus)
        .readonly("largeBannerStatus", &VelmoManager::largeBannerStatus)
        .computed<std::string>("bannerAdSize", [](const VelmoManager& m) { return bt::ads::to_string(m.bannerAdSize); })
        .readonly("bannerAdPosition", &VelmoManager::bannerAdPosition)
        .computed<std::string>("largeBannerAdSize",
                               [](const VelmoManager& m) { return bt::ads::to_string(m.largeBannerAdSize); })
        .readonly("largeBannerAdPosition", &VelmoManager::largeBannerAdPosition)
        .readonly("consent", &VelmoManager::consent)
        .readonly("isInitialized", &VelmoManager::isInitialized)
        .computed<bool>("RewardHandle", [](const VelmoManager& m) { return static_cast<bool>(m.RewardHandle); })
        .readonly("isRewarded", &VelmoManager::isRewarded)
        .readonly("isRewardedInterClosed", &VelmoManager::isRewardedInterClosed)
        .readonly("isRewardedInterReward", &VelmoManager::isRewardedInterReward)
        .op("HideBannerAd", &VelmoManager::HideBannerAd)
        .op("HideLargeBannerAd", &VelmoManager::HideLargeBannerAd)
        .op("isInterstitialAdAvailable", &VelmoManager::isInterstitialAdAvailable)
        .op("ShowInterstitialAd", &VelmoManager::ShowInterstitialAd)
        .op("isRewardedAdAvailable", &VelmoManager::isRewardedAdAvailable)
        .op("LoadRewardedAd", &VelmoManager::LoadRewardedAd)
        .op("isRewardedInterstitialAdAvailable", &VelmoManager::isRewardedInterstitialAdAvailable);
}

VelmoManager::VelmoManager() = default;

// Copies the settings and leaves the rest at the initialisers in the class, so the copy gets its
// own queue, holds no advert and is not initialized. The link base is default-constructed rather
// than copied. A setting added to the class must be added here too, or copies silently lose it.
VelmoManager::VelmoManager(const VelmoManager& other)
    : bt::Component(other),
      AdManagerLink(),
      interID(other.interID),
      bannerID(other.bannerID),
      BigBannerID(other.BigBannerID),
      rewardedID(other.rewardedID),
      rewardedInterstitialID(other.rewardedInterstitialID),
      isRewardedInterRequired(other.isRewardedInterRequired) {}

VelmoManager::~VelmoManager() = default;

void VelmoManager::log(std::string_view msg) const { bt::log(TAG, msg); }

// ---------------------------------------------------------------- registration

void VelmoManager::awake() {
    // Every facade call asks for the registered manager (found afresh if it is gone).
    AdManagerLink::set_lookup([]() -> AdManagerLink* { return VelmoManager::sharedManager(); });
    // The result can be ignored: a manager that loses to a registered one has already asked for
    // its own game object to be destroyed.
    register_self();
}

// Makes this the registered manager, or removes it if another one is. It can run twice for the
// same manager, from sharedManager() and from awake(), so finding itself registered counts as
// success.
bool VelmoManager::register_self() {
    if (adManager == this) return true;
    if (adManager) {
        // The whole game object goes, with whatever other components it carries. The false return
        // keeps sharedManager() from handing out a manager about to disappear.
        bt::destroy(game_object());
        return false;
    }
    adManager = this;
    bt::Engine& engine = bt::Engine::get();
    engine.dont_destroy_on_load(game_object());
    // The device service is optional; without it registration still succeeds and the sleep setting
    // is left as it was.
    if (auto* device = engine.service<bt::Device>()) device->set_sleep_timeout(bt::Device::kNeverSleep);
    return true;
}

// Returns the registered manager or searches the scenes for one and registers it on the spot,
// which covers a call made before that manager's awake(). The result is null when there is no
// engine, no manager, or the one found loses the registration.
VelmoManager* VelmoManager::sharedManager() {
    if (adManager) return adManager.get();
    bt::Engine* engine = bt::Engine::current();
    if (!engine) return nullptr;
    VelmoManager* found = engine->find_object_of_type<VelmoManager>();
    if (found && found->register_self()) return found;
    return nullptr;
}

void VelmoManager::on_destroy() {
    // Nothing the SDK still has to say reaches a manager that is gone.
    for (auto* ad : {&interstitial, &rewardedAd, &rewardedInterstitialAd})
        if (*ad) (*ad)->clear_listener();
    for (auto* view : {&bannerView, &largeBannerView})
        if (*view) (*view)->clear_listener();
    // Posts already waiting in inbox_ capture this manager, but they are run from its own update()
    // alone, so they stay unrun once it is gone. The SDK's callbacks share ownership of the queue
    // and can still post to it.
    interstitial.reset();
    rewardedAd.reset();
    rewardedInterstitialAd.reset();
    bannerView.reset();
    largeBannerView.reset();
}

// ---------------------------------------------------------------- the SDK and its requests

bt::ads::AdSdk* VelmoManager::sdk() const {
    // Either the engine or its ads service may be absent. Both cases give null, which the callers
    // treat as a build without advertising.
    bt::Engine* engine = bt::Engine::current();
    auto* service = engine ? engine->service<bt::ads::AdsService>() : nullptr;
    return service ? &service->sdk() : nullptr;
}

// Reads consent at the moment of the request: true gives "npa" the value "0", false gives "1". A
// later initializeAds call changes the requests built after it, not those already sent.
bt::ads::AdRequest VelmoManager::request() const {
    return bt::ads::AdRequest::Builder().add_extra("npa", consent ? "0" : "1").build();
}

bt::ads::AdListener VelmoManager::listen(std::function<void(const bt::ads::AdEvent&)> handler) const {
    // The lambda owns a share of the queue and copies of the handler and the event, so the post
    // does not depend on the advert still existing when it runs. The handlers compare advert ids
    // to drop such late reports.
    return [queue = inbox_, handler = std::move(handler)](const bt::ads::AdEvent& e) {
        queue->post([handler, e] { handler(e); });
    };
}

void VelmoManager::initializeAds(bool consent_given, AdAction callBack) {
    log("InitializationCalling");
    consent = consent_given;
    bt::ads::AdSdk* ads = sdk();
    if (!ads) {
        log("Initialization Failed: this build has no advertising SDK");
        return;
    }
    // The callback is remembered by index, not by reference, because a further initializeAds call
    // may grow the vector and move its elements. Two calls made before the first answer use slots
    // 0 and 1.
    const std::size_t slot = init_callbacks_.size();
    init_callbacks_.push_back(std::move(callBack));
    ads->initialize([queue = inbox_, this, slot](const bt::ads::AdInitStatus&) {
        queue->post([this, slot] { on_initialized(slot); });
    });
}

void VelmoManager::on_initialized(std::size_t slot) {
    log("Initialization Successful");
    // Must come before the loads below, which log and return while this is false.
    isInitialized = true;
    LoadInterstitialAd();
    LoadRewardedAd();
    if (isRewardedInterRequired) LoadRewardedInterstitialAd();
    // Taken out of the vector before it runs, since the callback may call initializeAds and make
    // the vector reallocate. The slot is emptied rather than erased: erasing slot 0 would shift
    // slot 1 and break the index its pending answer holds.
    AdAction done = std::move(init_callbacks_[slot]);
    init_callbacks_[slot] = nullptr;
    if (done) done();
}

// ---------------------------------------------------------------- every frame

void VelmoManager::update() {
    // Running the queue first lets a reward that was waiting in it be handed over in this same
    // frame; the other order would delay it by one more.
    inbox_->run_pending();
    hand_over_rewards();
}

void VelmoManager::hand_over_rewards() {
    if (isRewarded) {
        log("Giving Reward");
        // Cleared before the callback, so one reported reward is handed over once even if the
        // callback throws.
        isRewarded = false;
        // A copy: the callback may ask for the next video, which replaces the handle.
        AdAction handle = RewardHandle;
        if (handle) handle();
        // If the callback already asked for a video and so started a load, this returns at the
        // loading flag and leaves that load alone.
        LoadRewardedAd();
    }
    if (isRewardedInterClosed) {
        log("Giving Reward For Rewarded Interstitial");
        isRewardedInterClosed = false;
        // Locking keeps the handler alive during the call. If it no longer exists nobody is told,
        // but the clean-up and reload below still happen.
        if (auto handler = _rewardedInterHandler.lock()) {
            if (isRewardedInterReward) {
                isRewardedInterReward = false;
                handler->onRewardGranted();
            } else {
                handler->onRewardAdDismissedBeforeGrant();
            }
        }
        _rewardedInterHandler.reset();
        // The dismissal has already started a load, so this does nothing while that one is under
        // way; it tries again if that load ended at once, for example for want of a unit id.
        LoadRewardedInterstitialAd();
    }
}
