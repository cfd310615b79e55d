// The ad manager's two banners: the smart banner and the large one (the medium rectangle).
// Each follows the game's wish: a Showing wish loads one (falling back through its unit ids)
// and the SDK displays it once filled; a Hiding wish destroys it, also while it loads.
#include "engine/core/log.h"
#include "game/ads/VelmoManager.h"

// Runs both banners through one set of load, hide and event methods, which take a flag for the
// large one and work on a slot of references into the manager's fields. A show call records the
// wish and starts a load at the first unit id; a failed load moves on to the next id until the
// list ends. Hiding takes the banner down and frees the slot for a new load. Reports come back
// through the manager's queue and are matched to the current banner by id, so late ones change
// nothing.
struct VelmoManager::BannerSlot {
    // References, so a write such as ++b.index changes the manager's own field. The slot is cheap
    // to build afresh in each method and must not outlive the manager.
    std::vector<std::string>& ids;
    std::unique_ptr<bt::ads::BannerView>& view;
    bool& loading;
    int32_t& index;
    BannerStatus& status;
    // Size and position are kept in the manager so that a fallback request asks for the same
    // banner as the first one did.
    bt::ads::AdSize& size;
    bt::ads::AdPosition& position;
    const char* name;           // in the line about a missing unit id
    // Logged when a show call comes before the SDK is up; load_uninit is the matching line of
    // load_banner's own check.
    const char* show_uninit;
    const char* load_uninit;
    const char* request_line;
    const char* loaded_line;
    const char* failed_line;
    const char* hide_line;
    const char* opened_line;
    const char* closed_line;
};

// The values are matched to the struct's members by order alone. Two swapped log lines would still
// compile, so a new member needs its value at the same place in both lists.
VelmoManager::BannerSlot VelmoManager::banner_slot(bool large) {
    if (large)
        return {BigBannerID,
                largeBannerView,
                isBigBannerLoading,
                BigBannerIndex,
                largeBannerStatus,
                largeBannerAdSize,
                largeBannerAdPosition,
                "large banner",
                "LargeBannerShow! Velmo is Not Initialized yet.",
                "LargeBannerLoad! Velmo is Not Initialized yet.",
                "<color=red>===================Large Rectangele Banner Request==================</color>",
                "HandleLargeBannerAdLoaded event received",
                "HandleFailedToReceiveLargeBannerAd event received with message: ",
                "HandleLargeBannerAdHide Call Received",
                "HandleLargeBannerAdOpened event received",
                "HandleLargeBannerAdClosed event received"};
    return {bannerID,
            bannerView,
            isBannerLoading,
            bannerIndex,
            bannerStatus,
            bannerAdSize,
            bannerAdPosition,
            "banner",
            "BannerShow! Velmo is Not Initialized yet.",
            "BannerLoad! Velmo is Not Initialized yet.",
            "<color=red>===================Banner Request==================</color>",
            "HandleBannerAdLoaded event received",
            "HandleFailedToReceiveBannerAd event received with message: ",
            "HandleBannerAdHide Call Received",
            "HandleBannerAdOpened event received",
            "HandleBannerAdClosed event received"};
}

namespace {

bt::ads::AdSize sdk_size(BannerSize size) {
    switch (size) {
        case BannerSize::SmartBanner: return bt::ads::AdSize::smart_banner();
        case BannerSize::MediumRectangle: return bt::ads::AdSize::medium_rectangle();
    }
    // Reached when an integer outside the enum was cast to BannerSize; the named sizes have
    // returned above.
    bt::log(VelmoManager::TAG, "unknown banner size ", static_cast<int>(size), "; a smart banner is asked for");
    return bt::ads::AdSize::smart_banner();
}

bt::ads::AdPosition sdk_position(int position) {
    // The facade passes the position as a plain int, so it is checked before the cast. Valid
    // values run from 0 to kAdPositionCount - 1; -1 or kAdPositionCount itself gives the top.
    if (position >= 0 && position < bt::ads::kAdPositionCount) return static_cast<bt::ads::AdPosition>(position);
    bt::log(VelmoManager::TAG, "unknown banner position ", position, "; the banner goes to the top");
    return bt::ads::AdPosition::Top;
}

}  // namespace

