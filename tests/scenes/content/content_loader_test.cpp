#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "game/destruction/SloganTables.h"
#include "scenes/content/content_loader.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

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
    const char* file;
    std::function<void(json&)> edit;
    const char* says;
};

TEST(Content, BrokenFilesAreRefusedNamingFileFieldAndValue) {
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
        {"dogs.json", [](json& j) { j["dogs"][3]["price"] = -100; }, "dogs[3].price: must not be negative, got -100"},
        {"dogs.json", [](json& j) { j["dogs"].push_back(j["dogs"][0]); }, "expected exactly 8 dogs"},
        {"wallet.json", [](json& j) { j["videoReward"] = 1.5; }, "videoReward: expected a whole number, got 1.5"},
        {"links.json", [](json& j) { j.erase("privacy_page"); }, "missing field \"privacy_page\""},
    };
    fs::path dir = fs::path(::testing::TempDir()) / "content_bad";
    for (const BadCase& c : cases) {
        fs::remove_all(dir);
        fs::copy(bt::shipped_content_dir(), dir);
        json j = read(dir / c.file);
        c.edit(j);
        std::ofstream(dir / c.file) << j.dump(1);
        auto loaded = bt::load_content(dir);
        ASSERT_TRUE(std::holds_alternative<std::string>(loaded)) << c.says;
        const std::string& msg = std::get<std::string>(loaded);
        EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.file), std::string::npos) << msg;
    }
    fs::remove(dir / "dogs.json");
    auto missing = bt::load_content(dir);
    ASSERT_TRUE(std::holds_alternative<std::string>(missing));
    EXPECT_NE(std::get<std::string>(missing).find("dogs.json: cannot be read"), std::string::npos);
    std::ofstream(dir / "dogs.json") << "{ not json";
    auto garbled = bt::load_content(dir);
    EXPECT_NE(std::get<std::string>(garbled).find("not valid JSON"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
