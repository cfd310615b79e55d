// The ads facade: its lines, its forwarding, and what it does with no ad manager.
#include "game/ads/KivAdsManager.h"

#include <functional>

#include "engine/core/type_info.h"
#include "engine/core/value.h"
#include "fake_ad_manager.h"

namespace {

using ads_test::AdsTest;

// One call of the facade with what it must log and forward. The two actions are passed in so that
// each test can see whether they were run.
struct FacadeCase {
    const char* name;
    std::function<void(AdAction done, AdAction no_video)> call;
    std::vector<std::string> lines;      // exactly what the call logs
    std::vector<std::string> forwarded;  // what a manager with nothing loaded receives
};

// Shared by the tests with and without a manager, which holds the facade to the same lines in
// both. Built once, on first use, and returned by reference.
const std::vector<FacadeCase>& facade_cases() {
    // The fake writes enum values as numbers, so "1 5" is MediumRectangle at BottomRight. The
    // interstitial and video entries end at the availability check because the fake answers false
    // by default.
    static const std::vector<FacadeCase> cases = {
        {"InitializeAds", [](AdAction d, AdAction) { KivAdsManager::InitializeAds(true, d); },
         {"Kiv Plugin::Initialize Calling", "Kiv Plugin::Initialize Called"}, {"initializeAds true"}},
        {"ShowBannerAd", [](AdAction, AdAction) { KivAdsManager::ShowBannerAd(BannerSize::SmartBanner, BannerPosition::Top); },
         {"Kiv Plugin::ShowBanner Called"}, {"ShowBannerAd 0 0"}},
        {"HideBannerAd", [](AdAction, AdAction) { KivAdsManager::HideBannerAd(); },
         {"Kiv Plugin::HideBanner Called"}, {"HideBannerAd"}},
        {"ShowRectBanner",
         [](AdAction, AdAction) { KivAdsManager::ShowRectBanner(BannerSize::MediumRectangle, BannerPosition::BottomRight); },
         {"Kiv Plugin::ShowLargeBanner Called"}, {"ShowLargeBannerAd 1 5"}},
        {"HideLargeBanner", [](AdAction, AdAction) { KivAdsManager::HideLargeBanner(); },
         {"Kiv Plugin::HideLargeBanner Called"}, {"HideLargeBannerAd"}},
        {"ShowInterstitialAd", [](AdAction, AdAction) { KivAdsManager::ShowInterstitialAd(); },
         {"Kiv Plugin::InterstitialAd Called"}, {"isInterstitialAdAvailable"}},
        {"ShowRewardedAd", [](AdAction d, AdAction n) { KivAdsManager::ShowRewardedAd(d, n); },
         {"Kiv Plugin::RewardedAd Called"}, {"isRewardedAdAvailable"}},
    };
    return cases;
}

TEST_F(AdsTest, WithoutAManagerEachCallWritesItsLineAndNothingMore) {
    for (const auto& c : facade_cases()) {
        SCOPED_TRACE(c.name);
        // Cleared per case, since the captured log is compared whole.
        bt::Log::clear_capture();
        int done = 0, no_video = 0;
        c.call([&] { ++done; }, [&] { ++no_video; });
        EXPECT_EQ(bt::Log::captured(), c.lines);
        // This covers InitializeAds too: its completion is left to the manager, so without one it
        // is not run.
        EXPECT_EQ(done, 0);
        EXPECT_EQ(no_video, 0) << "with no ad manager even the no-video action is not run";
    }
}

TEST_F(AdsTest, AManagerThatIsGoneCountsAsNone) {
    // Here a lookup is set but finds nothing, unlike the test above, where no lookup is set. Both
    // must end the same way.
    AdManagerLink::set_lookup([]() -> AdManagerLink* { return nullptr; });
    int no_video = 0;
    KivAdsManager::ShowRewardedAd(nullptr, [&] { ++no_video; });
    EXPECT_EQ(bt::Log::captured(), std::vector<std::string>{"Kiv Plugin::RewardedAd Called"});
    EXPECT_EQ(no_video, 0);
}

TEST_F(AdsTest, EachCallForwardsToTheManagerWithItsArguments) {
    register_fake();
    for (const auto& c : facade_cases()) {
        SCOPED_TRACE(c.name);
        bt::Log::clear_capture();
        // The fake keeps its calls between cases, so they are emptied together with the log.
        fake.calls.clear();
        c.call([] {}, [] {});
        EXPECT_EQ(bt::Log::captured(), c.lines) << "a manager changes nothing in the facade's lines";
        EXPECT_EQ(fake.calls, c.forwarded);
    }
}

TEST_F(AdsTest, InitializeRecordsTheConsentAndPassesTheCallback) {
    register_fake();
    // Starting with false and then passing true shows that the latest consent replaces the earlier
    // one. The null callback must be accepted.
    KivAdsManager::InitializeAds(false, nullptr);
    EXPECT_FALSE(KivAdsManager::m_consent);
    int done = 0;
    KivAdsManager::InitializeAds(true, [&] { ++done; });
    EXPECT_TRUE(KivAdsManager::m_consent);
    ASSERT_TRUE(fake.init_callback);
    // The fake just stores the callback, so the test plays the manager's part and reports the end
    // of the start itself.
    fake.init_callback();
    EXPECT_EQ(done, 1);
    // Code that waits for this flag cannot rely on InitializeAds() or its callback to raise it.
    EXPECT_FALSE(KivAdsManager::IsInitialized()) << "no facade call sets the flag";
}

TEST_F(AdsTest, AnInterstitialIsShownOnlyWhenOneIsReady) {
    register_fake();
    KivAdsManager::ShowInterstitialAd();
    fake.interstitial_ready = true;
    KivAdsManager::ShowInterstitialAd();
    // The first call asks and stops; the second asks again and then shows. The check is made per
    // call and its answer is not kept.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"isInterstitialAdAvailable", "isInterstitialAdAvailable",
                                                    "ShowInterstitialAd"}));
}

