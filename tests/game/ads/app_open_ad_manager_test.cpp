// The app-open advert: shown the moment its first load succeeds, once a launch; a later copy
// removes itself; the request's "npa" follows the stored "ConsentValue".
#include "game/ads/AppOpenAdManager.h"

#include <algorithm>
#include <optional>

#include "ads_world.h"
#include "engine/store/settings_store.h"

namespace {

using ads_test::AdsWorld;
using bt::ads::AdFormat;

// A component made here loads on its first frame, so a test can still set the unit's fill or
// latency, or call LoadAd() itself, before anything is requested.
class AppOpenTest : public AdsWorld {
protected:
    AppOpenAdManager& make(std::string name = "AppOpenAdManager") {
        auto& a = engine.create_object(std::move(name)).add_component<AppOpenAdManager>();
        a.AppOpenID = "open-1";
        return a;
    }
    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const auto& l : bt::Log::captured())
            if (l.rfind("KivPlugin:: ", 0) == 0) out.push_back(l.substr(12));
        return out;
    }
};

TEST_F(AppOpenTest, TheFirstLoadIsShownAtOnceAndOnlyOnce) {
    AppOpenAdManager& a = make();
    EXPECT_TRUE(requests_of(AdFormat::AppOpen).empty()) << "it loads on its first frame";
    frame();
    ASSERT_EQ(requests_of(AdFormat::AppOpen).size(), 1u);
    EXPECT_EQ(requests_of(AdFormat::AppOpen)[0].unit, "open-1");
    // 31 frames: 30 for the unit's answer and one more for the advert to be up.
    run(kAnswer + 1.0 / 60);
    ASSERT_TRUE(sim().screen().full_screen);
    EXPECT_EQ(sim().screen().full_screen->format, AdFormat::AppOpen);
    EXPECT_TRUE(a.IsAdAvailable());
    EXPECT_FALSE(a.firstRunOnly);
    EXPECT_TRUE(a.isShowingAd);
    // The order matters: the load is reported, the callbacks are registered, and then the advert
    // is shown, so the display, impression and payment events find their handlers.
    EXPECT_EQ(lines(), (std::vector<std::string>{"AdLoaded Successfully", "Functions Registered", "Show Ad Successfully Called",
                                                 "Displayed app open ad", "Recorded ad impression",
                                                 "Received paid event. (currency: USD, value: 8000"}));
    // Asking again while the advert is up reports it as available but adds no further line about
    // showing it.
    a.ShowAdIfAvailable();  // on screen already
    EXPECT_EQ(lines().back(), "IsAdAvailable: True");
    // The close reaches the component during the next frame, so the frame has to run before the
    // checks.
    sim().close_shown();
    frame();
    EXPECT_EQ(lines().back(), "Closed app open ad");
    EXPECT_FALSE(a.IsAdAvailable());
    EXPECT_FALSE(a.isShowingAd);
    run(5);
    EXPECT_EQ(requests_of(AdFormat::AppOpen).size(), 1u) << "nothing loads again";
    a.ShowAdIfAvailable();
    const auto said = lines();
    EXPECT_EQ(std::count(said.begin(), said.end(), "IsAdAvailable: False"), 2);
}

TEST_F(AppOpenTest, ALaterCopyRemovesItselfAndLoadsNothing) {
    AppOpenAdManager& first = make();
    frame();
    // A Ref is used because the second object destroys itself within the run; the Ref then reads
    // as empty, where a plain reference would dangle.
    bt::Ref<bt::GameObject> second(&make("Second").game_object());
    run(0.1);
    EXPECT_FALSE(second);
    EXPECT_EQ(AppOpenAdManager::Instance(), &first);
    EXPECT_EQ(requests_of(AdFormat::AppOpen).size(), 1u);
}

TEST_F(AppOpenTest, AFailedLoadIsLoggedAndNothingFollows) {
    // The unit still answers after 0.5 s, but with a failure. The five further seconds below show
    // that the component does not try again.
    sim().set_unit_fill("open-1", false);
    AppOpenAdManager& a = make();
    run(1);
    EXPECT_EQ(lines(), std::vector<std::string>{"Failed to load the ad. (reason: No fill.)"});
    EXPECT_FALSE(a.IsAdAvailable());
    EXPECT_FALSE(sim().screen().full_screen);
    run(5);
    EXPECT_EQ(requests_of(AdFormat::AppOpen).size(), 1u);
}

TEST_F(AppOpenTest, RequestIsPersonalisedOnlyWhenConsentIsTwo) {
    struct Case {
        std::optional<int> stored;
        // The absent case must come first: once a value is stored, it stays stored for the rest of
        // the loop.
        const char* npa;
    } cases[] = {{std::nullopt, "1"}, {0, "1"}, {1, "1"}, {2, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        if (c.stored) engine.store().set_int("ConsentValue", *c.stored);
        // LoadAd() is called directly and no frame is run, so the newest request is the one made
        // with this case's consent. Absent, 0 and 1 all ask for non-personalised adverts.
        make().LoadAd();
        EXPECT_EQ(requests_of(AdFormat::AppOpen).back().request.extra("npa"), c.npa);
    }
}

TEST_F(AppOpenTest, AFailureToPresentDropsTheAdvert) {
    // Slowed from 0.5 to 1 s so that the interstitial, requested one frame later, loads first and
    // takes the screen.
    ASSERT_TRUE(sim().set_unit_latency("open-1", 1.0));
    AppOpenAdManager& a = make();
    frame();
    // Something else is on screen when it loads: the SDK refuses to present it.
    auto other = sim().create_full_screen(AdFormat::Interstitial, "inter-1");
    other->load(bt::ads::AdRequest{});
    run(kAnswer);
    other->show();
    // 30 and 36 frames after the first make about 1.1 s, just past the app-open unit's answer.
    run(kAnswer + 0.1);
    EXPECT_EQ(lines().back(), "Failed to present the ad (reason: Another advert is on screen.)");
    EXPECT_FALSE(a.IsAdAvailable());
    EXPECT_FALSE(a.isShowingAd);
}

}  // namespace
