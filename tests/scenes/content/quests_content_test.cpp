// The quest chain in content/quests.json: the shipped file, and the files it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "scenes/content/content_loader.h"
#include "scenes/content/quest_loader.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Loads the content on the first call and hands the same object to each later caller in the
// process. A failed load is recorded once, against the test that called first, and gives an empty
// GameContent; the size checks and the at() call in the tests then stop them before they index an
// empty list.
const bt::GameContent& shipped() {
    static const bt::GameContent c = [] {
        auto loaded = bt::load_content(bt::shipped_content_dir());
        if (auto* msg = std::get_if<std::string>(&loaded)) ADD_FAILURE() << *msg;
        return std::holds_alternative<bt::GameContent>(loaded) ? std::get<bt::GameContent>(loaded) : bt::GameContent{};
    }();
    return c;
}

// Adds up the actors of one role by kind. The map is returned by value, so callers may index the
// result directly, and a kind that was not placed reads as 0.
std::map<Animals, int> placed(const bt::QuestContent& q, bt::QuestActorRole role) {
    std::map<Animals, int> n;
    for (const auto& a : q.actors)
        if (a.role == role) ++n[a.kind];
    return n;
}

int count_role(const bt::QuestContent& q, bt::QuestActorRole role) {
    int n = 0;
    for (const auto& a : q.actors) n += a.role == role;
    return n;
}

// Compares what each quest asks for with what its own actors supply, so that no quest is
// impossible to finish.
TEST(QuestContent, EveryTemplatesTargetsCanBeReachedByItsOwnActors) {
    const auto& quests = shipped().quests;
    ASSERT_EQ(quests.size(), 25u);
    for (const auto& q : quests) {
        SCOPED_TRACE("template " + std::to_string(q.index));
        EXPECT_FALSE(q.objective.empty());
        std::map<Animals, int> supply;
        // Every role but the jump pad adds to the supply, whether it is fought, carried or picked
        // up, because targets name a kind and not a role.
        for (const auto& a : q.actors)
            if (a.role != bt::QuestActorRole::JumpPad) ++supply[a.kind];
        for (const auto& t : q.targets) {
            // Indexing a kind that no actor has inserts 0, so such a target fails here with its
            // name and does not throw.
            EXPECT_GE(supply[t.kind], t.count) << animals_name(t.kind);
            EXPECT_FALSE(t.icon.empty());
        }
        EXPECT_LE(q.targets.size(), 3u) << "the HUD has three target slots";
        // The counts are summed instead of testing for an empty list, so targets that all have a
        // count of 0 also ask for nothing. Such a quest passes only with exactly one jump pad.
        int asked = 0;
        for (const auto& t : q.targets) asked += t.count;
        EXPECT_TRUE(asked > 0 || count_role(q, bt::QuestActorRole::JumpPad) == 1);
    }
}

TEST(QuestContent, QuestLevelsHoldWhatTheirHintsAndPanelsExpect) {
    const auto& quests = shipped().quests;
    // The index is one above the stored number in the comments below: stored 19 is quests[20] and
    // stored 23 is quests[24], the highest index used.
    ASSERT_GE(quests.size(), 25u);
    // Stored 19: three footballs carried with the tongue.
    ASSERT_EQ(quests[20].targets.size(), 1u);
    EXPECT_EQ(quests[20].targets[0].kind, Animals::FootBall);
    EXPECT_EQ(quests[20].targets[0].count, 3);
    // Stored 20: food by touch, more than the three hint steps.
    ASSERT_EQ(quests[21].targets.size(), 1u);
    EXPECT_EQ(quests[21].targets[0].kind, bt::kFoodKind);
    EXPECT_GE(quests[21].targets[0].count, 4);
    // Only actors with the Food role are counted, so an animal that shares the food's kind cannot
    // make up the number.
    EXPECT_GE(placed(quests[21], bt::QuestActorRole::Food)[bt::kFoodKind], quests[21].targets[0].count);
    // Stored 21: five golden tickets, as the hints count them down.
    ASSERT_EQ(quests[22].targets.size(), 1u);
    EXPECT_EQ(quests[22].targets[0].kind, bt::kTicketKind);
    EXPECT_EQ(quests[22].targets[0].count, 5);
    // The match is exact, not a minimum: a spare ticket would break the countdown as much as a
    // missing one.
    EXPECT_EQ(placed(quests[22], bt::QuestActorRole::Ticket)[bt::kTicketKind], 5);
    // Stored 22: armed humans; the first one's volume opens the horn panel, no other does.
    ASSERT_EQ(quests[23].targets.size(), 1u);
    EXPECT_EQ(quests[23].targets[0].kind, Animals::Human);
    // Keeps the flags of the armed actors in list order, so horn[0] belongs to the first armed
    // human whatever other roles stand between them.
    std::vector<bool> horn;
    for (const auto& a : quests[23].actors)
        if (a.role == bt::QuestActorRole::Armed) horn.push_back(a.opens_horn_panel);
    // With a single armed actor the loop below would check nothing, so at least two are required.
    ASSERT_GE(horn.size(), 2u);
    EXPECT_TRUE(horn[0]);
    for (std::size_t i = 1; i < horn.size(); ++i) EXPECT_FALSE(horn[i]);
    // Stored 23: the jump pad, nothing to count.
    EXPECT_TRUE(quests[24].targets.empty());
    EXPECT_EQ(count_role(quests[24], bt::QuestActorRole::JumpPad), 1);
}

