// The ad manager over the SDK stand-in: start, fallback, banner wishes, rewards handed over on
// the main thread, calls before the start, the "npa" extra, registration.
#include "game/ads/VelmoManager.h"

#include <algorithm>

#include "ads_world.h"
#include "game/ads/KivAdsManager.h"

namespace {

using ads_test::AdsTest;
using ads_test::AdsWorld;
using bt::ads::AdFormat;
using bt::ads::AdPosition;
using bt::ads::AdSize;

class ManagerTest : public AdsWorld {};

// Takes the start in three stages: asked for, answered by the SDK, taken over in a frame. Only the
// last may change the manager's flag, the facade's answer and the callback count, and the same
// frame already sends the first loads.
TEST_F(ManagerTest, StartLoadsAdvertsAndCallsBackOnTheMainThread) {
    VelmoManager& m = make_manager();
    int done = 0;
    KivAdsManager::InitializeAds(true, [&] { ++done; });
    EXPECT_FALSE(KivAdsManager::IsInitialized());
    // The SDK answers on its own thread; the manager takes the answer in its frame step only.
    sim().advance(0.25);
    EXPECT_FALSE(m.isInitialized);
    EXPECT_EQ(done, 0);
    frame();
    EXPECT_TRUE(m.isInitialized);
    EXPECT_TRUE(KivAdsManager::IsInitialized()) << "the facade reports the manager's start";
    EXPECT_EQ(done, 1);
    EXPECT_EQ(count_manager_line("InitializationCalling"), 1);
    EXPECT_EQ(count_manager_line("Initialization Successful"), 1);
    EXPECT_TRUE(m.isInterLoading && m.isRewardedLoading);
    EXPECT_FALSE(m.isRewardedInterLoading) << "no rewarded interstitial unless it is required";
    run(0.25 + kAnswer);  // the loads were asked for at the SDK's 0.25 s
    EXPECT_FALSE(m.isInterLoading || m.isRewardedLoading);
    EXPECT_TRUE(m.isInterstitialAdAvailable() && m.isRewardedAdAvailable());
    EXPECT_EQ(count_manager_line("HandleInterstitialAdLoaded event received"), 1);
    EXPECT_EQ(count_manager_line("HandleRewardedAdLoaded event received"), 1);
}

// A refusal moves the load on to the next unit, and the size and position of the first call must
// travel along. Units 1 and 2 refuse and unit 3 answers: three requests, two failure lines, one
// loaded line and a final index of 2, counted from 0.
TEST_F(ManagerTest, BannerFallsBackThroughUnitsKeepingFirstCall) {
    VelmoManager& m = started_manager();
    sim().set_unit_fill("banner-1", false);
    sim().set_unit_fill("banner-2", false);
    KivAdsManager::ShowBannerAd(BannerSize::SmartBanner, BannerPosition::Top);
    // The units are asked one after another, so three full answers are needed; the extra 0.05 s
    // leaves room for the frames that pass each answer on.
    run(3 * kAnswer + 0.05);
    const auto requests = requests_of(AdFormat::Banner);
    ASSERT_EQ(requests.size(), 3u);
    const char* units[] = {"banner-1", "banner-2", "banner-3"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(requests[i].unit, units[i]);
        EXPECT_EQ(requests[i].size, AdSize::smart_banner());
        EXPECT_EQ(requests[i].position, AdPosition::Top);
    }
    EXPECT_EQ(count_manager_line("<color=red>===================Banner Request==================</color>"), 3);
    EXPECT_EQ(count_manager_line("HandleFailedToReceiveBannerAd event received with message: No fill."), 2);
    EXPECT_EQ(count_manager_line("HandleBannerAdLoaded event received"), 1);
    EXPECT_EQ(m.bannerIndex, 2);
    EXPECT_FALSE(m.isBannerLoading);
    ASSERT_EQ(sim().screen().banners.size(), 1u);
    EXPECT_EQ(sim().screen().banners[0].unit, "banner-3");
}

// When the last unit refuses, the round ends without going back to the first unit and without a
// timer. Only a new ShowBannerAd starts over at index 0, so the count stays at 3 through the 2 s
// pause and the next request is for banner-1.
TEST_F(ManagerTest, AllBannerUnitsFailingShowNoneTillTheNextWish) {
    VelmoManager& m = started_manager();
    sim().set_fill(false);
    m.ShowBannerAd(BannerSize::SmartBanner, 0);
    run(3 * kAnswer + 0.05);
    EXPECT_FALSE(m.isBannerLoading);
    EXPECT_TRUE(sim().screen().banners.empty());
    EXPECT_EQ(requests_of(AdFormat::Banner).size(), 3u);
    run(2);
    EXPECT_EQ(requests_of(AdFormat::Banner).size(), 3u) << "nothing more until asked";
    sim().set_fill(true);
    m.ShowBannerAd(BannerSize::SmartBanner, 0);
    EXPECT_EQ(m.bannerIndex, 0);
    EXPECT_EQ(requests_of(AdFormat::Banner).back().unit, "banner-1");
}

// Hiding during a load drops the view and the loading flag within the call, not in a later frame.
// The SDK's answer then has no view to reach, so neither a banner nor a loaded line may follow.
// The second show cannot take up the old load and makes a request of its own.
TEST_F(ManagerTest, HidingABannerThatIsLoadingDestroysItAtOnce) {
    VelmoManager& m = started_manager();
    m.ShowBannerAd(BannerSize::SmartBanner, static_cast<int>(BannerPosition::Top));
    run(0.2);
    ASSERT_TRUE(m.isBannerLoading && m.bannerView);
    m.HideBannerAd();
    EXPECT_FALSE(m.bannerView);
    EXPECT_FALSE(m.isBannerLoading);
    EXPECT_EQ(m.bannerStatus, BannerStatus::Hiding);
    run(1);
    EXPECT_TRUE(sim().screen().banners.empty()) << "its answer never puts it on screen";
    EXPECT_EQ(count_manager_line("HandleBannerAdLoaded event received"), 0);
    m.ShowBannerAd(BannerSize::SmartBanner, static_cast<int>(BannerPosition::Top));
    EXPECT_EQ(m.bannerIndex, 0);
    EXPECT_EQ(requests_of(AdFormat::Banner).size(), 2u) << "a fresh load from the first unit";
    EXPECT_EQ(requests_of(AdFormat::Banner).back().unit, "banner-1");
    run(kAnswer);
    EXPECT_EQ(sim().screen().banners.size(), 1u);
}

// A show while a load is open sets the status back to Showing but starts no second load, so its
// new position is not taken. The first show makes a request, the hide destroys that view, the
// second show makes another and the third none: 2 in all.
TEST_F(ManagerTest, ShowDuringBannerLoadKeepsItsLoadPosition) {
    VelmoManager& m = started_manager();
    m.ShowBannerAd(BannerSize::SmartBanner, static_cast<int>(BannerPosition::Top));
    m.HideBannerAd();  // the game hides both banners before each show
    m.ShowBannerAd(BannerSize::SmartBanner, static_cast<int>(BannerPosition::Top));
    // Written directly because HideBannerAd would destroy the loading view, and the third show
    // would find no load to join.
    m.bannerStatus = BannerStatus::Hiding;
    m.ShowBannerAd(BannerSize::SmartBanner, static_cast<int>(BannerPosition::Bottom));
    EXPECT_EQ(m.bannerStatus, BannerStatus::Showing);
    EXPECT_EQ(m.bannerAdPosition, AdPosition::Top);
    EXPECT_EQ(requests_of(AdFormat::Banner).size(), 2u);
    run(kAnswer);
    ASSERT_EQ(sim().screen().banners.size(), 1u);
    EXPECT_EQ(sim().screen().banners[0].position, AdPosition::Top);
}

// The two banners have separate state: both stand on screen together, and hiding the large one
// leaves the other alone. The screen lists them in the order they were asked for, hence index 1
// for the large one.
TEST_F(ManagerTest, LargeBannerIsAMediumRectBottomRightHiddenApart) {
    VelmoManager& m = started_manager();
    KivAdsManager::ShowBannerAd(BannerSize::SmartBanner, BannerPosition::Top);
    KivAdsManager::ShowRectBanner(BannerSize::MediumRectangle, BannerPosition::BottomRight);
    EXPECT_EQ(count_manager_line("<color=red>===================Large Rectangele Banner Request==================</color>"),
              1);
    run(kAnswer);
    auto banners = sim().screen().banners;
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[1].size, AdSize::medium_rectangle());
    EXPECT_EQ(banners[1].position, AdPosition::BottomRight);
    EXPECT_EQ(count_manager_line("HandleLargeBannerAdLoaded event received"), 1);
    KivAdsManager::HideLargeBanner();
    EXPECT_EQ(m.largeBannerStatus, BannerStatus::Hiding);
    banners = sim().screen().banners;
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_TRUE(banners[0].size.full_width);
}

