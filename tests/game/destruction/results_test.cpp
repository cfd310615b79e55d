/*
 * Checks what surrounds the end of a destruction level: coins and gold paid, levels unlocked, the
 * panels, slowed time, adverts and the way back to the menu. A test seeds the store, starts a
 * level with play, sets wallet and labels, then drives the controller behind gsh() and lets engine
 * time run. Outcomes are read from panels and texts, from store keys, and from counted events and
 * advert calls. Timed effects are mostly bracketed by a check shortly before the moment and
 * another shortly after. A completion pays in two parts: 500 coins at once, then 2000 gold plus
 * the Level_Coins amount when its wait ends.
 */
#include <gtest/gtest.h>

#include "destruction_fixture.h"

namespace destruction_test {
namespace {

class Results : public DestructionTest {
protected:
    // Dereferences the static instance, so the tests call it after play, once a store handler
    // exists.
    MyStoreHandler& wallet() { return *MyStoreHandler::myStoreInstance; }
    // Each kind may occur just once among the level's tasks. ExecuteTask credits the first task of
    // a kind, so with two Break_Boxes tasks the second would stay at 0 and this loop would not
    // end.
    void complete_all_tasks() {
        for (Task_Model& t : level().Tasks)
            while (!t.isCompleted) level().ExecuteTask(t.taskType);
    }
    int active_scene() { return engine.active_scene()->build_index(); }
};

// UpdateCoins credits the wallet with 500 at once, and the label then catches up in steps: 10, 60,
// 110 and so on to 960, and last 2075, which is 2000 plus the 75 in Level_Coins.
TEST_F(Results, CountUpStepsThroughTheWalletInRealTimeThenGold) {
    play(1);
    wallet().setTotalCoins(500);
    gsh().Level_Coins->text = "75";
    // At this scale 0.05 s of game time would take 50 real seconds, so the steps can keep their
    // pace only if they are timed by the real clock.
    engine.time().set_time_scale(0.001f);
    gsh().UpdateCoins();
    EXPECT_EQ(gsh().coinstemp, 1000);
    EXPECT_EQ(wallet().getTotalCoins(), 1000);
    // The first value is on the label before a frame has run, so it is recorded here; the loop
    // adds an entry when the text changes.
    std::vector<std::string> shown_values{gsh().Total_coins_Gp->text};
    std::vector<double> since{engine.time().real_time()};
    for (int frame = 0; frame < 120; ++frame) {
        engine.step(kFrame);
        if (gsh().Total_coins_Gp->text != shown_values.back()) {
            shown_values.push_back(gsh().Total_coins_Gp->text);
            since.push_back(engine.time().real_time());
        }
    }
    std::vector<std::string> expected;
    // From 10 to 960 in steps of 50 makes 20 values; the closing gold value brings the list to the
    // 21 asserted below.
    for (int i = 10; i <= 960; i += 50) expected.push_back(std::to_string(i));
    expected.push_back("2075");
    EXPECT_EQ(shown_values, expected);
    ASSERT_EQ(since.size(), 21u);
    // Changes are noticed at frame ends, so this tolerance holds while 0.05 s is a whole number of
    // kFrame steps; keep that in mind when changing the frame length.
    for (std::size_t i = 1; i < since.size(); ++i) EXPECT_NEAR(since[i] - since[i - 1], 0.05, 1e-6) << i;
}

struct UnlockCase {
    // The level played and the stored unlock number before and after completing it.
    int level, unlocked_before, unlocked_after;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the one from Results.
class Completion : public Results, public ::testing::WithParamInterface<UnlockCase> {};

// Follows one completion along its timeline: coins and hidden canvases at once, then panel,
// unlock, gold, event and vibration at 2 s, and slow time with adverts about 1 s after that.
TEST_P(Completion, PanelUnlockGoldSlowTime) {
    const UnlockCase c = GetParam();
    use_fake_ads();
    engine.store().set_int("unlockLevel_mode2", c.unlocked_before);
    engine.store().set_int("GoldCollected", 300);
    play(c.level);
    wallet().setTotalCoins(700);
    gsh().Level_Coins->text = "120";
    ads.calls.clear();
    complete_all_tasks();
    EXPECT_EQ(wallet().getTotalCoins(), 1200);
    EXPECT_FALSE(gsh().Canvas->game_object().active_self());
    EXPECT_FALSE(gsh().Canvas_CF->game_object().active_self());
    run_seconds(1.95);
    EXPECT_FALSE(shown("/Complete"));
    EXPECT_EQ(stored("unlockLevel_mode2", -1), c.unlocked_before);
    // The clock now stands at 2.05 s, just past the 2 s wait.
    run_seconds(0.1);
    EXPECT_TRUE(shown("/Complete"));
    EXPECT_EQ(stored("unlockLevel_mode2", -1), c.unlocked_after);
    // Stored gold 300, level coins 120 and the fixed 2000 give 2420; the wallet's 1200 plays no
    // part in it.
    EXPECT_EQ(stored("GoldCollected", -1), 300 + 120 + 2000);
    EXPECT_EQ(events("Destruction_Level_Completed_" + std::to_string(c.level)), 1);
    EXPECT_EQ(device->vibrations(), 1);
    EXPECT_FALSE(audio->listener_on());
    EXPECT_FLOAT_EQ(time_scale(), 1.0f);
    run_seconds(0.9);
    EXPECT_FLOAT_EQ(time_scale(), 1.0f);
    EXPECT_EQ(ad_calls("ShowLargeBannerAd 1 5"), 0);
    // This moves from 2.95 s to 3.1 s, across the moment when time slows and the large banner is
    // requested.
    run_seconds(0.15);
    EXPECT_FLOAT_EQ(time_scale(), 0.001f);
    EXPECT_EQ(ad_calls("ShowLargeBannerAd 1 5"), 1);
    EXPECT_EQ(ad_calls("isInterstitialAdAvailable"), 1);
}

// The stored number rises by one when the level played equals it: 4 becomes 5, and 10 becomes 11.
// Level 2 with 6 unlocked, or level 10 with 11, leaves it alone, so replaying an earlier level
// cannot lower or raise it.
INSTANTIATE_TEST_SUITE_P(Unlock, Completion,
                         ::testing::Values(UnlockCase{4, 4, 5}, UnlockCase{1, 1, 2}, UnlockCase{2, 6, 6},
                                           UnlockCase{10, 10, 11}, UnlockCase{10, 11, 11}),
                         [](const ::testing::TestParamInfo<UnlockCase>& info) {
                             // GoogleTest needs unique alphanumeric names; the unlock number keeps
                             // the two level 10 cases apart.
                             return "Level" + std::to_string(info.param.level) + "Unlocked" +
                                    std::to_string(info.param.unlocked_before);
                         });

// The two completions overlap: the first is due at 2 s, the second starts at 0.5 s and is due at
// about 1.5 s. Each pays its 500 coins and 2000 gold, while unlock, event and vibration happen
// once.
TEST_F(Results, SecondCompletionPaysAgainUnlocksAndReportsOnce) {
    engine.store().set_int("unlockLevel_mode2", 3);
    play(3);
    complete_all_tasks();
    run_seconds(0.5);
    gsh().level_complete_test = true;  // the test switch completes again, after 1 s
    run_seconds(2.0);
    EXPECT_EQ(stored("GoldCollected", -1), 2 * 2000);
    EXPECT_EQ(stored("totalCoins_Earned", -1), 1000);
    EXPECT_EQ(stored("unlockLevel_mode2", -1), 4);
    EXPECT_EQ(events("Destruction_Level_Completed_3"), 1);
    EXPECT_EQ(device->vibrations(), 1);
    EXPECT_FALSE(gsh().level_complete_test);
}

// A label that does not parse as a whole number within range adds 0. Taking just the leading
// digits of 12a would have stored 2012 instead of 2000.
TEST_F(Results, UnreadableLevelCoinsCountAsNothing) {
    play(1);
    gsh().Level_Coins->text = "12a";
    gsh().level_complete_dailoug(0);
    run_seconds(0.1);
    EXPECT_EQ(stored("GoldCollected", -1), 2000);
    EXPECT_GE(log_lines("Gameplay_Script_Handler: Level_Coins shows \"12a\", not a number; taken as 0"), 1);
    gsh().Level_Coins->text = "99999999999";  // beyond 32 bits
    gsh().level_complete_dailoug(0);
    run_seconds(0.1);
    // The second payment again adds the bare 2000, so the oversized number was neither clamped nor
    // wrapped into the sum.
    EXPECT_EQ(stored("GoldCollected", -1), 4000);
}

TEST_F(Results, FailureAndCompletionExcludeEachOther) {
    // Failure during the completion's wait: the failure panel, and the completion only pays.
    engine.store().set_int("unlockLevel_mode2", 2);
    play(2);
    wallet().setTotalCoins(40);
    complete_all_tasks();
    run_seconds(1);
    gsh().level_fail_dailoug(0);
    EXPECT_TRUE(shown("/Fail"));
    // The completion has already credited 500 to the 40 in the wallet, so the failure panel shows
    // 540.
    EXPECT_EQ(gsh().Coins_Failed_text->text, "540");
    EXPECT_EQ(events("Destruction_Level_Failed_2"), 1);
    // Now 2.5 s after the last task, so the completion's wait is over: its gold arrives, but
    // panel, unlock and event were given up to the failure.
    run_seconds(1.5);
    EXPECT_FALSE(shown("/Complete"));
    EXPECT_EQ(stored("unlockLevel_mode2", -1), 2);
    EXPECT_EQ(events("Destruction_Level_Completed_2"), 0);
    EXPECT_EQ(stored("GoldCollected", -1), 2000);
    EXPECT_FLOAT_EQ(time_scale(), 0.001f);

    // Failure after the complete panel: nothing at all.
    start(4);
    run_seconds(0.1);
    gsh().level_complete_dailoug(1);
    run_seconds(1.1);
    ASSERT_TRUE(shown("/Complete"));
    // Earlier steps in this test have vibrated already, so the check compares with this count
    // instead of a fixed number.
    const int vibrations = device->vibrations();
    gsh().level_fail_test = true;
    run_seconds(0.1);
    gsh().level_fail_dailoug(0);
    EXPECT_FALSE(shown("/Fail"));
    EXPECT_TRUE(find("/LevelParent/Level4").active_self()) << "the played copy stays";
    EXPECT_EQ(events("Destruction_Level_Failed_4"), 0);
    EXPECT_EQ(device->vibrations(), vibrations);
}

TEST_F(Results, FailureOnceThenNothing) {
    use_fake_ads();
    play(6);
    wallet().setTotalCoins(250);
    ads.calls.clear();
    // Keeps hold of the played copy itself, so its state can be checked after the failure without
    // going through the static instance.
    bt::Ref<bt::GameObject> played(&Level_Model_Destruction::instance->game_object());
    gsh().level_fail_test = true;
    engine.step(kFrame);
    EXPECT_TRUE(shown("/Fail"));
    EXPECT_FALSE(played->active_self()) << "the failed level is hidden";
    EXPECT_EQ(gsh().Coins_Failed_text->text, "250");
    EXPECT_EQ(gsh().coinstemp1, 250);
    // A second failure by the direct call, after the one from the test switch; the single event,
    // vibration and banner below show it was ignored.
    gsh().level_fail_dailoug(0);
    run_seconds(1.1);
    EXPECT_EQ(events("Destruction_Level_Failed_6"), 1);
    EXPECT_EQ(device->vibrations(), 1);
    EXPECT_EQ(ad_calls("ShowLargeBannerAd 1 5"), 1);
    EXPECT_FLOAT_EQ(time_scale(), 0.001f);
    // The -1 is the fallback passed to stored, so getting it back means the key was not written.
    EXPECT_EQ(stored("GoldCollected", -1), -1) << "a failure pays no gold";
}

TEST_F(Results, PauseSlowsTimeAfterHalfASecondAndResumeRestoresPlay) {
    use_fake_ads();
    play(1);
    wallet().setTotalCoins(1300);
    ads.calls.clear();
    gsh().pause_game_play();
    EXPECT_TRUE(shown("/Pause"));
    EXPECT_FALSE(shown("/gp_1") || shown("/gp_2") || shown("/gp_3"));
    EXPECT_EQ(gsh().Coin_Paused_text->text, "1300");
    run_seconds(0.45);
    EXPECT_FLOAT_EQ(time_scale(), 1.0f);
    run_seconds(0.1);
    EXPECT_FLOAT_EQ(time_scale(), 0.001f);
    // Both banners are hidden twice before the delayed part asks for the large banner and checks
    // for an interstitial; the order is part of the expectation.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"HideBannerAd", "HideLargeBannerAd", "HideBannerAd",
                                                   "HideLargeBannerAd", "ShowLargeBannerAd 1 5",
                                                   "isInterstitialAdAvailable"}));
    ads.calls.clear();
    gsh().resume_game_play();
    EXPECT_FLOAT_EQ(time_scale(), 1.0f);
    EXPECT_FALSE(shown("/Pause"));
    EXPECT_TRUE(shown("/gp_1") && shown("/gp_2") && shown("/gp_3"));
    EXPECT_EQ(ads.calls.back(), "ShowBannerAd 0 0");
}