// Looks at the first 20 quests together: a foe or pickup may be missing from one quest as long as
// another has it.
TEST(QuestContent, TheChainMixesEveryFoeAndBothPickups) {
    std::set<Animals> fought;
    int footballs = 0, food = 0;
    for (int i = 0; i < 20; ++i) {
        const auto& q = shipped().quests.at(static_cast<std::size_t>(i));
        for (const auto& a : q.actors) {
            // The role decides, not the kind alone. Food counts as Rabbit and tickets count as
            // Dear, so without this filter a pickup would pass for a fought animal.
            if (a.role == bt::QuestActorRole::Patrol || a.role == bt::QuestActorRole::Idle ||
                a.role == bt::QuestActorRole::Armed)
                fought.insert(a.kind);
        }
        // Adds 1 for each quest that has footballs, however many it places; the food line works
        // the same way.
        footballs += count_role(q, bt::QuestActorRole::Football) > 0;
        food += count_role(q, bt::QuestActorRole::Food) > 0;
    }
    for (Animals k : {Animals::Wolf, Animals::Fox, Animals::Boar, Animals::Bear, Animals::Dear, Animals::Rabbit,
                      Animals::Racoon, Animals::Moose, Animals::Tiger, Animals::Cougar, Animals::Human})
        EXPECT_TRUE(fought.count(k)) << animals_name(k);
    EXPECT_GE(footballs, 1);
    EXPECT_GE(food, 1);
}

// One mistake in quests.json, with the part of the message it must produce.
struct BadQuests {
    std::function<void(json&)> edit;
    const char* says;
};

TEST(QuestContent, BrokenChainsAreRefusedNamingFileFieldAndValue) {
    // Positions here are two numbers, x and z. No kind is given, which suits the food and ticket
    // cases that use this helper.
    auto actor = [](const char* role, double x, double z) {
        return json{{"role", role}, {"position", json::array({x, z})}};
    };
    // The indexes and numbers rest on the shipped file. Erasing entry 24 leaves 24 of the 25
    // templates, the copied target lands at index 2 because quest 4 has two, and asking for 5 Fox
    // fails as only 2 are placed. Emptying the actors of quest 24 removes its jump pad, so nothing
    // is left to do.
    const BadQuests cases[] = {
        {[](json& j) { j["quests"][3]["targets"][0]["kind"] = "Dragon"; },
         "quests[3].targets[0].kind: unknown kind, got \"Dragon\""},
        {[](json& j) { j["quests"][5]["actors"][1]["kind"] = "Unicorn"; },
         "quests[5].actors[1].kind: unknown kind, got \"Unicorn\""},
        {[](json& j) { j["quests"][4]["targets"].push_back(j["quests"][4]["targets"][0]); },
         "quests[4].targets[2].kind: listed twice in one quest"},
        {[](json& j) { j["quests"][1]["targets"][0]["count"] = -1; },
         "quests[1].targets[0].count: must not be negative, got -1"},
        {[](json& j) { j["quests"].erase(24); }, "quests.json: quests: expected at least 25 quest templates"},
        {[](json& j) { j["quests"][1]["targets"][0]["count"] = 5; },
         "quests[1].targets[0].count: the quest places only 2 Fox, got 5"},
        {[&](json& j) { j["quests"][2]["actors"].push_back(actor("food", 0, 0)); },
         "quests[2].actors: food counts as Rabbit, which this quest also fights"},
        {[&](json& j) { j["quests"][7]["actors"].push_back(actor("ticket", 0, 0)); },
         "quests[7].actors: tickets count as Dear"},
        {[](json& j) { j["quests"][6]["actors"][0]["position"] = json::array({80, 0}); },
         "quests[6].actors[0].position: outside the play area"},
        {[](json& j) { j["quests"][11]["actors"][0]["waypoints"] = json::array({json::array({0, 0})}); },
         "quests[11].actors[0].waypoints: a patrol needs at least two waypoints"},
        {[](json& j) { j["quests"][0]["actors"][0]["kind"] = "Human"; }, "quests[0].actors[0].kind: not an animal"},
        {[](json& j) { j["quests"][9]["actors"][0]["role"] = "ghost"; },
         "quests[9].actors[0].role: unknown role"},
        {[](json& j) { j["quests"][24]["actors"] = json::array(); }, "quests[24].targets: a quest that asks for nothing"},
        {[](json& j) { j["quests"][8]["index"] = 9; }, "quests[8].index: templates must be numbered"},
    };
    fs::path dir = fs::path(::testing::TempDir()) / "quests_bad";
    for (const BadQuests& c : cases) {
        SCOPED_TRACE(c.says);
        // Each case starts from the shipped files again, so one edit cannot hide or cause the
        // error of the next.
        fs::remove_all(dir);
        fs::copy(bt::shipped_content_dir(), dir);
        json j;
        {
            // The inner block closes the reader before the same file is opened for writing below.
            std::ifstream in(dir / "quests.json");
            j = json::parse(in);
        }
        c.edit(j);
        // The unnamed stream is flushed and closed when the statement ends, in time for the load
        // on the next line.
        std::ofstream(dir / "quests.json") << j.dump(1);
        auto loaded = bt::load_content(dir);
        // Stops the whole test if a broken file was accepted, because the get below would throw.
        // The trace set above tells which case it was.
        ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
        const std::string& msg = std::get<std::string>(loaded);
        EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
        EXPECT_NE(msg.find("quests.json"), std::string::npos) << msg;
    }
    // The folder still holds the last case's edit, and deleting the file removes that too. What
    // remains is shipped content with only quests.json absent.
    fs::remove(dir / "quests.json");
    auto missing = bt::load_content(dir);
    ASSERT_TRUE(std::holds_alternative<std::string>(missing));
    EXPECT_NE(std::get<std::string>(missing).find("quests.json: cannot be read"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
