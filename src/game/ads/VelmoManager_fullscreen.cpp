// The ad manager's full-screen formats: the interstitial, the rewarded video and the rewarded
// interstitial, each loaded with fallback through its unit ids and reloaded after use.
#include <exception>
#include <stdexcept>

#include "engine/core/log.h"
#include "game/ads/VelmoManager.h"

using bt::ads::AdEvent;
using bt::ads::AdEventKind;
using bt::ads::AdFormat;

namespace {

// The unit id at `index`, or a clear failure.
const std::string& unit_at(const std::vector<std::string>& ids, int32_t index, const char* what) {
    // An empty list fails for index 0 too. The request methods catch the exception, log it and
    // clear their loading flag, so a missing id ends the load without reaching the game.
    if (index < 0 || index >= static_cast<int32_t>(ids.size()))
        throw std::out_of_range(std::string("no ") + what + " ad unit id at position " + std::to_string(index));
    return ids[static_cast<std::size_t>(index)];
}

// Tells whether an id follows `index`. The size is cast to a signed type before the subtraction,
// so an empty list gives 0 < -1, which is false, where an unsigned size would wrap round. With two
// ids, index 0 has a fallback and index 1 has none.
bool has_fallback(const std::vector<std::string>& ids, int32_t index) {
    return index < static_cast<int32_t>(ids.size()) - 1;
}

}  // namespace

// ---------------------------------------------------------------- interstitial

bool VelmoManager::isInterstitialAdAvailable() {
    if (!isInitialized) {
        log("isInterstitialAvailable! Velmo is Not Initialized yet.");
        return false;
    }
    // An advert that exists may still be loading or have failed, so its presence is not enough.
    // While it loads, the call below returns at the loading flag.
    if (interstitial && interstitial->is_loaded()) return true;
    LoadInterstitialAd();
    return false;
}

void VelmoManager::ShowInterstitialAd() {
    if (!isInitialized) {
        log("InterstitialShow! Velmo is Not Initialized yet.");
        return;
    }
    try {
        // If none is loaded, nothing is shown now: the check starts a load, and the game has to
        // ask again later.
        if (isInterstitialAdAvailable()) interstitial->show();
    } catch (const std::exception& e) {
        log(std::string("InterstitialShow Failed! ") + e.what());
    }
}

void VelmoManager::LoadInterstitialAd() {
    if (!isInitialized) {
        log("InterstitialLoad! Velmo is Not Initialized yet.");
        return;
    }
    // One load at a time: a second request would destroy the advert being loaded and start again
    // from the primary id. There is no such guard for an advert already loaded, which a new load
    // replaces.
    if (isInterLoading) return;
    interIndex = 0;
    request_interstitial();
}

// Replaces the interstitial with a new one for the unit at interIndex. It serves the first try and
// the fallbacks, so the caller sets the index beforehand.
void VelmoManager::request_interstitial() {
    try {
        if (interstitial) {
            // Detached before destroy(), so that the old advert's end is not reported and taken
            // for the start of another reload.
            interstitial->clear_listener();
            interstitial->destroy();
            interstitial.reset();
        }
        bt::ads::AdSdk* ads = sdk();
        if (!ads) throw std::runtime_error("this build has no advertising SDK");
        interstitial = ads->create_full_screen(AdFormat::Interstitial, unit_at(interID, interIndex, "interstitial"));
        interstitial->set_listener(listen([this](const AdEvent& e) { on_interstitial(e); }));
        interstitial->load(request());
        // Reports are handled from the queue on this thread, so none can clear the flag before it
        // is set here.
        isInterLoading = true;
    } catch (const std::exception& e) {
        log(std::string("InterstitialAd Load Failed with errorr: ") + e.what());
        // Left true, the flag would make every later load return at once.
        isInterLoading = false;
    }
}

void VelmoManager::on_interstitial(const AdEvent& e) {
    if (!interstitial || interstitial->id() != e.ad_id) return;  // an interstitial replaced since
    switch (e.kind) {
        case AdEventKind::Loaded:
            isInterLoading = false;
            log("HandleInterstitialAdLoaded event received");
            break;
        case AdEventKind::FailedToLoad:
            log("HandleFailedToReceiveInterstitialAd event received with message: " + e.message);
            // The loading flag stays true while the next id is tried. With ids at 0 and 1, a
            // failure at 0 requests 1, and a failure at 1 ends the load.
            if (has_fallback(interID, interIndex)) {
                ++interIndex;
                request_interstitial();
            } else {
                isInterLoading = false;
            }
            break;
        case AdEventKind::Opening: log("HandleInterstitialAdOpened event received"); break;
        case AdEventKind::Closed:
            log("HandleInterstitialAdClosed event received");
            // The next interstitial is requested as soon as this one is closed. The loading flag
            // was cleared when it loaded, so the request goes through.
            LoadInterstitialAd();
            break;
        default: break;
    }
}