TEST_F(ManagerTest, WatchedVideoPaysOnceNextFrameAndAnotherLoads) {
    VelmoManager& m = started_manager();
    int paid = 0, no_video = 0;
    KivAdsManager::ShowRewardedAd([&] { ++paid; }, [&] { ++no_video; });
    EXPECT_EQ(no_video, 0);
    frame();
    ASSERT_TRUE(sim().screen().full_screen);
    EXPECT_EQ(sim().screen().full_screen->format, AdFormat::Rewarded);
    EXPECT_EQ(count_manager_line("HandleRewardedAdOpening event received"), 1);
    // Taken before the video ends, so that the + 1 further down counts only the load that follows
    // it.
    const std::size_t loads = requests_of(AdFormat::Rewarded).size();

    ASSERT_TRUE(sim().finish_shown());
    sim().advance(engine.time().real_time());  // the SDK reports the reward on its thread...
    // The SDK has caught up with the engine but no frame has run, so the reward must still be
    // waiting; a manager that paid straight from the SDK's answer would already show 1.
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(m.isRewarded);
    frame();                                   // ...and the game has it in the manager's frame step
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(count_manager_line("HandleRewardedAdRewarded event received"), 1);
    EXPECT_EQ(count_manager_line("Giving Reward"), 1);
    EXPECT_EQ(count_manager_line("HandleRewardedAdClosed event received"), 1);
    EXPECT_FALSE(m.isRewarded);
    EXPECT_EQ(requests_of(AdFormat::Rewarded).size(), loads + 1) << "the next video starts loading";
    run(2);
    EXPECT_EQ(paid, 1) << "once";
}

