// The advertising SDK stand-in: answers on its clock and its thread, fill and unit rules,
// showing once, rewards, banners on screen, loads through a completion.
#include "sdk/ads/simulated_ad_sdk.h"

#include <atomic>
#include <stdexcept>

#include "engine/core/worker_threads.h"
#include "sim_fixture.h"

namespace {

using namespace ads_sdk_test;
using K = AdEventKind;

// Steps the clock to just short of the latency and then onto it, to pin down both the moment of
// the answer and the thread it comes on.
TEST_F(SimTest, LoadAnswersAfterItsLatencyOnTheSdkThread) {
    auto ad = sdk.create_full_screen(AdFormat::Interstitial, "inter-a");
    ad->set_listener(rec.listener());
    ad->load(npa("0"));
    advance(0.99);
    EXPECT_TRUE(rec.kinds().empty()) << "1 s of latency: nothing after 0.99 s";
    EXPECT_FALSE(ad->is_loaded());
    // The fixture adds each step to its clock, so 0.99 and 0.01 make 1.0 s, the latency configured
    // for inter-a. The recorder is read straight afterwards, so advance must not return before the
    // listener has run.
    advance(0.01);
    ASSERT_EQ(rec.kinds(), std::vector<K>{K::Loaded});
    EXPECT_TRUE(ad->is_loaded());
    EXPECT_NE(rec.threads[0], std::this_thread::get_id()) << "listeners run on the SDK's own thread";
    EXPECT_EQ(rec.events[0].ad_id, ad->id());
}

// Runs one load for each row and checks the single event it gives. A wrong unit or format is not
// refused when the advert is created; it comes back as a failed load with a message.
TEST_F(SimTest, WhatALoadAnswers) {
    struct Case {
        const char* name;
        AdFormat format;
        const char* unit;
        bool fill;  // the SDK's fill switch
        K kind;
        const char* message;
    } cases[] = {
        {"a unit that fills", AdFormat::Interstitial, "inter-a", true, K::Loaded, ""},
        {"fill switched off", AdFormat::Interstitial, "inter-a", false, K::FailedToLoad, "No fill."},
        {"a unit that never fills", AdFormat::Interstitial, "inter-dry", true, K::FailedToLoad, "No fill."},
        {"an unknown unit", AdFormat::Rewarded, "video-zz", true, K::FailedToLoad, "Ad unit \"video-zz\" is not known."},
        {"a unit of another format", AdFormat::Rewarded, "inter-a", true, K::FailedToLoad,
         "Ad unit \"inter-a\" serves interstitial adverts, not rewarded."},
        {"a banner format made full screen", AdFormat::Banner, "banner-a", true, K::FailedToLoad,
         "banner is not a full-screen format."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        // Set again for each row, because the switch keeps its value and the second row turns it
        // off.
        sdk.set_fill(c.fill);
        auto ad = sdk.create_full_screen(c.format, c.unit);
        ad->set_listener(rec.listener());
        ad->load(AdRequest{});
        // Two seconds is longer than the slowest latency in the test configuration, 1 s, so each
        // row has its answer by now.
        advance(2);
        ASSERT_EQ(rec.events.size(), 1u);
        EXPECT_EQ(rec.events[0].kind, c.kind);
        EXPECT_EQ(rec.events[0].message, c.message);
        EXPECT_EQ(ad->is_loaded(), c.kind == K::Loaded);
    }
}

// Follows two adverts on the same unit: one destroyed before its answer is due, and one asked to
// load again while its first load is still waiting.
TEST_F(SimTest, ADestroyedOrReloadedAdvertAnswersOnlyItsLatestLoad) {
    auto gone = sdk.create_full_screen(AdFormat::Interstitial, "inter-a");
    gone->set_listener(rec.listener());
    gone->load(AdRequest{});
    gone->destroy();
    auto again = sdk.create_full_screen(AdFormat::Interstitial, "inter-a");
    Recorder second;
    again->set_listener(second.listener());
    again->load(AdRequest{});
    advance(0.5);
    again->load(AdRequest{});  // answers 1 s after this, not after the first
    // The clock is now at 1.1 s, past the 1.0 s at which the first load was due, so silence here
    // shows that the second load replaced it.
    advance(0.6);
    EXPECT_TRUE(second.kinds().empty());
    // At 1.5 s the reload, asked for at 0.5 s, is due. One Loaded event in total means that the
    // replaced load gave no answer of its own.
    advance(0.4);
    EXPECT_TRUE(rec.kinds().empty()) << "a destroyed advert says nothing";
    EXPECT_EQ(second.kinds(), std::vector<K>{K::Loaded});
}

// Takes one advert through its whole life, with a second loaded beside it, to reach the three
// refusals: not loaded, another advert on screen, and shown already.
TEST_F(SimTest, AFullScreenAdvertShowsOnceAndOneAtATime) {
    auto first = sdk.create_full_screen(AdFormat::Interstitial, "inter-a");
    auto other = sdk.create_full_screen(AdFormat::Interstitial, "inter-a");
    Recorder other_rec;
    first->set_listener(rec.listener());
    other->set_listener(other_rec.listener());
    // Showing too early neither throws nor blocks the later load; the refusal arrives as an event
    // ahead of Loaded.
    first->show();  // not loaded yet
    first->load(AdRequest{});
    other->load(AdRequest{});
    advance(1);
    EXPECT_EQ(rec.kinds(), (std::vector<K>{K::FailedToShow, K::Loaded}));
    EXPECT_EQ(rec.events[0].message, "The advert has not loaded.");
    rec.clear();
    first->show();
    // The advert is spent as soon as show is called, before any events have been delivered.
    EXPECT_FALSE(first->is_loaded()) << "shown: used up";
    other->show();
    ASSERT_TRUE(sdk.screen().full_screen);
    EXPECT_EQ(sdk.screen().full_screen->id, first->id());
    // A step of zero leaves the clock where it is but delivers the events that the show calls
    // queued. The checks on the recorders depend on it.
    advance(0);
    EXPECT_EQ(rec.kinds(), (std::vector<K>{K::Opening, K::Impression, K::Paid}));
    EXPECT_EQ(rec.events[2].value.currency_code, "USD");
    EXPECT_GT(rec.events[2].value.value_micros, 0);
    // This recorder was not cleared, so its earlier Loaded still comes first.
    EXPECT_EQ(other_rec.kinds(), (std::vector<K>{K::Loaded, K::FailedToShow}));
    EXPECT_EQ(other_rec.events[1].message, "Another advert is on screen.");
    rec.clear();
    // The screen is empty as soon as the call returns, while the Closed event waits for the next
    // advance.
    EXPECT_TRUE(sdk.close_shown());
    EXPECT_FALSE(sdk.screen().full_screen);
    advance(0);
    EXPECT_EQ(rec.kinds(), std::vector<K>{K::Closed});
    first->show();
    advance(0);
    EXPECT_EQ(rec.kinds(), (std::vector<K>{K::Closed, K::FailedToShow}));
    EXPECT_EQ(rec.events[1].message, "The advert was shown already.");
    EXPECT_FALSE(sdk.close_shown()) << "nothing left on screen";
}

// Checks the reward in two places, the event and the callback given to show, which have to agree.
TEST_F(SimTest, AVideoEarnsItsRewardAtItsEndAndNotWhenClosedEarly) {
    struct Case {
        const char* name;
        double watched;  // seconds the view plays it before it is closed
        bool finish;     // a script plays it to its end
        bool rewarded;
    } cases[] = {
        {"closed after 4.9 s", 4.9, false, false},
        {"watched its 5 s, then closed", 5.0, false, true},
        {"played to its end by a script", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        auto video = sdk.create_full_screen(AdFormat::Rewarded, "video-a");
        video->set_listener(rec.listener());
        video->load(AdRequest{});
        advance(1);
        // Atomic because the reward callback may run on the SDK's thread while the test reads the
        // count on its own.
        std::atomic<int> rewards{0};
        video->show([&](const AdReward&) { ++rewards; });
        advance(0);
        ASSERT_TRUE(sdk.screen().full_screen);
        EXPECT_DOUBLE_EQ(sdk.screen().full_screen->video_seconds, 5);
        // play_video takes a point on the clock, not a length. In the first row the video is shown
        // at 1.0 s and played to 5.9 s, which is 4.9 s watched and short of the 5 s needed.
        sdk.play_video(clock + c.watched);
        if (c.finish) EXPECT_TRUE(sdk.finish_shown());
        else EXPECT_TRUE(sdk.close_shown());
        advance(0);
        const auto kinds = rec.kinds();
        // The reward sits among the other events of the showing, so the whole list is searched.
        // Closed must come last, after any reward.
        const bool earned = std::find(kinds.begin(), kinds.end(), K::EarnedReward) != kinds.end();
        EXPECT_EQ(earned, c.rewarded);
        EXPECT_EQ(rewards.load(), c.rewarded ? 1 : 0);
        EXPECT_EQ(kinds.back(), K::Closed);
    }
}

// These two formats report Presented and Dismissed where an interstitial reports Opening and
// Closed.
TEST_F(SimTest, RewardedInterstitialAndAppOpenShowAndDismiss) {
    for (AdFormat format : {AdFormat::RewardedInterstitial, AdFormat::AppOpen}) {
        SCOPED_TRACE(std::string(format_name(format)));
        rec.clear();
        auto ad = sdk.create_full_screen(format, format == AdFormat::AppOpen ? "open-a" : "ri-a");
        ad->set_listener(rec.listener());
        ad->load(AdRequest{});
        // One second covers both units: open-a answers after 0.5 s and ri-a after 1 s.
        advance(1);
        ad->show();
        advance(0);
        // Finishing also takes the advert off the screen, so Dismissed follows without a separate
        // call to close.
        sdk.finish_shown();
        advance(0);
        std::vector<K> want{K::Loaded, K::Presented, K::Impression, K::Paid};
        // No reward callback was given to show, yet the reward still arrives as an event. An
        // app-open advert earns none.
        if (format == AdFormat::RewardedInterstitial) want.push_back(K::EarnedReward);
        want.push_back(K::Dismissed);
        EXPECT_EQ(rec.kinds(), want);
    }
}

TEST_F(SimTest, AFilledBannerIsOnScreenUntilDestroyedAndReportsATap) {
    // Two banners share one unit but have their own ids, sizes and places on screen.
    auto banner = sdk.create_banner("banner-a", AdSize::smart_banner(), AdPosition::Top);
    auto rect = sdk.create_banner("banner-a", AdSize::medium_rectangle(), AdPosition::BottomRight);
    banner->set_listener(rec.listener());
    banner->load(npa("1"));
    rect->load(npa("1"));
    EXPECT_TRUE(sdk.screen().banners.empty()) << "not before it fills";
    advance(0.5);
    ASSERT_EQ(sdk.screen().banners.size(), 2u);
    EXPECT_EQ(sdk.screen().banners[0].id, banner->id());
    EXPECT_EQ(sdk.screen().banners[1].size, AdSize::medium_rectangle());
    EXPECT_EQ(sdk.screen().banners[1].position, AdPosition::BottomRight);
    // Only the first banner has a listener, so the events of the second do not show up in this
    // list.
    EXPECT_EQ(rec.kinds(), (std::vector<K>{K::Loaded, K::Impression, K::Paid}));
    rec.clear();
    // A tap is reported as a visit and a return, Opening then Closed, and the banner stays on
    // screen.
    EXPECT_TRUE(sdk.tap_banner(banner->id()));
    advance(0);
    EXPECT_EQ(rec.kinds(), (std::vector<K>{K::Opening, K::Closed}));
    rect.reset();  // letting go of a banner destroys it
    ASSERT_EQ(sdk.screen().banners.size(), 1u);
    // Destroying takes the banner off at once, with no advance needed. The handle can still give
    // its id, but a tap on that id now finds nothing.
    banner->destroy();
    EXPECT_TRUE(sdk.screen().banners.empty());
    EXPECT_FALSE(sdk.tap_banner(banner->id()));
}

TEST_F(SimTest, ALoadThroughACompletionHandsOverTheAdvertOrTheError) {
    struct Result {
        std::unique_ptr<FullScreenAd> ad;
        std::string error;
        bool answered = false;
    };
    // Declared ahead of the callbacks, which hold references to these two and fill them in during
    // the later advance.
    Result filled, refused;
    auto keep = [](Result& into) {
        return [&into](AdLoadResult r) {
            // The advert can have one owner, so it is moved out of the result; on a refusal this
            // leaves ad null.
            into.ad = std::move(r.ad);
            if (r.error) into.error = r.error->message;
            into.answered = true;
        };
    };
    sdk.load_full_screen(AdFormat::AppOpen, "open-a", npa("1"), keep(filled));
    sdk.load_full_screen(AdFormat::AppOpen, "open-b", npa("1"), keep(refused));
    // Half a second is the latency of open-a, and the unknown unit has been answered by then as
    // well.
    advance(0.5);
    ASSERT_TRUE(filled.answered && refused.answered);
    ASSERT_TRUE(filled.ad);
    EXPECT_TRUE(filled.ad->is_loaded());
    EXPECT_EQ(filled.ad->format(), AdFormat::AppOpen);
    EXPECT_TRUE(filled.error.empty());
    EXPECT_FALSE(refused.ad);
    EXPECT_EQ(refused.error, "Ad unit \"open-b\" is not known.");
}

// Covers the start delay first, then how a change of latency treats loads asked for before and
// after it.
TEST_F(SimTest, StartAnswersLateAndSwitchesChangeLaterAnswers) {
    bool started = false;
    sdk.initialize([&](const AdInitStatus& s) { started = s.ready; });
    advance(0.19);
    EXPECT_FALSE(started);
    // Brings the clock to 0.2 s, the start time in the test configuration.
    advance(0.01);
    EXPECT_TRUE(started);
    EXPECT_TRUE(sdk.started());

    // Settings for an unknown unit are refused with false.
    EXPECT_FALSE(sdk.set_unit_fill("nope", false));
    EXPECT_FALSE(sdk.set_unit_latency("nope", 1));
    ASSERT_TRUE(sdk.set_unit_latency("inter-a", 3));
    auto ad = sdk.create_full_screen(AdFormat::Interstitial, "inter-a");
    ad->set_listener(rec.listener());
    ad->load(AdRequest{});
    sdk.set_latency(0.1);  // a load already asked for keeps its time
    // The load was asked for at 0.2 s with a latency of 3 s, so it is due at 3.2 s. This step ends
    // at 3.1 s and the next one reaches it.
    advance(2.9);
    EXPECT_TRUE(rec.kinds().empty());
    advance(0.1);
    EXPECT_EQ(rec.kinds(), std::vector<K>{K::Loaded});
    // The general latency set above also replaces the 3 s given to this unit, so the second load
    // answers after 0.1 s.
    ad->load(AdRequest{});
    advance(0.1);
    EXPECT_EQ(rec.kinds().size(), 2u) << "later loads answer after the new latency";
}

TEST_F(SimTest, RequestsAreRecordedWithTheirExtras) {
    auto banner = sdk.create_banner("banner-a", AdSize::smart_banner(), AdPosition::Top);
    banner->load(npa("0"));
    auto video = sdk.create_full_screen(AdFormat::Rewarded, "video-a");
    video->load(AdRequest::Builder().add_extra("npa", "1").add_extra("npa", "0").add_extra("k", "v").build());
    // The clock has not moved in this test, so a request is recorded when load is called, not when
    // it is answered.
    const auto r = sdk.requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].unit, "banner-a");
    EXPECT_EQ(r[0].request.extra("npa"), "0");
    EXPECT_TRUE(r[0].size.full_width);
    EXPECT_EQ(r[1].format, AdFormat::Rewarded);
    // npa was added as 1 and then as 0, and one entry with 0 is left. k comes out first although
    // it was added last.
    EXPECT_EQ(r[1].request.describe(), "k=v, npa=0") << "a later value for a key wins";
    EXPECT_EQ(r[1].request.extra("absent"), "");
}

// Both loads are due at the same moment and the failing one was asked for first, so its exception
// must be caught before the other listener can be reached.
TEST_F(SimTest, AThrowingListenerIsLoggedAndTheOthersStillHear) {
    auto bad = sdk.create_full_screen(AdFormat::Interstitial, "inter-a");
    bad->set_listener([](const AdEvent&) { throw std::runtime_error("listener broke"); });
    auto good = sdk.create_full_screen(AdFormat::Interstitial, "inter-a");
    good->set_listener(rec.listener());
    bad->load(AdRequest{});
    good->load(AdRequest{});
    advance(1);
    EXPECT_EQ(rec.kinds(), std::vector<K>{K::Loaded});
    // The fixture clears the captured log before each test, so the line found here was written by
    // this one. It must match a whole captured line.
    const auto& lines = bt::Log::captured();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Ads SDK: a listener failed: listener broke"), lines.end());
}

// Keeps an advert after its SDK is gone. Calls on it must do nothing, and it must not claim to be
// loaded.
TEST_F(SimTest, HandlesOutliveTheSdkHarmlessly) {
    std::unique_ptr<FullScreenAd> ad;
    {
        // A separate SDK in its own scope is needed, because the fixture's lasts for the whole
        // test.
        SimulatedAdSdk short_lived(test_config());
        ad = short_lived.create_full_screen(AdFormat::Interstitial, "inter-a");
        ad->load(AdRequest{});  // never answered
    }
    ad->load(AdRequest{});
    ad->show();
    EXPECT_FALSE(ad->is_loaded());
    ad->destroy();
}

}  // namespace

// A plain test, not one on the fixture: the fixture builds its SDK before the test body runs,
// which would be too early for the switch below to affect it.
TEST(SimWithoutThreads, AnswersArriveOnTheCallersThread) {
    bt::WorkerThreads::set_available_for_tests(false);
    bt::Log::set_echo(false);
    {
        // The inner scope destroys this SDK while threads are still switched off, before the
        // settings are put back.
        SimulatedAdSdk here{test_config()};
        Recorder rec;
        auto ad = here.create_full_screen(AdFormat::Rewarded, "video-a");
        ad->set_listener(rec.listener());
        ad->load(AdRequest::Builder().build());
        // The listener runs inside this call, on the test's own thread.
        here.advance(1.0);
        ASSERT_EQ(rec.kinds(), std::vector<K>{K::Loaded});
        EXPECT_EQ(rec.threads[0], std::this_thread::get_id());
        EXPECT_FALSE(here.on_sdk_thread()) << "there is no SDK thread to be on";
    }
    bt::Log::set_echo(true);
    bt::WorkerThreads::set_available_for_tests(true);
}