// Resuming at 0.2 s has to cancel the pending half-second step; otherwise time would slow and
// adverts appear during play.
TEST_F(Results, ResumeWithinHalfASecondCallsOffThePauseAdverts) {
    use_fake_ads();
    play(1);
    gsh().pause_game_play();
    run_seconds(0.2);
    gsh().resume_game_play();
    ads.calls.clear();
    run_seconds(1);
    EXPECT_FLOAT_EQ(time_scale(), 1.0f);
    EXPECT_EQ(ad_calls("ShowLargeBannerAd 1 5"), 0);
    EXPECT_EQ(ad_calls("isInterstitialAdAvailable"), 0);
    // A later pause works as before.
    gsh().pause_game_play();
    run_seconds(0.55);
    EXPECT_FLOAT_EQ(time_scale(), 0.001f);
}

TEST_F(Results, RestartReloadsThisSceneAndHomeLoadsTheMenu) {
    play(2);
    gsh().pause_game_play();
    run_seconds(0.6);
    // A copy of the reference to the old controller, needed because the static is set anew by the
    // reloaded scene.
    bt::Ref<Gameplay_Script_Handler> first = Gameplay_Script_Handler::gsh;
    gsh().restart_game_play();
    EXPECT_FLOAT_EQ(time_scale(), 1.0f);
    EXPECT_TRUE(shown("/Loading"));
    EXPECT_FALSE(shown("/Pause"));
    engine.step(kFrame);
    EXPECT_EQ(active_scene(), 2);
    EXPECT_FALSE(first) << "the old controller went with its scene";
    ASSERT_TRUE(Gameplay_Script_Handler::gsh);
    // One start came from play and one from the restart, which shows the scene was really loaded
    // again; the index alone would not.
    EXPECT_EQ(events("Destruction_Level_Started_2"), 2);

    gsh().pause_game_play();
    run_seconds(0.6);
    gsh().home();
    EXPECT_FLOAT_EQ(time_scale(), 1.0f);
    engine.step(kFrame);
    EXPECT_EQ(active_scene(), 0);
    EXPECT_FALSE(Gameplay_Script_Handler::gsh);
}