// ---------------------------------------------------------------- rewarded video

bool VelmoManager::isRewardedAdAvailable() {
    if (!isInitialized) {
        log("RewaredAvailable! Velmo is Not Initialized yet.");
        return false;
    }
    if (rewardedAd && rewardedAd->is_loaded()) return true;
    LoadRewardedAd();
    return false;
}

void VelmoManager::ShowRewardedAd(AdAction callBack) {
    // A reward still marked from an earlier video must not be paid out through the callback of
    // this one.
    isRewarded = false;
    if (!isInitialized) {
        log("RewardedShow! Velmo is Not Initialized yet.");
        return;
    }
    try {
        if (isRewardedAdAvailable()) {
            // Stored just when a video is loaded, so a refused call leaves the earlier callback in
            // place. It is set before show(), ready for the reward report that hand_over_rewards()
            // acts on.
            RewardHandle = std::move(callBack);
            rewardedAd->show();
        }
    } catch (const std::exception& e) {
        log(std::string("RewardedVideoShow! ") + e.what());
    }
}

// Starts a load from the primary id unless one is running. Besides the availability check,
// on_initialized() and hand_over_rewards() call it, the latter to replace a video that has paid
// its reward.
void VelmoManager::LoadRewardedAd() {
    if (!isInitialized) {
        log("RewardedLoad! Velmo is Not Initialized yet.");
        return;
    }
    if (isRewardedLoading) return;
    rewardedIndex = 0;
    request_rewarded();
}

// Drops the current video and requests one for the unit at rewardedIndex. Without an SDK or a unit
// id it leaves no video held and the loading flag false, so a later call can try again.
void VelmoManager::request_rewarded() {
    if (rewardedAd) {
        rewardedAd->clear_listener();
        rewardedAd->destroy();
        rewardedAd.reset();
    }
    bt::ads::AdSdk* ads = sdk();
    try {
        if (!ads) throw std::runtime_error("this build has no advertising SDK");
        rewardedAd = ads->create_full_screen(AdFormat::Rewarded, unit_at(rewardedID, rewardedIndex, "rewarded"));
    } catch (const std::exception& e) {
        log(std::string("RewardedAd Load Failed: ") + e.what());
        isRewardedLoading = false;
        return;
    }
    rewardedAd->set_listener(listen([this](const AdEvent& e) { on_rewarded(e); }));
    rewardedAd->load(request());
    isRewardedLoading = true;
}

void VelmoManager::on_rewarded(const AdEvent& e) {
    // After a fallback or a reload, reports of the previous video may still be in the queue; their
    // id differs from the current one's.
    if (!rewardedAd || rewardedAd->id() != e.ad_id) return;  // a video replaced since
    switch (e.kind) {
        case AdEventKind::Loaded:
            isRewardedLoading = false;
            log("HandleRewardedAdLoaded event received");
            break;
        case AdEventKind::FailedToLoad:
            log("HandleRewardedAdFailedToLoad event received with message: " + e.message);
            if (has_fallback(rewardedID, rewardedIndex)) {
                ++rewardedIndex;
                // Runs from the queue and not inside the advert's own callback, so the request may
                // destroy the advert whose failure is being handled.
                request_rewarded();
            } else {
                isRewardedLoading = false;
            }
            break;
        case AdEventKind::Opening: log("HandleRewardedAdOpening event received"); break;
        // Closing starts no load. After a reward hand_over_rewards() does that; otherwise it is
        // left to a later availability check that finds no loaded video.
        case AdEventKind::Closed: log("HandleRewardedAdClosed event received"); break;
        case AdEventKind::EarnedReward:
            log("HandleRewardedAdRewarded event received");
            // Just marks the reward. The callback runs from hand_over_rewards(), after the queue
            // has been worked through in the same update().
            isRewarded = true;
            break;
        case AdEventKind::FailedToShow:
            log("HandleRewardedAdFailedToShow event received with message: " + e.message);
            break;
        default: break;
    }
}

// ---------------------------------------------------------------- rewarded interstitial

bool VelmoManager::isRewardedInterstitialAdAvailable() {
    if (!isInitialized) {
        log("isRewardedInterstitialAvailable! Velmo is Not Initialized yet.");
        return false;
    }
    // Presence is enough here: this format's advert is stored once its load has succeeded, so
    // there is no half-loaded object to test for.
    if (rewardedInterstitialAd) return true;
    LoadRewardedInterstitialAd();
    return false;
}

