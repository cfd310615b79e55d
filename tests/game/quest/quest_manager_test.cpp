// The quest chain: the stored position, starting and completing quests, the real-time pause
// between them, the mode-3 quest levels and failure.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "quest_fixture.h"

namespace quest_test {
namespace {

// Adds a stopwatch on the real clock. The pause between quests ignores the time scale, so scaled
// time could not measure it.
class Chain : public QuestTest {
protected:
    // Real seconds from now until "Quest_Started_<id>" is sent once more (at most `limit`).
    double seconds_until_started(int id, double limit) {
        const std::string name = "Quest_Started_" + std::to_string(id);
        // Analytics counts add up over a whole test, so the wait is for one event more than now
        // and not for the first.
        const int before = events(name);
        const double from = engine.time().real_time();
        while (events(name) == before && engine.time().real_time() - from < limit) engine.step(kFrame);
        // Exact to one frame, because the event is seen only after a step. At the limit it returns
        // about `limit` without an event, so callers also check the event count.
        return engine.time().real_time() - from;
    }
    std::string objective() { return text("/Texts/ObjectiveText"); }
};

// Each change is bracketed by checks about 0.05 s on either side. The fade comes up near 1.5 s and
// goes near 5 s; the objective gives way to the quest info near 4 s.
TEST_F(Chain, FreshStoreRunsTemplateOneObjectiveAndFadeOnScaledTime) {
    // Written before start() because the gold text is filled from the store while the scene
    // starts.
    engine.store().set_int("GoldCollected", 150);
    start(0);
    EXPECT_EQ(text("/Texts/Levelno"), "0");
    EXPECT_EQ(text("/Texts/Questno"), "0");
    EXPECT_EQ(text("/Gold/Value"), "150");
    // The stored value counts completed quests and the running one is the next: 0 + 1 = template
    // 1. Template 0 is reached only by wrapping.
    EXPECT_EQ(manager().currentQuestID, 1);
    EXPECT_EQ(objective(), "Quest 1");
    EXPECT_EQ(events("Quest_Started_1"), 1);
    EXPECT_TRUE(shown("/Objective"));
    run_seconds(1.45);
    EXPECT_FALSE(shown("/Fade"));
    run_seconds(0.1);
    EXPECT_TRUE(shown("/Fade"));
    run_seconds(2.4);  // 3.95 s in
    EXPECT_TRUE(shown("/Objective"));
    EXPECT_FALSE(shown("/QuestInfo"));
    run_seconds(0.1);
    EXPECT_FALSE(shown("/Objective"));
    EXPECT_TRUE(shown("/QuestInfo"));
    run_seconds(0.9);  // 4.95 s
    EXPECT_TRUE(shown("/Fade"));
    run_seconds(0.1);
    EXPECT_FALSE(shown("/Fade"));
}

TEST_F(Chain, CompletionPaysAdvancesStartsNextInRealSeconds) {
    start(0);
    // Lets the first objective go away at about 4 s, so that seeing it again later proves the
    // second quest has shown it.
    run_seconds(6);
    engine.time().set_time_scale(0.001f);  // paused: the chain's wait still runs
    // Drops the calls made while starting, so the count of 1 below belongs to the completion
    // alone.
    ads.calls.clear();
    report(Animals::Wolf);
    // The reward is in the store and on screen by the time report() returns; only the banner and
    // the next quest wait.
    EXPECT_EQ(stored("GoldCollected"), 2000);
    EXPECT_EQ(text("/Gold/Value"), "2000");
    EXPECT_EQ(manager().temp, 2000);
    EXPECT_EQ(events("Quest_Completed_1"), 1);
    EXPECT_EQ(stored("QuestCompleted"), 1);
    EXPECT_EQ(text("/Texts/Levelno"), "1");
    EXPECT_EQ(ad_calls("isInterstitialAdAvailable"), 1);
    // The banner is timed on the real clock too: still hidden at 1.95 s, up at 2.05 s and gone
    // again by 7.05 s.
    run_seconds(1.95);
    EXPECT_FALSE(shown("/Completed"));
    run_seconds(0.1);
    EXPECT_TRUE(shown("/Completed"));
    run_seconds(5);
    EXPECT_FALSE(shown("/Completed"));

    // 7.05 s is what has already passed since the completion: 1.95 + 0.1 + 5.
    const double waited = 7.05 + seconds_until_started(2, 30);
    EXPECT_EQ(events("Quest_Started_2"), 1);
    EXPECT_GE(waited, 15.0 - 1e-6);
    // One frame is allowed on top, as the start is noticed only at the end of the step that sends
    // it.
    EXPECT_LE(waited, 19.0 + kFrame + 1e-6);
    // The small term inside floor guards against rounding: 15.9999999 would otherwise floor to 15
    // and look almost a full second off. A wait of 16.0167 s leaves 0.0167, which is one frame.
    EXPECT_NEAR(waited - std::floor(waited + 1e-6), 0.0, kFrame + 1e-6);  // whole seconds
    EXPECT_EQ(objective(), "Quest 2");
    // Starting a quest does not move the stored position; only completing one does.
    EXPECT_EQ(text("/Texts/Levelno"), "1");
    EXPECT_TRUE(shown("/Objective"));
    run_seconds(10);  // 0.01 s of game time: the objective stays up
    EXPECT_TRUE(shown("/Objective"));
}

TEST_F(Chain, WaitBeforeTheNextQuestIsFifteenToNineteenSeconds) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        bt::Random::seed(seed);
        // Reloads the scene at position 0, so each seed measures the same step from quest 1 to
        // quest 2.
        start(0);
        report(Animals::Wolf);
        const double waited = seconds_until_started(2, 25);
        // The analytics service is shared by all rounds and each adds one event, so after seed 7
        // the count is 7. The assertion also keeps a timeout at 25 s from being recorded as a
        // wait.
        ASSERT_EQ(events("Quest_Started_2"), static_cast<int>(seed)) << seed;
        const int whole = static_cast<int>(std::lround(waited));
        EXPECT_NEAR(waited, whole, kFrame + 1e-6);
        seen.insert(whole);
    }
    EXPECT_GE(*seen.begin(), 15);
    EXPECT_LE(*seen.rbegin(), 19);
    // Asks for variety only. The exact lengths depend on the generator and are not fixed here.
    EXPECT_GE(seen.size(), 3u);
}

