/*
 * Creates the menu's two advert objects and fills each with its ad unit ids from the loaded
 * content, so an id is changed in the content and not here.
 */
#include "scenes/menu/adverts.h"

#include "game/ads/AppOpenAdManager.h"
#include "game/ads/VelmoManager.h"

namespace bt::build::menu {

void build_adverts(Scene& scene, const GameContent& content) {
    auto& manager = scene.create_object("VelmoManager").add_component<VelmoManager>();
    manager.interID = content.ads.interstitial;
    manager.bannerID = content.ads.banner;
    manager.BigBannerID = content.ads.large_banner;
    manager.rewardedID = content.ads.rewarded;
    manager.rewardedInterstitialID = content.ads.rewarded_interstitial;
    manager.isRewardedInterRequired = content.ads.rewarded_interstitial_required;

    // App-open adverts have a manager of their own, so their id is not among those above.
    auto& app_open = scene.create_object("AppOpenAdManager").add_component<AppOpenAdManager>();
    app_open.AppOpenID = content.ads.app_open;
}

}  // namespace bt::build::menu
