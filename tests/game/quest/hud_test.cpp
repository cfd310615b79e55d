// The quest HUD: enabling, pause and the horn panel, the win panel's coins and buttons, the
// hint steps, the tongue button cycle, the sky, the coin video and the quality rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quest_fixture.h"

namespace quest_test {
namespace {

class Hud : public QuestTest {};

TEST_F(Hud, EnablingRestoresTimeHidesTheControlsAndShowsTheBanner) {
    // Starts from the pause scale, so the 1 expected after loading has to come from the HUD being
    // enabled.
    engine.time().set_time_scale(0.001f);
    engine.store().set_int("QuestCompleted", 0);
    engine.load_scene_now(1);
    EXPECT_FLOAT_EQ(time_scale(), 1.0f);
    for (const char* hidden : {"/Tongue", "/Horns", "/Hint", "/Win", "/Jump"}) EXPECT_FALSE(shown(hidden)) << hidden;
    const std::vector<std::string> banner{"HideBannerAd", "HideLargeBannerAd", "HideBannerAd", "HideLargeBannerAd",
                                          "ShowBannerAd 0 0"};
    // Guards the range built on the next line, which would run past the end of a shorter list.
    // Later calls are left unchecked, as just the opening five have a fixed order here.
    ASSERT_GE(ads.calls.size(), banner.size());
    EXPECT_EQ(std::vector<std::string>(ads.calls.begin(), ads.calls.begin() + 5), banner);
}

TEST_F(Hud, PauseSlowsTimeResumeAndHornPanelSetTheirScales) {
    start(0);
    ads.calls.clear();
    hud().Pause();
    // Pause leaves a thousandth of normal speed, so scaled time still creeps on. The horn panel
    // below stops it completely with 0.
    EXPECT_FLOAT_EQ(time_scale(), 0.001f);
    EXPECT_TRUE(shown("/Paused"));
    EXPECT_FALSE(shown("/Controls"));
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"HideBannerAd", "HideLargeBannerAd", "ShowLargeBannerAd 1 5",
                                                   "isInterstitialAdAvailable"}));
    ads.calls.clear();
    hud().Resume();
    EXPECT_EQ(log_lines("Resume called"), 1);
    EXPECT_FLOAT_EQ(time_scale(), 1.0f);
    EXPECT_FALSE(shown("/Paused"));
    EXPECT_TRUE(shown("/Controls"));
    EXPECT_EQ(ads.calls.back(), "ShowBannerAd 0 0");
    hud().hornSelection();
    EXPECT_TRUE(shown("/Horns"));
    EXPECT_FLOAT_EQ(time_scale(), 0.0f);
}

TEST_F(Hud, TheHornPanelStaysShutWhileTheWinPanelIsUp) {
    start(0);
    hud().winPanel->set_active(true);
    hud().hornSelection();
    EXPECT_FALSE(shown("/Horns"));
    // A refused request must leave time running too, otherwise the game would stand still with no
    // horn panel to resume it from.
    EXPECT_FLOAT_EQ(time_scale(), 1.0f);
    hud().winPanel->set_active(false);
    hud().hornSelection();
    EXPECT_TRUE(shown("/Horns"));
}

TEST_F(Hud, TheSkyTurnsWithScaledTimeEveryPhysicsStep) {
    start(0);
    bt::Material& sky = *bt::RenderSettings::current()->skybox;
    run_seconds(1);
    // The allowed error is the turn made in 0.05 s, which is 0.02 at the default rate.
    EXPECT_NEAR(sky.get_float("_Rotation"), static_cast<float>(engine.time().time()) * 0.4f, 0.4f * 0.05f);
    engine.time().set_time_scale(0.001f);  // paused: a thousandth of the turn
    const float paused_from = sky.get_float("_Rotation");
    run_seconds(2);
    // Two real seconds at this scale are 0.002 s of game time, a turn of 0.0008. At full speed it
    // would be 0.8, far outside the tolerance of 0.008.
    EXPECT_NEAR(sky.get_float("_Rotation") - paused_from, 0.002f * 0.4f, 0.4f * 0.02f);
    hud().rotatespeed = 10;
    engine.time().set_time_scale(1);
    run_seconds(1);
    // The angle is the whole elapsed game time multiplied by the rate, not a sum of small turns.
    // Changing rotatespeed from 0.4 to 10 therefore makes the sky jump to the new product at once.
    EXPECT_NEAR(sky.get_float("_Rotation"), static_cast<float>(engine.time().time()) * 10, 10 * 0.05f);
}

