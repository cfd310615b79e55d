// The level steps in content/levels.json: the shipped chains, and each kind of mistake refused
// with the file, the field and the value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "game/destruction/Gameplay_Script_Handler.h"
#include "scenes/content/content_loader.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Loads the shipped content and walks the levels that have rings, counting the levels and not the
// rings. The floors of 3, 1 and 1 leave room for levels to gain or lose chains, while the exact
// texts below pin how the loader files them.
TEST(LevelStepsContent, ShippedLevelsChainTheirObjectives) {
    auto loaded = bt::load_content(bt::shipped_content_dir());
    // The streamed part runs only when the assertion fails, so the get of a string is not reached
    // while the variant holds a GameContent, where it would throw.
    ASSERT_TRUE(std::holds_alternative<bt::GameContent>(loaded)) << std::get<std::string>(loaded);
    const auto& c = std::get<bt::GameContent>(loaded);
    int chains = 0, with_secondary = 0, with_steps = 0;
    for (const auto& l : c.levels) {
        // A level may have no chain at all; it is passed over here and does not count towards the
        // totals.
        if (l.checkpoints.empty()) continue;
        SCOPED_TRACE("level " + std::to_string(l.number));
        ++chains;
        bool secondary = false, steps = false;
        for (const auto& ring : l.checkpoints) {
            // Or-ing over the rings makes the level count once below, however many of its rings
            // show a secondary objective. A task_number of 0 is read as none.
            secondary |= ring.shows_secondary;
            steps |= ring.task_number != 0;
            EXPECT_TRUE(ring.shows_secondary || ring.task_number != 0) << "every ring says something";
        }
        with_secondary += secondary;
        with_steps += steps;
    }
    EXPECT_GE(chains, 3);
    EXPECT_GE(with_secondary, 1);
    EXPECT_GE(with_steps, 1);
    // The loader wants one text for each ring that shows one, so equal sizes mean that every ring
    // of the first level shows a secondary objective.
    ASSERT_EQ(c.levels[0].secondary_objectives.size(), c.levels[0].checkpoints.size());
    EXPECT_EQ(c.levels[0].secondary_objectives[0], "Woof, a ring! Follow the glowing dots to the next one.");
    // The texts are looked up by objective number, not by their place in the JSON list. Size above
    // 17 keeps the indexes 13 and 2 in range.
    ASSERT_GT(c.step_objectives.size(), 17u);
    EXPECT_EQ(c.step_objectives[13], "Ring 1 of 5! The rain can't stop you: follow the dots.");
    EXPECT_EQ(c.step_objectives[2], "") << "a number no ring reaches has no text";
}

// One mistake: edit changes a parsed copy of the shipped levels.json, and says is the part of the
// error message that must come back.
struct BadCase {
    std::function<void(json&)> edit;
    const char* says;
};

// The middle coordinate is fixed at 0.0, since the cases place rings by x and z only. The ring has
// no dialog until a case adds "secondary" or "task_number".
json ring(double x, double z) { return json{{"position", json::array({x, 0.0, z})}}; }