TEST_F(Results, NextMarksTheStoreAndLoadsTheMenuLeavingTimeSlow) {
    play(1);
    gsh().level_complete_dailoug(1);
    // Covers the 1 s wait for the panel and the further second until time slows, so the menu is
    // reached at 0.001. Unlike restart and home, next does not restore the scale.
    run_seconds(2.1);
    gsh().next_button_pressed();
    EXPECT_EQ(engine.store().get_string("Coming_GP").value_or(""), "Yes");
    EXPECT_EQ(stored("ChartBoastPart", -1), 0);
    EXPECT_FALSE(shown("/Complete"));
    EXPECT_TRUE(shown("/Loading"));
    engine.step(kFrame);
    EXPECT_EQ(active_scene(), 0);
    EXPECT_FLOAT_EQ(time_scale(), 0.001f);
}

TEST_F(Results, RatingSendsItsEventAndOpensThePage) {
    play(1);
    gsh().rateUSButton();
    EXPECT_EQ(events("Rated_from_Gameplay"), 1);
    bool opened = false;
    // The opened page is detected through the captured log, so the test depends on that log line
    // carrying the address.
    for (const auto& l : bt::Log::captured()) opened |= l.find("https://store.example/barktown") != std::string::npos;
    EXPECT_TRUE(opened);
    gsh().not_now_rate();
    EXPECT_TRUE(shown("/Complete"));
}