void VelmoManager::ShowBannerAd(BannerSize size, int bannerPosition) {
    if (!isInitialized) {
        log(banner_slot(false).show_uninit);
        return;
    }
    // The wish is recorded even if load_banner then returns because a load is under way; that
    // banner is left to finish under the Showing wish.
    bannerStatus = BannerStatus::Showing;
    load_banner(false, size, bannerPosition);
}

void VelmoManager::ShowLargeBannerAd(BannerSize size, int bannerPosition) {
    if (!isInitialized) {
        log(banner_slot(true).show_uninit);
        return;
    }
    largeBannerStatus = BannerStatus::Showing;
    load_banner(true, size, bannerPosition);
}

void VelmoManager::HideBannerAd() { hide_banner(false); }
void VelmoManager::HideLargeBannerAd() { hide_banner(true); }

void VelmoManager::load_banner(bool large, BannerSize size, int position) {
    BannerSlot b = banner_slot(large);
    if (!isInitialized) {
        log(b.load_uninit);
        return;
    }
    // A banner already loading keeps the size and position it was asked for with.
    if (b.loading) return;
    // Each new load starts again at the primary id, even if the last one ended on a fallback.
    b.index = 0;
    b.size = sdk_size(size);
    b.position = sdk_position(position);
    request_banner(large);
}

// Steps 3 and 4 of a load, for the first unit and for each fallback alike.
void VelmoManager::request_banner(bool large) {
    BannerSlot b = banner_slot(large);
    log(b.request_line);
    // Also takes down a banner that is on display, so a second show call removes the old one
    // before the new one has loaded. The listener goes first, so that the teardown is not
    // reported.
    if (b.view) {
        b.view->clear_listener();
        b.view->destroy();
        b.view.reset();
    }
    bt::ads::AdSdk* ads = sdk();
    // An empty id list ends here as well: index 0 is not below size 0. Clearing the loading flag
    // lets a later show call try again.
    if (!ads || b.index < 0 || b.index >= static_cast<int32_t>(b.ids.size())) {
        log(std::string("no ") + b.name + " ad unit id at position " + std::to_string(b.index) +
            (ads ? "" : " (and no advertising SDK)"));
        b.loading = false;
        return;
    }
    b.view = ads->create_banner(b.ids[static_cast<std::size_t>(b.index)], b.size, b.position);
    // Attached before load() so that the first report is not missed.
    b.view->set_listener(listen([this, large](const bt::ads::AdEvent& e) { on_banner(large, e); }));
    b.view->load(request());
    // Setting this after load() loses nothing: a report, however quick, waits in the queue until a
    // later step on this same thread.
    b.loading = true;
}

void VelmoManager::hide_banner(bool large) {
    // No banner can have been requested before the SDK is up, so the wish still has its initial
    // value, Hiding.
    if (!isInitialized) return;
    BannerSlot b = banner_slot(large);
    if (b.view) {
        b.view->clear_listener();
        b.view->destroy();
        b.view.reset();
        // The cleared listener will never report the end of this load, so the flag is reset here;
        // otherwise the next show call would stop at it.
        b.loading = false;
    }
    b.status = BannerStatus::Hiding;
}

void VelmoManager::on_banner(bool large, const bt::ads::AdEvent& e) {
    BannerSlot b = banner_slot(large);
    // A report can wait in the queue while its banner is replaced. After a fallback, for instance,
    // a leftover report of the first banner carries an id that no longer matches.
    if (!b.view || b.view->id() != e.ad_id) return;  // a banner taken down since
    using K = bt::ads::AdEventKind;
    switch (e.kind) {
        case K::Loaded:
            b.loading = false;
            log(b.loaded_line);
            if (b.status == BannerStatus::Hiding) {
                // Destroys the banner and empties the view that b refers to, so nothing below may
                // use b.view.
                hide_banner(large);
                log(b.hide_line);
            }
            break;
        case K::FailedToLoad:
            log(b.failed_line + e.message);
            // With three ids, failures at index 0 and 1 move on to 1 and 2, and a failure at 2
            // ends the load. The loading flag stays true between the tries, so a show call in the
            // meantime does not restart the chain.
            if (b.index < static_cast<int32_t>(b.ids.size()) - 1) {
                ++b.index;
                request_banner(large);
            } else {
                b.loading = false;
            }
            break;
        case K::Opening: log(b.opened_line); break;
        case K::Closed: log(b.closed_line); break;
        default: break;
    }
}