TEST(LevelStepsContent, BrokenStepsAreRefusedNamingFieldAndValue) {
    // Level 2 (index 1) has no chain in the shipped file; its props stand within 15 m of the
    // middle and the dog starts at (0, -22).
    auto chain = [](json& j, std::initializer_list<json> rings) {
        // The list is replaced, not added to, so a case knows each ring's index. With no rings an
        // empty array is left behind, which the loader refuses, whereas a level without the field
        // is accepted.
        j["levels"][1]["checkpoints"] = json::array();
        for (const json& r : rings) j["levels"][1]["checkpoints"].push_back(r);
    };
    // Distances follow from the positions: (0, -20) is 2.0 m from the start at (0, -22), under the
    // 3.0 m limit, and (2, -11) is 2.5 m from (0, -12.5), under the 4.0 m limit. An entry pushed
    // to step_objectives is reported at index 8, so these cases depend on the shipped file having
    // eight. The lambdas hold chain by reference and must not outlive this function.
    const BadCase cases[] = {
        {[&](json& j) { chain(j, {ring(5.9, 4.4)}); },
         "levels[1].checkpoints[0].position: a ring must stand 2.5 m or more from every prop; props[0] is 1.0 m away"},
        {[&](json& j) { chain(j, {ring(0, -20)}); },
         "levels[1].checkpoints[0].position: a ring must stand 3.0 m or more from the start; it is 2.0 m away"},
        {[&](json& j) { chain(j, {ring(0, -12.5), ring(2, -11)}); },
         "levels[1].checkpoints[1].position: a ring must stand 4.0 m or more from the ring before it"},
        {[&](json& j) { chain(j, {}); }, "levels[1].checkpoints: a chain needs at least one ring"},
        {[&](json& j) {
             json r = ring(0, -12.5);
             r["secondary"] = true;
             r["task_number"] = 3;
             chain(j, {r});
             // One text for the one secondary ring keeps the count rule, so the two dialogs on one
             // ring are the mistake left to find.
             j["levels"][1]["secondary_objectives"] = {"x"};
         },
         "levels[1].checkpoints[0].task_number: a ring opens one dialog"},
        {[&](json& j) {
             json r = ring(0, -12.5);
             r["task_number"] = 11;
             chain(j, {r});
         },
         "levels[1].checkpoints[0].task_number: a task number runs from 1 to 10, got 11"},
        {[&](json& j) {
             // These two spots keep the distance rules: the first is 9.5 m from the start and the
             // second about 15.9 m from the first. The task numbers are then what is wrong.
             json a = ring(0, -12.5), b = ring(-12, -2);
             a["task_number"] = 7;  // the counter reaches 1: task 1 opens on step 1 only
             b["task_number"] = 1;
             chain(j, {a, b});
         },
         "levels[1].checkpoints[1].task_number: task number 1 opens the dialog on the level's first step only; this "
         "ring is step 2, got 1"},
        {[&](json& j) {
             json r = ring(0, -12.5);
             r["task_number"] = 1;  // number 2 has no text in the shipped file
             chain(j, {r});
         },
         "levels[1].checkpoints[0].task_number: step_objectives has no text for secondary objective number 2"},
        {[&](json& j) {
             json r = ring(0, -12.5);
             r["secondary"] = true;
             chain(j, {r, ring(-12, -2)});
             // Two texts stand against one secondary ring, as the second ring has no flag. The
             // expected message stops after "got ", so the number that follows is not compared.
             j["levels"][1]["secondary_objectives"] = {"one", "two"};
         },
         "levels[1].secondary_objectives: one text for each ring that shows one: the level's rings show 1, got "},
        {[&](json& j) {
             json r = ring(0, -12.5);
             r["secondary"] = true;
             chain(j, {r});
         },
         "levels[1].checkpoints: 1 of its rings show a secondary objective but the level has no "
         "\"secondary_objectives\""},
        {[&](json& j) { j["levels"][1]["secondary_objectives"] = {""}; },
         "levels[1].secondary_objectives[0]: must not be empty"},
        {[](json& j) { j["step_objectives"].push_back({{"number", 13}, {"text", "again"}}); },
         "step_objectives[8].number: this number has a text already, got 13"},
        {[](json& j) { j["step_objectives"].push_back({{"number", 22}, {"text", "late"}}); },
         "step_objectives[8].number: a secondary objective number runs from 2 to 21, got 22"},
        {[](json& j) { j["step_objectives"][0]["text"] = ""; }, "step_objectives[0].text: must not be empty"},
        {[](json& j) { j["levels"][0]["checkpoints"][0]["secondary"] = "yes"; },
         "levels[0].checkpoints[0].secondary: expected true or false"},
    };
    // The folder name differs from the one in the last test, so neither test can remove the
    // other's files.
    const fs::path dir = fs::path(::testing::TempDir()) / "level_steps_bad";
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.says);
        // Clearing the folder drops the edit of the case before. It is also needed by the copy,
        // which by default reports an error when a target file exists.
        fs::remove_all(dir);
        fs::copy(bt::shipped_content_dir(), dir);
        json j;
        std::ifstream(dir / "levels.json") >> j;
        c.edit(j);
        // The temporary stream closes at the end of this statement, which flushes the file before
        // load_content reads it. A named stream still open here could leave a cut-off file.
        std::ofstream(dir / "levels.json") << j.dump(1);
        // The whole content folder is loaded, not levels.json alone. The other files are still as
        // shipped, so the edit is the one difference.
        auto loaded = bt::load_content(dir);
        ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
        const std::string& msg = std::get<std::string>(loaded);
        // A substring match lets the message carry more text around the field and value; the file
        // name is looked for separately.
        EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
        EXPECT_NE(msg.find("levels.json"), std::string::npos) << msg;
    }
    fs::remove_all(dir);
}

TEST(LevelStepsContent, LevelsWithoutStepsOrStepTextsStillLoad) {
    const fs::path dir = fs::path(::testing::TempDir()) / "level_steps_none";
    fs::remove_all(dir);
    fs::copy(bt::shipped_content_dir(), dir);
    json j;
    std::ifstream(dir / "levels.json") >> j;
    // Without this list there is no text for any objective number, so a ring left with a task
    // number would be refused.
    j.erase("step_objectives");
    for (json& l : j["levels"]) {
        // Task-numbered rings need the texts; secondary rings do not.
        if (!l.contains("checkpoints")) continue;
        // One ring with a task number is enough to drop the level's whole chain; removing single
        // rings would shift the step of the rings after them.
        bool counts_steps = false;
        for (const json& r : l["checkpoints"]) counts_steps |= r.contains("task_number");
        if (counts_steps) l.erase("checkpoints");
    }
    std::ofstream(dir / "levels.json") << j.dump(1);
    auto loaded = bt::load_content(dir);
    ASSERT_TRUE(std::holds_alternative<bt::GameContent>(loaded)) << std::get<std::string>(loaded);
    const auto& c = std::get<bt::GameContent>(loaded);
    EXPECT_TRUE(c.step_objectives.empty());
    EXPECT_TRUE(c.levels[4].checkpoints.empty());
    // The first level keeps its rings because none has a task_number. This shows that secondary
    // rings load without step texts, and that the loop did not strip every chain.
    EXPECT_FALSE(c.levels[0].checkpoints.empty());
    fs::remove_all(dir);
}

}  // namespace