// Closing before the end brings a closed event without a reward, so neither callback of the first
// ask runs. The second ask finds no video, runs its no-video callback at once and starts a load,
// and a new video is there one answer later.
TEST_F(ManagerTest, AVideoClosedEarlyPaysNothingAndTheNextAskReloads) {
    VelmoManager& m = started_manager();
    int paid = 0, no_video = 0;
    KivAdsManager::ShowRewardedAd([&] { ++paid; }, [&] { ++no_video; });
    run(4);  // a script plays no video on: it stays where it is
    ASSERT_TRUE(sim().close_shown());
    run(1);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(count_manager_line("Giving Reward"), 0);
    EXPECT_EQ(count_manager_line("HandleRewardedAdClosed event received"), 1);
    EXPECT_TRUE(m.RewardHandle) << "kept until the next video replaces it";
    KivAdsManager::ShowRewardedAd([&] { ++paid; }, [&] { ++no_video; });
    EXPECT_EQ(no_video, 1) << "the closed video is used up";
    EXPECT_TRUE(m.isRewardedLoading);
    run(kAnswer);
    EXPECT_TRUE(m.isRewardedAdAvailable());
}

// Makes each call in the table on a manager that was not started and compares the whole captured
// log, so an extra line fails as well as a missing one. The two hide calls are expected to stay
// silent.
TEST_F(ManagerTest, BeforeTheStartEveryCallLogsAndChangesNothing) {
    VelmoManager& m = make_manager();
    int paid = 0;
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* line;  // nullptr: silent
    } cases[] = {
        {"ShowBannerAd", [&] { m.ShowBannerAd(BannerSize::SmartBanner, 0); }, "BannerShow! Velmo is Not Initialized yet."},
        {"ShowLargeBannerAd", [&] { m.ShowLargeBannerAd(BannerSize::MediumRectangle, 5); },
         "LargeBannerShow! Velmo is Not Initialized yet."},
        {"HideBannerAd", [&] { m.HideBannerAd(); }, nullptr},
        {"HideLargeBannerAd", [&] { m.HideLargeBannerAd(); }, nullptr},
        {"isInterstitialAdAvailable", [&] { EXPECT_FALSE(m.isInterstitialAdAvailable()); },
         "isInterstitialAvailable! Velmo is Not Initialized yet."},
        {"ShowInterstitialAd", [&] { m.ShowInterstitialAd(); }, "InterstitialShow! Velmo is Not Initialized yet."},
        {"isRewardedAdAvailable", [&] { EXPECT_FALSE(m.isRewardedAdAvailable()); }, "RewaredAvailable! Velmo is Not Initialized yet."},
        {"ShowRewardedAd", [&] { m.ShowRewardedAd([&] { ++paid; }); }, "RewardedShow! Velmo is Not Initialized yet."},
        {"LoadRewardedAd", [&] { m.LoadRewardedAd(); }, "RewardedLoad! Velmo is Not Initialized yet."},
        {"isRewardedInterstitialAdAvailable", [&] { EXPECT_FALSE(m.isRewardedInterstitialAdAvailable()); },
         "isRewardedInterstitialAvailable! Velmo is Not Initialized yet."},
        {"ShowRewardedInterstitialAd", [&] { m.ShowRewardedInterstitialAd({}); },
         "ShowRewardedInterstitialAvailable! Velmo is Not Initialized yet."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bt::Log::clear_capture();
        c.call();
        if (c.line) EXPECT_EQ(bt::Log::captured(), std::vector<std::string>{VelmoManager::TAG + std::string(c.line)});
        else EXPECT_TRUE(bt::Log::captured().empty());
    }
    // Two seconds of frames show that none of the calls was queued for later: no request goes out,
    // the status stays Hiding, and the reward callback was not even stored.
    run(2);
    EXPECT_TRUE(sim().requests().empty());
    EXPECT_EQ(m.bannerStatus, BannerStatus::Hiding);
    EXPECT_FALSE(m.RewardHandle);
    EXPECT_EQ(paid, 0);
}