// One win: the "mode3" value before it, the value expected after it, and whether a log line must
// report the old value as out of range.
struct WinCase {
    bool stored;         // whether "mode3" is in the store at all
    int32_t mode3, after;
    bool mended;
};

class WinPanel : public Hud, public ::testing::WithParamInterface<WinCase> {};

// A win first holds the stored value to 0 to 4, then adds one with 4 as the ceiling: 3 becomes 4,
// 4 stays, 9 is held to 4 and stays, and -3 is held to 0 and becomes 1. An absent value counts as
// 0.
TEST_P(WinPanel, WinRaisesUnlockedLevelsUpToFourPays500) {
    const WinCase c = GetParam();
    if (c.stored) engine.store().set_int("mode3", c.mode3);
    engine.store().set_int("totalCoins_Earned", 1200);
    start(0);
    ads.calls.clear();
    hud().setValue();
    EXPECT_TRUE(shown("/Win"));
    EXPECT_EQ(ad_calls("isInterstitialAdAvailable"), 1);
    EXPECT_EQ(stored("mode3"), c.after);
    EXPECT_EQ(logged_with("\"mode3\" " + std::to_string(c.mode3) + " is outside 0 to 4"), c.mended);
    // 1200 + 500 = 1700 has to appear in the HUD's field, in the store and on the label, since the
    // three could drift apart.
    EXPECT_EQ(hud().coinstemp, 1700);
    EXPECT_EQ(stored("totalCoins_Earned"), 1700);
    EXPECT_EQ(text("/Texts/Coins"), "1700");
}

INSTANTIATE_TEST_SUITE_P(Mode3, WinPanel,
                         ::testing::Values(WinCase{false, 0, 1, false}, WinCase{true, 3, 4, false},
                                           WinCase{true, 4, 4, false}, WinCase{true, 9, 4, true},
                                           WinCase{true, -3, 1, true}));

// One button press: the quest mode flag, "QuestCompleted" before and after it, and the scene index
// reached one frame later.
struct LeaveCase {
    const char* button;
    bool mode3;
    int32_t stored_before, stored_after;
    int scene;
};

class Leaving : public Hud, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leaving, RestartAndNextReloadUnlessQuestLevelsDone) {
    const LeaveCase c = GetParam();
    start(0, c.mode3);
    // Written after start, so the value is in place for the press whatever loading the scene did
    // with the key.
    engine.store().set_int("QuestCompleted", c.stored_before);
    find("/Win").set_active(true);
    const std::string button = c.button;
    if (button == "Restart") hud().Restart();
    else if (button == "Home") hud().Home();
    else hud().nextButtonpressed();
    // Only the next button's reload puts the panel away itself.
    EXPECT_EQ(shown("/Win"), !(button == "nextButtonpressed" && c.scene == 1));
    EXPECT_EQ(stored("QuestCompleted"), c.stored_after);
    // The scene change takes effect during a step, so the panel and the stored value are checked
    // before it and the scene index after it.
    engine.step(kFrame);
    EXPECT_EQ(scene(), c.scene);
}

// In quest mode 24 is the turning point. Restart steps it back to 23 and reloads scene 1, while
// the next button keeps 24 and goes to scene 0. At 23 or below both buttons reload and leave the
// number alone, and outside quest mode Restart leaves even 24 as it is.
INSTANTIATE_TEST_SUITE_P(Buttons, Leaving,
                         ::testing::Values(LeaveCase{"Restart", true, 24, 23, 1}, LeaveCase{"Restart", false, 24, 24, 1},
                                           LeaveCase{"Restart", true, 23, 23, 1},
                                           LeaveCase{"nextButtonpressed", true, 24, 24, 0},
                                           LeaveCase{"nextButtonpressed", true, 20, 20, 1},
                                           LeaveCase{"nextButtonpressed", true, 23, 23, 1},
                                           LeaveCase{"Home", true, 24, 24, 0}));