void VelmoManager::ShowRewardedInterstitialAd(std::weak_ptr<IRewardedInterstitialHandler> _delegate) {
    if (!isInitialized) {
        log("ShowRewardedInterstitialAvailable! Velmo is Not Initialized yet.");
        return;
    }
    // Unlike the other show methods, this one starts no load when there is no advert; the
    // availability check does that. The handler is not kept and hears nothing.
    if (!rewardedInterstitialAd) return;
    log("Showing RewardedInterstitialAd");
    // Both flags describe one showing. A reward left over from an earlier advert, for instance one
    // whose handler had expired, would otherwise count for this one.
    isRewardedInterClosed = false;
    isRewardedInterReward = false;
    _rewardedInterHandler = std::move(_delegate);
    // The reward callback just posts a flag to the queue. The handler is told after the dismissal,
    // when hand_over_rewards() reads the flag to choose between onRewardGranted and
    // onRewardAdDismissedBeforeGrant.
    rewardedInterstitialAd->show([queue = inbox_, this](const bt::ads::AdReward&) {
        queue->post([this] { isRewardedInterReward = true; });
    });
}

void VelmoManager::LoadRewardedInterstitialAd() {
    if (!isInitialized) {
        log("LoadRewardedInterstitialAvailable! Velmo is Not Initialized yet.");
        return;
    }
    if (isRewardedInterLoading) return;
    rewardedInterIndex = 0;
    request_rewarded_interstitial();
}

// Requests the unit at rewardedInterIndex. This format's SDK call delivers a finished advert or an
// error to a callback, so nothing is created or destroyed here, and an advert already held stays
// until the new one replaces it.
void VelmoManager::request_rewarded_interstitial() {
    bt::ads::AdSdk* ads = sdk();
    std::string unit;
    try {
        if (!ads) throw std::runtime_error("this build has no advertising SDK");
        unit = unit_at(rewardedInterstitialID, rewardedInterIndex, "rewarded interstitial");
    } catch (const std::exception& e) {
        log(std::string("RewardedInterstitial load Failed: ") + e.what());
        isRewardedInterLoading = false;
        return;
    }
    isRewardedInterLoading = true;
    // No extra: rewarded interstitials are asked for without the consent flag.
    ads->load_full_screen(AdFormat::RewardedInterstitial, unit, bt::ads::AdRequest{},
                          [queue = inbox_, this](bt::ads::AdLoadResult result) {
                              // The result carries an advert with a single owner, and a lambda
                              // holding it directly could not be copied. Behind a shared pointer
                              // it can travel in a copyable lambda, and it is moved out once on
                              // the main thread.
                              auto parcel = std::make_shared<bt::ads::AdLoadResult>(std::move(result));
                              queue->post([this, parcel] { on_rewarded_interstitial_loaded(std::move(*parcel)); });
                          });
}

// Takes the outcome of one try on the main thread: stores the advert, or moves to the next unit
// id. The loading flag is cleared when an advert arrives or the ids run out, not between tries.
void VelmoManager::on_rewarded_interstitial_loaded(bt::ads::AdLoadResult result) {
    if (!result.ad) {
        // The error may be missing as well as the advert, so it is tested before its message is
        // read.
        log("RewardedInterstitial load Failed: " + (result.error ? result.error->message : std::string("no advert")));
        if (has_fallback(rewardedInterstitialID, rewardedInterIndex)) {
            ++rewardedInterIndex;
            request_rewarded_interstitial();
        } else {
            isRewardedInterLoading = false;
        }
        return;
    }
    rewardedInterstitialAd = std::move(result.ad);
    // The listener can be attached only now, since there was no advert object during the load; it
    // serves for the events of showing.
    rewardedInterstitialAd->set_listener(listen([this](const AdEvent& e) { on_rewarded_interstitial(e); }));
    isRewardedInterLoading = false;
    log("RewardedInterstitial loaded");
}

void VelmoManager::on_rewarded_interstitial(const AdEvent& e) {
    if (!rewardedInterstitialAd || rewardedInterstitialAd->id() != e.ad_id) return;
    switch (e.kind) {
        case AdEventKind::FailedToShow:
            // An advert that could not be shown is dropped, so the next availability check finds
            // none and starts a load.
            rewardedInterstitialAd.reset();
            log("Rewarded interstitial ad has failed to present.");
            break;
        case AdEventKind::Presented: log("Rewarded interstitial ad has presented."); break;
        case AdEventKind::Dismissed:
            log("Rewarded interstitial ad has dismissed presentation.");
            // Emptied before the new load, because a used advert left in place would still count
            // as available.
            rewardedInterstitialAd.reset();
            LoadRewardedInterstitialAd();
            // Picked up by hand_over_rewards() later in the same update(), which then tells the
            // handler whether the reward was earned.
            isRewardedInterClosed = true;
            break;
        case AdEventKind::Paid: log("Rewarded interstitial ad has received a paid event."); break;
        default: break;
    }
}