// Each round makes 5 requests: interstitial, rewarded and rewarded interstitial from the start,
// then the two banners. Four of them carry npa, "0" with consent and "1" without it.
TEST_F(ManagerTest, RequestsAskForPersonalisedAdvertsOnlyWithConsent) {
    for (bool consent : {true, false}) {
        SCOPED_TRACE(consent ? "consent" : "no consent");
        // The SDK's request list runs on across the rounds, so each round looks only past this
        // mark: from 0 in the first and from 5 in the second.
        const std::size_t before = sim().requests().size();
        // While adManager is set, a new manager removes itself, so without this reset the second
        // round would lose its own.
        VelmoManager::adManager.reset();  // each round its own manager
        VelmoManager& m = make_manager(consent ? "With" : "Without");
        // Must be set before the start, which decides from it what to load; left off, a round
        // would make only 4 requests.
        m.isRewardedInterRequired = true;
        m.initializeAds(consent, nullptr);
        run(0.3);
        m.ShowBannerAd(BannerSize::SmartBanner, 0);
        m.ShowLargeBannerAd(BannerSize::MediumRectangle, 5);
        const auto all = sim().requests();
        ASSERT_EQ(all.size() - before, 5u);
        for (std::size_t i = before; i < all.size(); ++i) {
            SCOPED_TRACE(all[i].unit);
            if (all[i].format == AdFormat::RewardedInterstitial)
                EXPECT_TRUE(all[i].request.extras().empty()) << "rewarded interstitials carry no extra";
            else
                EXPECT_EQ(all[i].request.extra("npa"), consent ? "0" : "1");
        }
    }
}

// Closing an interstitial sets off the next load by itself, while a round of refusals ends with
// nothing loaded and waits for an ask. That ask shows nothing but starts a load from the first
// unit, which is ready one answer later.
TEST_F(ManagerTest, ClosedInterstitialLoadsNextAMissStartsALoad) {
    VelmoManager& m = started_manager();
    KivAdsManager::ShowInterstitialAd();
    frame();
    ASSERT_TRUE(sim().screen().full_screen);
    EXPECT_EQ(count_manager_line("HandleInterstitialAdOpened event received"), 1);
    std::size_t loads = requests_of(AdFormat::Interstitial).size();
    sim().close_shown();
    frame();
    EXPECT_EQ(count_manager_line("HandleInterstitialAdClosed event received"), 1);
    EXPECT_EQ(requests_of(AdFormat::Interstitial).size(), loads + 1) << "closing loads the next";
    EXPECT_TRUE(m.isInterLoading);

    // Every unit failing leaves it empty; the next ask finds none and loads from the first.
    sim().set_fill(false);
    // The load set off by the close is still open, so it is refused first and the second unit
    // after it. That takes two answers, and the index stops at 1, the last unit.
    run(2 * kAnswer + 0.05);
    EXPECT_FALSE(m.isInterLoading);
    EXPECT_EQ(m.interIndex, 1);
    sim().set_fill(true);
    loads = requests_of(AdFormat::Interstitial).size();
    KivAdsManager::ShowInterstitialAd();
    EXPECT_FALSE(sim().screen().full_screen);
    EXPECT_EQ(requests_of(AdFormat::Interstitial).size(), loads + 1);
    EXPECT_EQ(requests_of(AdFormat::Interstitial).back().unit, "inter-1");
    run(kAnswer);
    EXPECT_TRUE(m.isInterstitialAdAvailable());
}

