// The stand-in's frequency cap: interstitials and rewarded interstitials fill once per interval
// after the last of them left the screen, and not while the app-open advert is coming, shown,
// or for its hold after it; rewarded videos are never held back.
#include <memory>
#include <string>

#include "sim_fixture.h"

namespace {

using namespace ads_sdk_test;
using K = AdEventKind;

int lines_with(const std::string& part) {
    int n = 0;
    for (const std::string& line : bt::Log::captured()) n += line.find(part) != std::string::npos;
    return n;
}

AdSdkConfig paced_config() {
    AdSdkConfig c = test_config();
    c.pacing[AdFormat::Interstitial] = {120, 60};
    c.pacing[AdFormat::RewardedInterstitial] = {120, 60};
    return c;
}

struct PacingTest : ::testing::Test {
    SimulatedAdSdk sdk{paced_config()};
    double clock = 0;
    std::unique_ptr<FullScreenAd> held;  // an advert kept to be shown

    PacingTest() {
        bt::Log::set_echo(false);
        bt::Log::clear_capture();
    }
    ~PacingTest() override { bt::Log::set_echo(true); }

    void advance(double seconds) {
        clock += seconds;
        sdk.advance(clock);
    }
    // Loads one advert and lets a second pass (every unit used answers within it): what the load
    // answered, "Loaded" or its failure message. A filled one is kept in `held`.
    std::string answer(AdFormat format, const char* unit) {
        Recorder rec;
        auto ad = sdk.create_full_screen(format, unit);
        ad->set_listener(rec.listener());
        ad->load(AdRequest{});
        advance(1.0);
        const auto events = rec.kinds();
        ad->clear_listener();
        if (events.size() != 1) return "answered " + std::to_string(events.size()) + " times";
        if (events[0] == K::Loaded) {
            held = std::move(ad);
            return "Loaded";
        }
        return rec.events[0].message;
    }
    void show_held() {
        ASSERT_TRUE(held);
        held->show();
        advance(0);
        ASSERT_TRUE(sdk.screen().full_screen);
    }
    void close() {
        ASSERT_TRUE(sdk.close_shown());
        advance(0);
    }
    // An app-open advert loaded through its completion; shown at once when `show` is set.
    void app_open(bool show) {
        auto parcel = std::make_shared<std::unique_ptr<FullScreenAd>>();
        sdk.load_full_screen(AdFormat::AppOpen, "open-a", AdRequest{},
                             [parcel](AdLoadResult r) { *parcel = std::move(r.ad); });
        advance(0.5);
        ASSERT_TRUE(*parcel);
        held = std::move(*parcel);
        if (show) show_held();
    }
};

TEST_F(PacingTest, APacedAdvertFillsOncePerIntervalAfterTheLastLeftTheScreen) {
    EXPECT_EQ(answer(AdFormat::Interstitial, "inter-a"), "Loaded") << "nothing shown yet: no cap";
    show_held();
    advance(30);  // the player looks at it for half a minute
    EXPECT_EQ(answer(AdFormat::Interstitial, "inter-a"), "No fill.") << "one is on screen";
    EXPECT_EQ(answer(AdFormat::Rewarded, "video-a"), "Loaded") << "a video the player asks for is never held back";
    close();
    advance(118);
    EXPECT_EQ(answer(AdFormat::Interstitial, "inter-a"), "No fill.") << "answers 119 s after the close";
    EXPECT_EQ(answer(AdFormat::RewardedInterstitial, "ri-a"), "Loaded") << "answers 120 s after the close";
    EXPECT_GE(lines_with("Ads SDK: interstitial inter-a not filled: paced, the next fill in "), 2);
    show_held();
    close();
    EXPECT_EQ(answer(AdFormat::Interstitial, "inter-a"), "No fill.") << "the other paced format starts the wait too";
    EXPECT_EQ(sdk.shows(AdFormat::Interstitial), 1);
    EXPECT_EQ(sdk.shows(AdFormat::RewardedInterstitial), 1);
    EXPECT_EQ(sdk.shows(AdFormat::Rewarded), 0);
}

TEST_F(PacingTest, TheAppOpenAdvertHoldsThemFromItsLoadUntilItsHoldAfterItClosed) {
    app_open(false);
    EXPECT_EQ(answer(AdFormat::Interstitial, "inter-a"), "No fill.") << "loaded, about to show";
    show_held();
    EXPECT_EQ(answer(AdFormat::Interstitial, "inter-a"), "No fill.") << "on screen";
    advance(200);
    EXPECT_EQ(answer(AdFormat::Interstitial, "inter-a"), "No fill.") << "the hold runs from its close, not its show";
    close();
    EXPECT_NEAR(sdk.pacing_wait(AdFormat::Interstitial), 60, 1e-9);
    EXPECT_EQ(sdk.pacing_wait(AdFormat::Rewarded), 0);
    advance(58);
    EXPECT_EQ(answer(AdFormat::Interstitial, "inter-a"), "No fill.") << "answers 59 s after the close";
    EXPECT_EQ(answer(AdFormat::Interstitial, "inter-a"), "Loaded") << "answers 60 s after the close";
}

TEST_F(PacingTest, AnAppOpenThatDoesNotFillHoldsNothing) {
    sdk.set_unit_fill("open-a", false);
    sdk.set_unit_latency("open-a", 1.5);
    sdk.load_full_screen(AdFormat::AppOpen, "open-a", AdRequest{}, [](AdLoadResult) {});
    EXPECT_EQ(answer(AdFormat::Interstitial, "inter-a"), "No fill.") << "still loading when this one answers";
    EXPECT_EQ(answer(AdFormat::Interstitial, "inter-a"), "Loaded");
}

TEST_F(PacingTest, ASwitchSetsTheIntervalAndZeroTurnsEveryRuleOff) {
    app_open(true);
    close();
    sdk.set_pacing(0);
    EXPECT_EQ(answer(AdFormat::Interstitial, "inter-a"), "Loaded") << "no hold after the app-open either";
    show_held();
    close();
    EXPECT_EQ(answer(AdFormat::Interstitial, "inter-a"), "Loaded");
    show_held();
    close();
    sdk.set_pacing(30);
    advance(28);
    EXPECT_EQ(answer(AdFormat::Interstitial, "inter-a"), "No fill.");
    EXPECT_EQ(answer(AdFormat::Interstitial, "inter-a"), "Loaded");
}

}  // namespace
