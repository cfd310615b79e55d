/*
 * Loads the shipped content to check that it is complete and consistent, then feeds the loader
 * damaged copies to check how it refuses them. A damaged copy is made in a temporary folder,
 * either by editing the parsed JSON or, where the parser itself must fail, by replacing raw text.
 * The loader returns the content or one error string, and the tests look for the file, the field
 * path and the value in that string. The last test skips the files and calls the reader directly
 * to pin the exact wording and length of an excerpt.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "game/destruction/SloganTables.h"
#include "scenes/content/content_loader.h"
#include "scenes/content/json_reader.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Throws if the file is missing or is not JSON, so it suits only files that are known to be good,
// such as a fresh copy.
json read(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

TEST(Content, ShippedContentLoadsAndUsesEveryTaskType) {
    auto loaded = bt::load_content(bt::shipped_content_dir());
    ASSERT_TRUE(std::holds_alternative<bt::GameContent>(loaded)) << std::get<std::string>(loaded);
    const auto& c = std::get<bt::GameContent>(loaded);
    ASSERT_EQ(c.levels.size(), 10u);
    EXPECT_EQ(c.dogs.size(), 8u);
    // A set, so a type used in several levels counts once. Its size equals the number of task
    // types only if each type occurs in at least one level.
    std::set<Task_Type> used;
    for (const auto& l : c.levels) {
        EXPECT_FALSE(l.objective.empty()) << "level " << l.number;
        for (const auto& t : l.tasks) used.insert(t.type);
    }
    EXPECT_EQ(used.size(), static_cast<std::size_t>(kTaskTypeCount));
}

// A level's slogans can only flash for props it has: each level holds every type its row of the
// first slogan table names, and the row of the second table that the game reads (row 1).
TEST(Content, EveryLevelHasThePropsItsSloganRowsName) {
    auto loaded = bt::load_content(bt::shipped_content_dir());
    // The props of a level are gathered into a set first, because a slogan needs just one prop of
    // the type.
    const auto& c = std::get<bt::GameContent>(loaded);
    for (const auto& l : c.levels) {
        std::set<Task_Type> props;
        for (const auto& p : l.props) props.insert(p.type);
        for (int t = 0; t < kTaskTypeCount; ++t) {
            auto type = static_cast<Task_Type>(t);
            if (first_slogan_table_lists(l.number, type) || second_slogan_table_lists(1, type)) {
                EXPECT_TRUE(props.count(type)) << "level " << l.number << " lacks " << task_type_name(type);
            }
        }
    }
}

// Each case edits one field of a copy of the shipped content and names what the error must say.
struct BadCase {
    // Names the file to damage, which the message must also contain even when `says` does not
    // mention it.
    const char* file;
    std::function<void(json&)> edit;
    const char* says;
};

TEST(Content, BrokenFilesAreRefusedNamingFileFieldAndValue) {
    // Two limits are tested apart. 2147483647 fits a 32-bit integer but is above the 1000000
    // allowed, while 4000000000 does not fit and is "out of range". In the same way 1e39 is a
    // valid double but too large for a float. The target of 99 is refused by comparing it with the
    // props of its level, so the check spans two fields.
    const BadCase cases[] = {
        {"levels.json", [](json& j) { j["levels"].erase(9); }, "levels.json: levels: expected exactly 10 levels"},
        {"levels.json", [](json& j) { j["levels"][2]["tasks"][0]["type"] = "Bark_Loudly"; },
         "levels[2].tasks[0].type: unknown task type, got \"Bark_Loudly\""},
        {"levels.json", [](json& j) { j["levels"][0]["tasks"][1]["target"] = -3; },
         "levels[0].tasks[1].target: a target must be at least 1, got -3"},
        {"levels.json", [](json& j) { j["levels"][4].erase("objective"); },
         "levels[4]: missing field \"objective\""},
        {"levels.json", [](json& j) { j["levels"][1]["dog_level"] = "yes"; },
         "levels[1].dog_level: expected true or false, got \"yes\""},
        {"levels.json", [](json& j) { j["levels"][0]["tasks"][0]["target"] = 99; }, "the level has only 4 Break_Boxes props"},
        {"levels.json", [](json& j) { j["levels"][3]["number"] = 7; }, "levels[3].number: levels must be numbered"},
        {"levels.json", [](json& j) { j["levels"][0]["start"]["position"] = json::array({1, 2}); },
         "levels[0].start.position: expected [x, y, z]"},
        {"dogs.json", [](json& j) { j["dogs"][3]["price"] = -100; }, "dogs[3].price: must be from 0 to 1000000, got -100"},
        {"dogs.json", [](json& j) { j["dogs"][2]["price"] = 1000001; }, "dogs[2].price: must be from 0 to 1000000, got 1000001"},
        {"levels.json", [](json& j) { j["levels"][6]["props"][2]["reward"] = 2147483647; },
         "levels[6].props[2].reward: must be from 0 to 1000000, got 2147483647"},
        {"levels.json", [](json& j) { j["levels"][0]["props"][0]["reward"] = -1; }, "levels[0].props[0].reward: must be from 0"},
        {"wallet.json", [](json& j) { j["videoReward"] = 2147483647; }, "videoReward: must be from 0 to 1000000"},
        {"wallet.json", [](json& j) { j["costOfProduct"][7] = 5000000; }, "costOfProduct[7]: must be from 0 to 1000000"},
        {"wallet.json", [](json& j) { j["totalRewardsPerLevel"][1] = 4000000000u; }, "totalRewardsPerLevel[1]: out of range"},
        {"levels.json", [](json& j) { j["levels"][1]["tasks"][0]["target"] = 18446744073709551615u; },
         "levels[1].tasks[0].target: out of range, got 18446744073709551615"},
        {"levels.json", [](json& j) { j["levels"][0]["start"]["yaw"] = 1e39; }, "levels[0].start.yaw: out of range, got 1e+39"},
        {"dogs.json", [](json& j) { j["dogs"].push_back(j["dogs"][0]); }, "expected exactly 8 dogs"},
        {"wallet.json", [](json& j) { j["videoReward"] = 1.5; }, "videoReward: expected a whole number, got 1.5"},
        {"links.json", [](json& j) { j.erase("privacy_page"); }, "missing field \"privacy_page\""},
    };
    fs::path dir = fs::path(::testing::TempDir()) / "content_bad";
    for (const BadCase& c : cases) {
        // Without a fresh copy the damage of the previous case would remain and could be reported
        // first.
        fs::remove_all(dir);
        fs::copy(bt::shipped_content_dir(), dir);
        json j = read(dir / c.file);
        c.edit(j);
        // Written through a temporary stream, which is closed and flushed before load_content
        // reads the file.
        std::ofstream(dir / c.file) << j.dump(1);
        auto loaded = bt::load_content(dir);
        ASSERT_TRUE(std::holds_alternative<std::string>(loaded)) << c.says;
        const std::string& msg = std::get<std::string>(loaded);
        EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
        // Checked separately because many of the fragments above begin at the field path.
        EXPECT_NE(msg.find(c.file), std::string::npos) << msg;
    }
    // One file is taken away and then replaced by text that is not JSON, to tell "cannot be read"
    // from "not valid JSON".
    fs::remove(dir / "dogs.json");
    auto missing = bt::load_content(dir);
    ASSERT_TRUE(std::holds_alternative<std::string>(missing));
    EXPECT_NE(std::get<std::string>(missing).find("dogs.json: cannot be read"), std::string::npos);
    std::ofstream(dir / "dogs.json") << "{ not json";
    auto garbled = bt::load_content(dir);
    EXPECT_NE(std::get<std::string>(garbled).find("not valid JSON"), std::string::npos);
    fs::remove_all(dir);
}

// Builds the path of a nested first element: 3 gives "[0][0][0]".
std::string lists_deep(int n) {
    std::string path;
    for (int i = 0; i < n; ++i) path += "[0]";
    return path;
}

// Text the JSON parser itself refuses is named like any other bad field: file, field path, value.
// Each case puts `text` in place of the first `find` in a copy of the shipped file.
TEST(Content, UnreadableTextIsRefusedNamingFileFieldAndValue) {
    // Well-formed JSON, so what has to be refused is the depth alone and not the syntax.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The damage is done to the text because a parsed value could not hold it: 1e400 is too large
    // for a double and has no place in a JSON tree. For the depth case, the top object is level 1
    // and the videoReward list level 2, so the list at 31 further steps is level 33, the first one
    // past the limit of 32.
    const struct {
        const char* file;
        std::string find, text;
        std::string says;
    } cases[] = {
        {"levels.json", "\"reward\": 10", "\"reward\": 1e400",
         "levels.json: levels[0].props[0].reward: a number out of range, got 1e400"},
        {"levels.json", "\"yaw\": 0.0", "\"yaw\": -1e400", "levels[0].start.yaw: a number out of range, got -1e400"},
        {"levels.json", "-22.0", "-1e99999", "levels[0].start.position[2]: a number out of range, got -1e99999"},
        {"dogs.json", "0.38", "1" + std::string(400, '0'), "dogs[0].colour[2]: a number out of range, got 1000"},
        {"wallet.json", "\"videoReward\": 500", "\"videoReward\": " + deep,
         "wallet.json: videoReward" + lists_deep(31) + ": nested deeper than 32 lists and objects"},
        {"quests.json", "\"quests\": [", "\"quests\": [" + deep + ",", "quests.json: quests[0]"},
        {"links.json", "{", "[{\"a\": " + deep + "}, ", "links.json: [0].a"},
        {"levels.json", "\"sky\": \"day\"", "\"sky\": \"day", "levels.json: levels[0].sky: not valid JSON"},
    };
    fs::path dir = fs::path(::testing::TempDir()) / "content_unreadable";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        fs::remove_all(dir);
        fs::copy(bt::shipped_content_dir(), dir);
        std::ifstream in(dir / c.file);
        // Reads the file as raw characters, so spacing and number spelling stay as shipped and the
        // searched text can match.
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Closed before the same path is opened for writing below.
        in.close();
        const auto at = text.find(c.find);
        // Guards the test itself: if the shipped file no longer contains the searched text, the
        // case stops here and does not load an undamaged copy.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.find.size(), c.text);
        std::ofstream(dir / c.file) << text;
        auto loaded = bt::load_content(dir);
        ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
        const std::string& msg = std::get<std::string>(loaded);
        EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
        // Some values are 200000 characters long; the message must quote only a piece of them.
        EXPECT_LT(msg.size(), 400u) << msg;
    }
    fs::remove_all(dir);
}

// A value that is refused is shown as a short excerpt, however large or deep it is.
TEST(Content, ABadValueIsShownAsAShortExcerpt) {
    // Parsed, not built: copying a value this deep would itself overflow the stack.
    const json deep = json::parse(std::string(100000, '[') + "1" + std::string(100000, ']'));
    // One long string, to show that the excerpt is cut inside a single value and not just between
    // elements.
    const json long_text = std::string(100000, 'x');
    const json small = json::array({1, "two", json::object({{"three", 3}})});
    const struct {
        // A reference, so that filling the table does not copy the deep value.
        const json& value;
        std::string shown;
    } cases[] = {
        {deep, std::string(57, '[') + "..."},
        {long_text, "\"" + std::string(56, 'x') + "..."},
        {small, "[1, \"two\", {\"three\": 3}]"},
    };
    for (const auto& c : cases) {
        // None of the values is true or false, so boolean() must throw for each. Reaching the line
        // after it is reported as a failure.
        try {
            bt::JsonReader(c.value, "dogs.json", "dogs[0].name").boolean();
            ADD_FAILURE() << "accepted " << c.shown;
        } catch (const bt::ContentError& e) {
            // Compares the whole message and not a part, so anything added after the excerpt would
            // be noticed.
            EXPECT_EQ(std::string(e.what()), "dogs.json: dogs[0].name: expected true or false, got " + c.shown);
        }
    }
}

}  // namespace
