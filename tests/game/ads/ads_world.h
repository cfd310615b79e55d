// An engine with the device and the advertising SDK's stand-in, for the ad manager and the
// app-open advert: every unit answers 0.5 s after it is asked (30 frames), the SDK starts in
// 0.25 s, and a video lasts 5 s.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "fake_ad_manager.h"
#include "game/ads/VelmoManager.h"
#include "sdk/ads/ads_service.h"

namespace ads_test {

using bt::ads::AdFormat;

// The ids here are the ones make_manager() and the app-open tests hand to their components; an id
// changed in one place has to change in the other.
inline bt::ads::AdSdkConfig world_config() {
    bt::ads::AdSdkConfig c;
    c.start_seconds = 0.25;
    c.video_seconds = 5;
    auto unit = [](const char* id, AdFormat f) { return bt::ads::AdUnitConfig{id, f, true, 0.5}; };
    // The rectangle is registered as a Banner, so requests_of(AdFormat::Banner) returns its
    // requests together with those of the plain banners.
    c.units = {unit("inter-1", AdFormat::Interstitial), unit("inter-2", AdFormat::Interstitial),
               unit("banner-1", AdFormat::Banner),      unit("banner-2", AdFormat::Banner),
               unit("banner-3", AdFormat::Banner),      unit("rect-1", AdFormat::Banner),
               unit("video-1", AdFormat::Rewarded),     unit("video-2", AdFormat::Rewarded),
               unit("ri-1", AdFormat::RewardedInterstitial), unit("open-1", AdFormat::AppOpen)};
    return c;
}

// The engine is built before SetUp() empties the log, so lines from adding the services do not
// reach a test. TearDown() clears the facade's lookup while the engine still exists.
class AdsWorld : public AdsTest {
protected:
    static constexpr double kAnswer = 0.5;

    AdsWorld() {
        engine.add_service<bt::Device>(true);
        service = &engine.add_service<bt::ads::AdsService>(world_config());
    }

    bt::ads::SimulatedAdSdk& sim() { return service->simulator(); }
    void frame() { engine.step(1.0 / 60); }
    // Rounded, not cut off: 0.25 + 0.5 + 0.05 s must give 48 frames even if the product lands just
    // below 48.
    void run(double seconds) { engine.run_frames(static_cast<int>(std::lround(seconds * 60))); }

    VelmoManager& make_manager(std::string name = "VelmoManager") {
        // The id lists are filled after the component is added, so they are in place before its
        // first frame or a call to initializeAds().
        auto& m = engine.create_object(std::move(name)).add_component<VelmoManager>();
        m.interID = {"inter-1", "inter-2"};
        m.bannerID = {"banner-1", "banner-2", "banner-3"};
        m.BigBannerID = {"rect-1"};
        m.rewardedID = {"video-1", "video-2"};
        m.rewardedInterstitialID = {"ri-1"};
        return m;
    }
    // Started and with its interstitial and video loaded.
    VelmoManager& started_manager(bool consent = true) {
        VelmoManager& m = make_manager();
        m.initializeAds(consent, nullptr);
        // SDK start, then the units' answer, then three spare frames.
        run(0.25 + kAnswer + 0.05);
        return m;
    }

    // Returns copies in the order of the simulator's list, so back() is the newest request of that
    // format.
    std::vector<bt::ads::AdRequestRecord> requests_of(AdFormat format) {
        std::vector<bt::ads::AdRequestRecord> out;
        for (auto& r : sim().requests())
            if (r.format == format) out.push_back(r);
        return out;
    }
    static int count_manager_line(const std::string& line) { return count_line(VelmoManager::TAG + line); }

    bt::Engine engine;
    // Owned by the engine; valid as long as the engine member lives.
    bt::ads::AdsService* service = nullptr;
};

}  // namespace ads_test