// isCoins marks a pending coin request. The payout clears it, so one request gives 500 once, and
// the count-up starts at 10.
TEST_F(Results, CoinVideoPaysIntoTheWalletAndRunsTheCountUp) {
    use_fake_ads();
    ads.rewarded_ready = true;
    play(1);
    wallet().setTotalCoins(100);
    gsh().showRewardedAd();
    EXPECT_TRUE(gsh().isCoins);
    ASSERT_TRUE(ads.reward_callback);
    ads.reward_callback();
    EXPECT_FALSE(gsh().isCoins);
    EXPECT_EQ(wallet().getTotalCoins(), 600);
    EXPECT_EQ(gsh().Total_coins_Gp->text, "10");
    ads.reward_callback();  // a stray second payout finds no pending request
    EXPECT_EQ(wallet().getTotalCoins(), 600);
}

// If the failed coin request left isCoins set, the later skip video could pay 500 coins and make
// the wallet 600.
TEST_F(Results, RequestWithoutVideoClearsItsFlagSoTheSkipVideoSkips) {
    use_fake_ads();
    engine.store().set_int("unlockLevel_mode2", 10);
    play(10);
    wallet().setTotalCoins(100);
    gsh().showRewardedAd();  // nothing loaded
    EXPECT_FALSE(gsh().isCoins);
    ads.rewarded_ready = true;
    gsh().showRewardedAdforSkipLevel();
    EXPECT_TRUE(gsh().isSkipLevel);
    ads.reward_callback();
    EXPECT_FALSE(gsh().isSkipLevel);
    EXPECT_EQ(wallet().getTotalCoins(), 100) << "skipped, not paid";
    EXPECT_EQ(stored("unlockLevel_mode2", -1), 11);
    EXPECT_EQ(engine.store().get_string("Coming_GP").value_or(""), "Yes");
    EXPECT_EQ(stored("ChartBoastPart", -1), 0);
    EXPECT_EQ(stored("GoldCollected", -1), -1) << "a skip pays no gold";
    EXPECT_EQ(events("Destruction_Level_Completed_10"), 0);
    EXPECT_TRUE(shown("/Loading"));
    engine.step(kFrame);
    EXPECT_EQ(active_scene(), 0);
}

// With no ad manager the skip request stays pending, and calling RewardedVideoComplete directly
// carries it out. Level 3 is below the stored 6, so the number stays, yet the menu still loads.
TEST_F(Results, LowerSkipUnlocksNothingAndWithoutAdsFlagWaits) {
    engine.store().set_int("unlockLevel_mode2", 6);
    play(3);
    gsh().showRewardedAdforSkipLevel();  // no ad manager: neither action runs
    EXPECT_TRUE(gsh().isSkipLevel);
    gsh().RewardedVideoComplete();
    EXPECT_EQ(stored("unlockLevel_mode2", -1), 6);
    engine.step(kFrame);
    EXPECT_EQ(active_scene(), 0);
}

TEST_F(Results, BannerOnEveryEnable) {
    use_fake_ads();
    play(1);
    // play has already enabled the controller once, so its calls are dropped to leave just those
    // of the second enable.
    ads.calls.clear();
    gsh().set_enabled(false);
    gsh().set_enabled(true);
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"HideBannerAd", "HideLargeBannerAd", "HideBannerAd",
                                                   "HideLargeBannerAd", "ShowBannerAd 0 0"}));
}

}  // namespace
}  // namespace destruction_test
