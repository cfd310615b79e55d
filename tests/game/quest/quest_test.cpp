// The running quest: its target map, the day lighting, the target display and the counting.
#include <gtest/gtest.h>

#include "quest_fixture.h"

namespace quest_test {
namespace {

class Counting : public QuestTest {
protected:
    // Gives all templates the same list, so it does not matter which one the chain picks. Call it
    // before start(). The list is copied into the function, as the parameter is gone once this
    // returns.
    void with_targets(Targets t) {
        targets_of = [t](int) { return t; };
    }
    std::string slot_text(int slot, const char* child) { return text("/Slots/Slot" + std::to_string(slot) + "/" + child); }
    bool slot_shown(int slot) { return shown("/Slots/Slot" + std::to_string(slot)); }
};

// Completion goes by the sum of kills and not by kind: 2 + 1 = 3 are asked, and three wolves reach
// 3 although no fox was counted.
TEST_F(Counting, ThreeWolvesCompleteWolfTwoFoxOneAndSlotsShowBoth) {
    with_targets({{Animals::Wolf, 2}, {Animals::Fox, 1}});
    start(0);
    Quest& q = *quest();
    EXPECT_EQ(q.target, 3);
    EXPECT_EQ(log_lines("3count of animals"), 1);
    EXPECT_EQ(text("/Texts/Total"), "3");
    EXPECT_EQ(text("/Texts/Achieved"), "0");
    EXPECT_EQ(find("/Slots/Slot1").get_component<bt::Image>()->sprite, "icon_Fox");
    // Two kinds fill slots 0 and 1, and the slot left over is hidden.
    EXPECT_FALSE(slot_shown(2));

    report(Animals::Wolf);
    report(Animals::Wolf);
    // The number logged is what remains of that kind: 2 wolves asked, so 1 after the first kill, 0
    // after the second and -1 after the third.
    EXPECT_EQ(log_lines("KILL : 0"), 1);
    // A redraw from outside reads the state and changes none of it.
    q.Set_target_UI();
    EXPECT_EQ(q.currentTargetAchieved, 2);
    EXPECT_EQ(slot_text(0, "Done"), "2");
    EXPECT_EQ(stored("GoldCollected", 0), 0);

    // Held before the last kill, because quest() is null once that kill completes the quest.
    const bt::Ref<Quest> ran(&q);
    report(Animals::Wolf);  // a third wolf: more than asked, still counted
    EXPECT_EQ(log_lines("KILL : -1"), 1);
    EXPECT_EQ(text("/Texts/Achieved"), "3");
    // The asked number stays at 2 while the remaining count falls below zero, so the display must
    // not take it from that count.
    EXPECT_EQ(slot_text(0, "Asked"), "2");
    EXPECT_EQ(slot_text(0, "Done"), "3");
    EXPECT_EQ(slot_text(1, "Asked"), "1");
    EXPECT_EQ(slot_text(1, "Done"), "0");
    EXPECT_TRUE(slot_shown(0));
    EXPECT_TRUE(slot_shown(1));
    EXPECT_EQ(stored("GoldCollected", 0), 2000);
    EXPECT_EQ(manager().currentQuest, nullptr);
    engine.step(kFrame);
    EXPECT_FALSE(ran);  // the quest's component is gone; its object stays
}

// A bear is not on the list and the rock carries no AnimalType at all. Both reach the log line but
// neither the counters nor the display.
TEST_F(Counting, UnlistedOrMissingKindChangesNothingButTheLog) {
    with_targets({{Animals::Wolf, 2}});
    start(0);
    Quest& q = *quest();
    report(Animals::Bear);
    q.OnTargetAchieved(engine.create_object("Rock"));
    EXPECT_EQ(log_lines("Target killed"), 2);
    EXPECT_FALSE(logged_with("KILL"));
    EXPECT_EQ(q.currentTargetAchieved, 0);
    EXPECT_EQ(q.targets.at(Animals::Wolf), 2);
    EXPECT_EQ(text("/Texts/Achieved"), "0");
}

// With nothing asked, 0 of 0 must not count as done. An unlisted kill leaves the quest running,
// and only a direct call to the manager ends it, with the usual reward.
TEST_F(Counting, EmptyQuestShowsNoughtsHidesSlotsEndsOnlyDirectly) {
    with_targets({});
    start(0);
    EXPECT_EQ(quest()->target, 0);
    EXPECT_EQ(text("/Texts/Total"), "0");
    EXPECT_EQ(text("/Texts/Achieved"), "0");
    for (int i = 0; i < kSlots; ++i) EXPECT_FALSE(slot_shown(i)) << i;
    report(Animals::Wolf);
    EXPECT_NE(manager().currentQuest, nullptr);
    manager().OnQuestCompleted();
    EXPECT_EQ(manager().currentQuest, nullptr);
    EXPECT_EQ(stored("GoldCollected", 0), 2000);
}

// The second Fox entry is refused and not added: the total is 1 + 1 + 1 + 1 = 4, and the fox slot
// keeps asking for 1 and not 5.
TEST_F(Counting, ExtraKindsCountUnshownAndADuplicateCountsOnce) {
    with_targets({{Animals::Wolf, 1}, {Animals::Fox, 1}, {Animals::Bear, 1}, {Animals::Human, 1}, {Animals::Fox, 5}});
    start(0);
    Quest& q = *quest();
    EXPECT_TRUE(logged_with("lists Fox twice"));
    EXPECT_EQ(q.target, 4);
    EXPECT_EQ(q.targets.size(), 4u);
    // Three slots show the first three kinds. The fourth has none but still counts towards the
    // total.
    report(Animals::Human);  // the fourth kind has no slot
    EXPECT_EQ(q.currentTargetAchieved, 1);
    for (int i = 0; i < kSlots; ++i) EXPECT_TRUE(slot_shown(i)) << i;
    EXPECT_EQ(slot_text(1, "Asked"), "1");
}

TEST_F(Counting, ASlotWithTooFewChildrenIsFilledAsFarAsItGoes) {
    start(0);
    bt::GameObject& slot = find("/Slots/Slot0");
    // The higher index goes first, so the lower one still names the same child. The step below
    // lets both removals take effect before the redraw.
    engine.destroy(*slot.child(2));
    engine.destroy(*slot.child(1));
    engine.step(kFrame);
    quest()->Set_target_UI();
    EXPECT_TRUE(logged_with("has 1 children, not 3"));
    EXPECT_EQ(slot_text(0, "Asked"), "1");
    EXPECT_TRUE(slot.active_self());
}

TEST_F(Counting, TheDayLightsUpOnTheFrameAfterTheQuestStarts) {
    // Does by hand what start() does but stops before the first frame, to see the scene's own
    // lighting while it is still in place.
    engine.store().set_int("QuestCompleted", 0);
    engine.load_scene_now(1);
    EXPECT_EQ(bt::RenderSettings::current()->skybox, scene_sky);
    EXPECT_TRUE(shown("/Rain"));
    engine.step(kFrame);
    EXPECT_EQ(bt::RenderSettings::current()->skybox, day);
    EXPECT_FALSE(shown("/Rain"));
    EXPECT_FALSE(shown("/Lamp0"));
    EXPECT_FALSE(shown("/Lamp1"));
    EXPECT_TRUE(find("/Sunny").get_component<bt::Light>()->enabled());
    // These are checked on the component, because the light objects themselves stay active.
    for (const char* off : {"/Night", "/Evening", "/Raining"})
        EXPECT_FALSE(find(off).get_component<bt::Light>()->enabled()) << off;
}

}  // namespace
}  // namespace quest_test