// The expected index is (stored + 1) modulo the 25 templates, with a result that is never
// negative. The value is 64 bits wide so that adding 1 to the largest 32-bit number is still
// exact.
struct PositionCase {
    int64_t stored;
    int32_t template_index;
    bool mended;  // a log line names the stored value
};

class Position : public Chain, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(Position, TheStoredPositionAlwaysNamesATemplate) {
    const PositionCase c = GetParam();
    start(static_cast<int32_t>(c.stored));
    // Asks the function directly as well as through the started scene, so a mismatch shows whether
    // the arithmetic or the start is at fault.
    EXPECT_EQ(manager().template_for(c.stored), c.template_index);
    EXPECT_EQ(manager().currentQuestID, c.template_index);
    EXPECT_EQ(objective(), "Quest " + std::to_string(c.template_index));
    // The level text shows the stored number as it is, even when negative or far past the end of
    // the chain.
    EXPECT_EQ(text("/Texts/Levelno"), std::to_string(c.stored));
    // Only values below -1 are logged. With -1 the sum is 0, which is a proper template index.
    EXPECT_EQ(logged_with("\"QuestCompleted\" " + std::to_string(c.stored) + " is negative"), c.mended);
}

// Worked values: 60 gives 61 % 25 = 11. For -5 the sum is -4, which wraps to 21. The largest value
// gives 2147483648 % 25 = 23, and the smallest gives -2147483647, which wraps to 3.
INSTANTIATE_TEST_SUITE_P(Stored, Position,
                         ::testing::Values(PositionCase{0, 1, false}, PositionCase{23, 24, false},
                                           PositionCase{24, 0, false},  // N - 1 wraps
                                           PositionCase{60, 11, false}, PositionCase{-1, 0, false},
                                           PositionCase{-5, 21, true}, PositionCase{-26, 0, true},
                                           PositionCase{std::numeric_limits<int32_t>::max(), 23, false},
                                           PositionCase{std::numeric_limits<int32_t>::min(), 3, true}));