TEST_F(AdsTest, RewardedVideoRunsNoVideoActionWhenNoneLoaded) {
    register_fake();
    int done = 0, no_video = 0;
    // Nothing is loaded, so the facade runs the no-video action itself, before it returns, and
    // does not ask the manager to show anything.
    KivAdsManager::ShowRewardedAd([&] { ++done; }, [&] { ++no_video; });
    EXPECT_EQ(no_video, 1);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(fake.calls, std::vector<std::string>{"isRewardedAdAvailable"});

    // The count stays at 1 from the first call, and an empty action must not be invoked.
    KivAdsManager::ShowRewardedAd([&] { ++done; }, nullptr);  // no no-video action: nothing to run
    EXPECT_EQ(no_video, 1);
    EXPECT_EQ(done, 0);
}

TEST_F(AdsTest, ARewardedVideoHandsTheCompletionToTheManager) {
    register_fake();
    fake.rewarded_ready = true;
    int done = 0, no_video = 0;
    KivAdsManager::ShowRewardedAd([&] { ++done; }, [&] { ++no_video; });
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"isRewardedAdAvailable", "ShowRewardedAd"}));
    EXPECT_EQ(done, 0) << "the reward comes later, from the manager";
    // Checked before the call, so that a callback that was not passed on fails the test here and
    // is not invoked empty.
    ASSERT_TRUE(fake.reward_callback);
    fake.reward_callback();
    EXPECT_EQ(done, 1);
    // The two actions exclude each other: a video that is ready leads to the completion alone.
    EXPECT_EQ(no_video, 0);
}

TEST_F(AdsTest, ScriptsReachTheFlagsAndTheCallsByName) {
    const bt::TypeInfo& type = KivAdsManager::static_type();
    const bt::FieldInfo* initialized = type.find_static("isInitialized");
    const bt::FieldInfo* consent = type.find_static("m_consent");
    ASSERT_NE(initialized, nullptr);
    ASSERT_NE(consent, nullptr);
    std::string error;
    // Static fields take a null object. The write reaches the real flag, which IsInitialized()
    // confirms; the fixture clears it again afterwards.
    ASSERT_TRUE(initialized->write(nullptr, bt::Value(true), error)) << error;
    EXPECT_TRUE(KivAdsManager::IsInitialized());

    register_fake();
    const bt::OpInfo* init = type.find_op("InitializeAds");
    ASSERT_NE(init, nullptr);
    // A script may pass the consent alone and leave out the callback.
    init->call(nullptr, bt::Value(true));
    EXPECT_EQ(consent->read(nullptr).as<bool>(), true);
    const bt::OpInfo* rect = type.find_op("ShowRectBanner");
    ASSERT_NE(rect, nullptr);
    // The single argument is the position: the fake receives "1 5", so the size falls back to
    // MediumRectangle and the integer 5 is converted to BottomRight.
    rect->call(nullptr, bt::Value(int64_t{5}));
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"initializeAds true", "ShowLargeBannerAd 1 5"}));
}

}  // namespace
