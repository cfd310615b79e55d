// The demo's lines for the game's events, where a field is missing as well as where all are set.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/demo_narrator.h"

namespace {

using bt::DemoNarrator;
using E = GameEvents;

// A part of the line appears only when its field has something to tell: a PropHit with 10 gold
// ends in "+10 gold", 0 and -5 leave the amount out, and a false flag goes with no title or count.
// An empty quest text gives "Quest 4 starts".
TEST(DemoNarrator, TellsEachEventInThePlayersWords) {
    struct Case {
        E::Event event;
        const char* line;
    } cases[] = {
        {E::PropHit{Task_Type::Break_Crates, 10, true, "Hit Crates", 2, 3}, "The dog breaks a crate: Hit Crates 2/3, +10 gold"},
        {E::PropHit{Task_Type::Hit_Pumpkin, 10, false, "", 0, 0}, "The dog hits a pumpkin: +10 gold"},
        {E::PropHit{Task_Type::Eat_Apple, 0, true, "Eat Apples", 1, 3}, "The dog eats an apple: Eat Apples 1/3"},
        {E::PropHit{Task_Type::Hit_Trophy, -5, false, "", 0, 0}, "The dog hits the trophy"},
        {E::PropHit{static_cast<Task_Type>(40), 1, false, "", 0, 0}, "The dog hits something of kind 40: +1 gold"},
        {E::LevelEnded{3, true, 150}, "Level 3 complete: 2150 gold, 500 coins"},
        {E::LevelEnded{3, false, 20}, "Level 3 failed"},
        {E::QuestStarted{1, "Bite the three chickens"}, "Quest 1: Bite the three chickens"},
        {E::QuestStarted{4, ""}, "Quest 4 starts"},
        {E::QuestEnded{4, true}, "Quest 4 complete"},
        {E::QuestEnded{4, false}, "Quest 4 failed"},
    };
    for (const Case& c : cases) EXPECT_EQ(DemoNarrator::line_for(c.event), c.line);
}

TEST(DemoNarrator, EveryTaskKindHasItsOwnDeed) {
    std::set<std::string> seen;
    for (int i = 0; i < kTaskTypeCount; ++i) {
        const std::string deed = DemoNarrator::deed(static_cast<Task_Type>(i));
        EXPECT_TRUE(seen.insert(deed).second) << "two kinds read \"" << deed << "\"";
        // The wording for an unlisted kind carries its number, as "something of kind 40" does
        // above, so it would pass the uniqueness check. Searching for "kind" is what catches a
        // value below kTaskTypeCount that has no words of its own.
        EXPECT_EQ(deed.find("kind"), std::string::npos) << i;
    }
}

}  // namespace