struct HintCase {
    int32_t level;
    std::vector<std::string> shown;  // the hint after each call
};

class Hints : public Hud, public ::testing::WithParamInterface<HintCase> {};

// Entry i of the list is the text expected after call i + 1. The last text is listed twice where
// the test must show that further calls repeat it.
TEST_P(Hints, EachStepShowsTheNextHintThenRepeatsTheLast) {
    const HintCase c = GetParam();
    start(c.level);
    bt::Animator& anim = *find("/Hint").get_component<bt::Animator>();
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
        // Moves the animator away from "Pop" before the call. Without this the state check would
        // pass from the second round on even if nothing restarted the animation.
        anim.play("Idle");
        hud().setTask();
        EXPECT_EQ(text("/Hint/Msg"), c.shown[i]) << i;
        EXPECT_TRUE(shown("/Hint")) << i;
        EXPECT_EQ(anim.current_state(), "Pop") << i;  // the animation starts again
        // The counter goes on rising after the texts run out: at level 19 the third call shows the
        // second text again but leaves 3 here.
        EXPECT_EQ(hud().tempcount, static_cast<int32_t>(i + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Hints,
    ::testing::Values(HintCase{19, {"Good job! Now find the rest 2", "Great! Find the last football",
                                    "Great! Find the last football"}},
                      HintCase{20, std::vector<std::string>(4, "Good job! Now find the next food")},
                      HintCase{21, {"Good job! Now find the rest 4 golden tickets!", "Great! Find the remaining 3 tickets.",
                                    "Wow! Now 2 more to go!",
                                    "Excellent! Find the last ticket and participate in the goat competition!",
                                    "Excellent! Find the last ticket and participate in the goat competition!"}}));

TEST_F(Hud, HintStepsOutsideTheQuestLevelsDoNothing) {
    // 18 and 22 sit right beside the range 19 to 21 that has hints, and -19 shows that the sign
    // counts.
    for (int32_t level : {0, 18, 22, 23, -19}) {
        start(level);
        hud().setTask();
        EXPECT_EQ(hud().tempcount, 0) << level;
        EXPECT_FALSE(shown("/Hint")) << level;
        EXPECT_EQ(text("/Hint/Msg"), "") << level;
    }
}

TEST_F(Hud, TongueCarryCountsAndDropsAfterTenScaledSeconds) {
    // Replaces the level's targets with three footballs, so one counted ball leaves two, which
    // matches the hint text checked below.
    targets_of = [](int) { return Targets{{Animals::FootBall, 3}}; };
    start(19);
    // At half speed the ten-second carry lasts twenty real seconds, which tells a timer on scaled
    // time from one on real time.
    engine.time().set_time_scale(0.5f);
    bt::GameObject& ball = animal(Animals::FootBall);
    // Puts the ball in reach before the press. Together with ispickup below, this gives the carry
    // something to hold and to count when it ends.
    hud().charpickup->enableLineRenderObject(0, ball, {1, 1, 1}, false);
    find("/Tongue").set_active(true);
    hud().ispickup = true;

    hud().tougebuttonPressed();
    EXPECT_TRUE(hud().isToungeButtonPressed);
    EXPECT_FALSE(shown("/Tongue"));
    run_seconds(19.9);  // 9.95 s of game time
    EXPECT_TRUE(hud().isToungeButtonPressed);
    EXPECT_EQ(quest()->currentTargetAchieved, 0);
    // Now 20.1 real seconds have passed, 10.05 of game time, so the drop has just happened.
    run_seconds(0.2);
    EXPECT_FALSE(hud().isToungeButtonPressed);
    EXPECT_FALSE(hud().ispickup);
    EXPECT_FALSE(hud().charpickup->carrying());
    EXPECT_EQ(quest()->currentTargetAchieved, 1);  // the drop counted the ball
    EXPECT_EQ(text("/Hint/Msg"), "Good job! Now find the rest 2");
    EXPECT_EQ(hud().tempcount, 1);

    // With nothing in reach the carry still ends in a drop, which counts nothing and does
    // not move the hint on.
    hud().tougebuttonPressed();
    // The first drop cleared ispickup and nothing sets it again, so this cycle of 10.1 game
    // seconds ends empty-handed.
    run_seconds(20.2);
    EXPECT_FALSE(hud().isToungeButtonPressed);
    EXPECT_EQ(quest()->currentTargetAchieved, 1);
    EXPECT_EQ(hud().tempcount, 1);
    EXPECT_EQ(text("/Hint/Msg"), "Good job! Now find the rest 2");
}

TEST_F(Hud, ASecondPressDropsAtOnceAndEndsTheCarry) {
    start(19);
    hud().tougebuttonPressed();
    run_seconds(3);
    // Set by hand during the carry, as no ball is placed in this test. With the flag set, the drop
    // moves the hint on by one step.
    hud().ispickup = true;
    hud().tougebuttonPressed();
    EXPECT_FALSE(hud().isToungeButtonPressed);
    EXPECT_EQ(hud().tempcount, 1);
    // With the three seconds before, this passes the tenth second of the first carry. A timer left
    // running would fire in that time and could drop a second time.
    run_seconds(10);  // the ended carry does not come back for a second cycle
    EXPECT_FALSE(hud().isToungeButtonPressed);
    EXPECT_EQ(hud().tempcount, 1);
}

// One request for the coin video: whether a wallet exists, whether a video is ready, and the
// balance expected at the end from a start of 40.
struct VideoCase {
    bool wallet, video_ready;
    int32_t coins_after;
};

class CoinVideo : public Hud, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(CoinVideo, Pays500OnlyForAPlayedVideoWithAWallet) {
    const VideoCase c = GetParam();
    engine.store().set_int("totalCoins_Earned", 40);
    start(0);
    if (!c.wallet) MyStoreHandler::myStoreInstance.reset();
    ads.rewarded_ready = c.video_ready;
    hud().showRewardedAd();
    EXPECT_EQ(stored("totalCoins_Earned"), 40);  // nothing before the video has played
    // Stands in for the video playing to its end. The callback is empty when no video was ready,
    // so it is tested before the call.
    if (ads.reward_callback) ads.reward_callback();
    EXPECT_EQ(stored("totalCoins_Earned"), c.coins_after);
    // The label is written when coins are paid, so it stays empty in the two cases that end at 40.
    EXPECT_EQ(text("/Texts/Coins"), c.coins_after == 40 ? "" : std::to_string(c.coins_after));
    // The reward belongs to one requested video: a further completion must leave 540 at 540 and
    // not add another 500.
    hud().RewardedVideoComplete();  // again, with no video behind it
    EXPECT_EQ(stored("totalCoins_Earned"), c.coins_after);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoinVideo,
                         ::testing::Values(VideoCase{true, true, 540}, VideoCase{false, true, 40},
                                           VideoCase{true, false, 40}));

struct TierCase {
    int memory_mb;
    float far_clip;
    bool pickups;
    float pixel_error;
};

class Quality : public Hud, public ::testing::WithParamInterface<TierCase> {};

TEST_P(Quality, MemorySetsFarClipPickupsAndTerrainDetail) {
    const TierCase c = GetParam();
    // Set before start, because the quality rule reads the memory size while the scene comes up.
    device->set_memory_mb(c.memory_mb);
    start(0);
    EXPECT_FLOAT_EQ(find("/MainCamera").get_component<bt::Camera>()->far_clip_plane, c.far_clip);
    EXPECT_EQ(shown("/Pickups"), c.pickups);
    EXPECT_FLOAT_EQ(find("/Terrain").get_component<bt::Terrain>()->pixel_error, c.pixel_error);
}

// The values sit on both sides of each limit, and the limit itself belongs to the lower tier: 2048
// gives 170 and 2049 gives 300. Pickups appear from 2049 on, but the terrain setting first changes
// at 3073, so the three settings do not all move together.
INSTANTIATE_TEST_SUITE_P(Tiers, Quality,
                         ::testing::Values(TierCase{1024, 170, false, 200}, TierCase{2048, 170, false, 200},
                                           TierCase{2049, 300, true, 200}, TierCase{3072, 300, true, 200},
                                           TierCase{3073, 600, true, 100}, TierCase{4096, 600, true, 100},
                                           TierCase{4097, 1000, true, 50}));

}  // namespace
}  // namespace quest_test