// An empty unit list must end the load with a logged error, without leaving the loading flag up or
// stopping the start. The list is cleared before the start so that the first load already meets
// it.
TEST_F(ManagerTest, AnInterstitialWithNoUnitsFailsItsLoadSayingSo) {
    VelmoManager& m = make_manager();
    m.interID.clear();
    m.initializeAds(true, nullptr);
    run(0.3);
    EXPECT_EQ(count_manager_line("InterstitialAd Load Failed with errorr: no interstitial ad unit id at position 0"), 1);
    EXPECT_FALSE(m.isInterLoading);
    EXPECT_TRUE(m.isRewardedLoading) << "the other formats go on";
}

struct Receiver : IRewardedInterstitialHandler {
    std::vector<std::string> calls;
    void onRewardGranted() override { calls.push_back("granted"); }
    void onRewardAdDismissedBeforeGrant() override { calls.push_back("dismissed before grant"); }
};

// Shows two rewarded interstitials from one manager. The second round uses the ad that was loaded
// after the first one closed, so it depends on the reload and on the wait at the end of the loop
// body.
TEST_F(ManagerTest, RewardedInterstitialTellsReceiverTheOutcome) {
    struct Case {
        const char* name;
        bool watched;
        const char* outcome;
    } cases[] = {{"watched to the end", true, "granted"}, {"closed early", false, "dismissed before grant"}};
    VelmoManager& m = make_manager();
    m.isRewardedInterRequired = true;
    m.initializeAds(true, nullptr);
    run(0.3 + kAnswer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m.isRewardedInterstitialAdAvailable());
        auto receiver = std::make_shared<Receiver>();
        m.ShowRewardedInterstitialAd(receiver);
        frame();
        EXPECT_TRUE(sim().screen().full_screen);
        if (c.watched) sim().finish_shown();
        else sim().close_shown();
        frame();
        EXPECT_EQ(receiver->calls, std::vector<std::string>{c.outcome});
        EXPECT_FALSE(m.rewardedInterstitialAd);
        EXPECT_TRUE(m.isRewardedInterLoading) << "the next one loads";
        // Gives the next ad time to load for the coming round, and shows that the receiver is not
        // called again in the meantime.
        run(kAnswer);
        EXPECT_EQ(receiver->calls.size(), 1u);
    }
    // Two lines for two shows, although only one video was watched to the end, so this line does
    // not prove a grant; the receiver's calls do.
    EXPECT_EQ(count_manager_line("Giving Reward For Rewarded Interstitial"), 2);
    EXPECT_EQ(count_manager_line("Rewarded interstitial ad has dismissed presentation."), 2);
}

// The first manager to wake takes the shared slot. A later one gives way and must not overwrite
// it, so the facade keeps talking to the first.
TEST_F(ManagerTest, FirstManagerRegistersALaterOneRemovesItself) {
    VelmoManager& first = make_manager();
    EXPECT_EQ(VelmoManager::adManager.get(), &first);
    EXPECT_EQ(VelmoManager::sharedManager(), &first);
    EXPECT_EQ(engine.service<bt::Device>()->sleep_timeout(), bt::Device::kNeverSleep);
    // The Ref is taken before the frame because the object goes away during it. The Ref then turns
    // false, where a plain pointer would dangle.
    bt::Ref<bt::GameObject> second(&make_manager("Second").game_object());
    frame();
    EXPECT_FALSE(second) << "a second manager destroys its own object";
    EXPECT_EQ(VelmoManager::adManager.get(), &first);
    EXPECT_EQ(engine.find_components(VelmoManager::static_type(), true).size(), 1u);
    // The facade reaches the registered manager.
    KivAdsManager::InitializeAds(false, nullptr);
    EXPECT_EQ(count_manager_line("InitializationCalling"), 1);
    EXPECT_FALSE(first.consent);
}

// Without the SDK the start must fail with a single log line and no retry over 30 frames. The test
// builds its own bare engine, so that nothing set up by the fixture can answer.
TEST_F(AdsTest, WithoutAnSdkTheManagerSaysSoAndStaysUnstarted) {
    bt::Engine bare;
    auto& m = bare.create_object("VelmoManager").add_component<VelmoManager>();
    m.initializeAds(true, nullptr);
    bare.run_frames(30);
    EXPECT_FALSE(m.isInitialized);
    EXPECT_EQ(count_line(VelmoManager::TAG + std::string("Initialization Failed: this build has no advertising SDK")), 1);
}

}  // namespace