// The position must not wrap to a negative number on overflow, so it is left as it is and the log
// says why.
TEST_F(Chain, TheStoredPositionAtItsLimitStaysThereOnCompletion) {
    start(std::numeric_limits<int32_t>::max());
    report(Animals::Wolf);
    EXPECT_EQ(stored("QuestCompleted"), std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(logged_with("\"QuestCompleted\" 2147483647 + 1 does not fit"));
}

TEST_F(Chain, StrayCompletionIsDroppedAndFailedEndsTheChain) {
    start(0);
    report(Animals::Wolf);
    // report() has already completed the quest, so no quest is running. A second payment would
    // give 4000 coins and position 2.
    manager().OnQuestCompleted();  // the jump pad again, between two quests
    EXPECT_EQ(stored("GoldCollected"), 2000);
    EXPECT_EQ(stored("QuestCompleted"), 1);
    EXPECT_TRUE(logged_with("no quest is running; the completion is dropped"));
    // Longer than the longest wait of 19 s. The single start event shows that the dropped
    // completion did not queue another one.
    run_seconds(20);
    ASSERT_NE(quest(), nullptr);
    EXPECT_EQ(events("Quest_Started_2"), 1);

    // Taken before Failed() empties currentQuest. The reference goes empty once the component is
    // destroyed, which is checked after a step.
    const bt::Ref<Quest> ran(quest());
    manager().Failed();
    EXPECT_EQ(manager().currentQuest, nullptr);
    EXPECT_EQ(events("Quest_Failed_2"), 1);
    engine.step(kFrame);
    EXPECT_FALSE(ran);
    // With no quest running a second failure sends no event.
    manager().Failed();
    EXPECT_EQ(events("Quest_Failed_2"), 1);
    // Outlasts any possible wait, so a start left pending by the failure would show up. The
    // position and coins still come from quest 1: failing neither pays nor advances.
    run_seconds(25);
    EXPECT_EQ(manager().currentQuest, nullptr);
    EXPECT_EQ(events("Quest_Started_3"), 0);
    EXPECT_EQ(stored("QuestCompleted"), 1);
    EXPECT_EQ(stored("GoldCollected"), 2000);
}

TEST_F(Chain, AnEmptyChainOrAMissingTemplateRunsNoQuest) {
    // Has to be set before start(), which builds the templates.
    template_count = 0;
    start(0);
    EXPECT_EQ(manager().currentQuest, nullptr);
    // -1 is the answer for "no template", since 0 is a valid index.
    EXPECT_EQ(manager().template_for(0), -1);
    EXPECT_TRUE(logged_with("the quest chain is empty"));
    EXPECT_EQ(analytics->events().size(), 0u);
}

TEST_F(Chain, LeavingDropsThePendingStartAndTheHudRoutine) {
    start(0);
    report(Animals::Wolf);
    // Asks for the change and lets the next step carry it out, unlike load_scene_now. The quest's
    // wait is still pending at that moment.
    engine.load_scene(0);
    engine.step(kFrame);
    // Past the longest wait of 19 s, so a start that survived the scene would have been sent by
    // now.
    run_seconds(25);
    EXPECT_EQ(events("Quest_Started_2"), 0);
    EXPECT_FALSE(QuestManager::instance);
    EXPECT_FALSE(GamePlayUIHandler::GPH);
}

TEST_F(Chain, TheCompletedBannerRoutineOutlivesNoHud) {
    start(0);
    report(Animals::Wolf);
    // Done before the banner is due at 2 s. "/Completed" is a root object and not a child of the
    // HUD, so it can still be checked afterwards.
    engine.destroy(find("/Hud"));
    run_seconds(8);  // the routine runs on the manager and finds no handler
    EXPECT_FALSE(GamePlayUIHandler::GPH);
    EXPECT_FALSE(shown("/Completed"));
}

// --------------------------------------------------------------- the mode-3 quest levels

struct LevelCase {
    int32_t stored;
    bool group0, group1;
    // 0 means the panel is up by the time report() returns.
    double win_after;     // scaled seconds from the completion to the win panel
    bool info_after_win;  // Questinfo once the next quest runs behind the panel
};

// Runs one full level per case: groups at start, completion, win panel, and the next quest already
// running behind it.
class QuestLevel : public Chain, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(QuestLevel, GroupsAtStartThenWinPanelAndNextQuest) {
    const LevelCase c = GetParam();
    // Known starting values, so the win shows as a change: mode3 goes from 1 to 2 and the coins
    // from 100 to 600.
    engine.store().set_int("mode3", 1);
    engine.store().set_int("totalCoins_Earned", 100);
    start(c.stored, true);
    EXPECT_EQ(shown("/Group0"), c.group0);
    EXPECT_EQ(shown("/Group1"), c.group1);
    const int32_t id = manager().currentQuestID;
    // Wraps like the chain does: stored 23 runs template 24, and the next one is 0.
    const int32_t next = (id + 1) % template_count;
    run_seconds(4.1);
    // Just past the 4 s mark where the objective normally gives way to the quest info. Level 23 is
    // the exception and shows none.
    EXPECT_EQ(shown("/QuestInfo"), c.stored != 23);

    report(Animals::Wolf);
    EXPECT_EQ(stored("GoldCollected"), 2000);
    if (c.win_after > 0) {
        // Looks 0.1 s before and 0.05 s after the expected moment. For level 22 that is 3.1 s and
        // 3.25 s. The quest reward is paid at once, but the position moves only with the win.
        run_seconds(c.win_after - 0.1);
        EXPECT_FALSE(shown("/Win"));
        EXPECT_EQ(stored("QuestCompleted"), c.stored);
        run_seconds(0.15);
    }
    EXPECT_TRUE(shown("/Win"));
    EXPECT_EQ(stored("mode3"), 2);
    EXPECT_EQ(stored("totalCoins_Earned"), 600);
    EXPECT_EQ(text("/Texts/Coins"), "600");
    EXPECT_EQ(stored("QuestCompleted"), c.stored + 1);
    EXPECT_EQ(events("Quest_Completed_" + std::to_string(id)), 1);
    // The next quest starts together with the win, without the 15 to 19 second pause of the
    // ordinary chain.
    EXPECT_EQ(events("Quest_Started_" + std::to_string(next)), 1);
    ASSERT_NE(quest(), nullptr);
    EXPECT_EQ(objective(), "Quest " + std::to_string(next));
    EXPECT_TRUE(shown("/Objective"));
    // Not simply carried over from before the win: level 22 had the info up and ends without it,
    // while level 23 had none and ends with it.
    EXPECT_EQ(shown("/QuestInfo"), c.info_after_win);
    // Long enough for the banner, the 4 s objective change and the longest pause, so any of them
    // left running would show.
    run_seconds(20);  // no objective routine and no chain pause after a win
    EXPECT_TRUE(shown("/Objective"));
    EXPECT_FALSE(shown("/Completed"));
    EXPECT_EQ(events("Quest_Started_" + std::to_string((next + 1) % template_count)), 0);
}

// Level 23 is the one that uses the second group, and level 22 the one whose win is delayed.
INSTANTIATE_TEST_SUITE_P(Levels, QuestLevel,
                         ::testing::Values(LevelCase{19, true, false, 0, true}, LevelCase{21, true, false, 0, true},
                                           LevelCase{22, true, false, 3.2, false},
                                           LevelCase{23, false, true, 0, true}));

TEST_F(Chain, QuestLevel22PlacesTheDogAfterPointThreeScaledSeconds) {
    engine.time().set_time_scale(1);
    start(22, true);
    bt::Transform& dog = find("/Dog").transform();
    // Together with the first frame this is about 0.22 s, before the move. The next 0.15 s brings
    // it to about 0.37 s, after it.
    run_seconds(0.2);
    EXPECT_NEAR(dog.position().x, 0.0f, 1e-4);
    run_seconds(0.15);
    EXPECT_NEAR(dog.position().x, 5.0f, 1e-4);
    EXPECT_NEAR(dog.position().z, 7.0f, 1e-4);
    EXPECT_NEAR(dog.euler_angles().y, 90.0f, 1e-2);
}

struct OrdinaryCase {
    int32_t stored;
    bool mode3;
};

class OrdinaryChain : public Chain, public ::testing::WithParamInterface<OrdinaryCase> {};

// In the ordinary chain both groups stay on, a completion brings the banner and not the win panel,
// and mode3 is not written.
TEST_P(OrdinaryChain, NonQuestLevelOrNoMode3FollowsChain) {
    const OrdinaryCase c = GetParam();
    start(c.stored, c.mode3);
    EXPECT_TRUE(shown("/Group0"));
    EXPECT_TRUE(shown("/Group1"));
    report(Animals::Wolf);
    run_seconds(2.1);
    EXPECT_TRUE(shown("/Completed"));
    EXPECT_FALSE(shown("/Win"));
    EXPECT_EQ(stored("mode3", 0), 0);
    EXPECT_EQ(stored("QuestCompleted"), c.stored + 1);
    // 2.1 s is past the banner's start but well inside the pause of at least 15 s, so no quest may
    // be running yet.
    EXPECT_EQ(manager().currentQuest, nullptr);
}

// The levels 19, 22 and 23 without the mode, then 18 and 24 with it, which lie just outside the
// quest levels tested above.
INSTANTIATE_TEST_SUITE_P(Stored, OrdinaryChain,
                         ::testing::Values(OrdinaryCase{19, false}, OrdinaryCase{22, false}, OrdinaryCase{23, false},
                                           OrdinaryCase{18, true}, OrdinaryCase{24, true}));

TEST_F(Chain, AQuestLevelWithoutItsSceneGroupHidesTheOthersAndSaysSo) {
    // Level 23 needs index 1, and a list of one entry ends at index 0. The quest itself must still
    // start.
    group_count = 1;
    start(23, true);
    EXPECT_FALSE(shown("/Group0"));
    EXPECT_TRUE(logged_with("quest level 23 needs scene group 1 of objectstoactive, which holds 1"));
    ASSERT_NE(quest(), nullptr);
}

}  // namespace
}  // namespace quest_test
