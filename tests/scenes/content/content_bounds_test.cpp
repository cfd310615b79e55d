// How far content may reach: places outside the world, stacked quest actors, texts, ids, icons,
// durations and lists past their bounds, misspelt keys and addresses the game would not open
// are refused at load, naming the file, the field and the value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "scenes/content/content_bounds.h"
#include "scenes/content/content_loader.h"
#include "scenes/content/nearest_name.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One edit of one content file. The expected text begins with the field's path, because the check
// puts the file name and a colon straight before it.
struct BadCase {
    const char* file;
    std::function<void(json&)> edit;
    std::string says;
};

// Loads a copy of the shipped content with one file edited; "" when it loads.
std::string refusal(const char* file, const std::function<void(json&)>& edit) {
    // ctest runs the tests of this file side by side: each has its own copy.
    const fs::path dir = fs::path(::testing::TempDir()) /
                         (std::string("content_bounds_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::copy(bt::shipped_content_dir(), dir);
    // The block below closes the input before the same file is opened for writing. The unnamed
    // ofstream closes at the end of its statement, so load_content reads a complete file.
    json j;
    {
        std::ifstream in(dir / file);
        j = json::parse(in);
    }
    edit(j);
    std::ofstream(dir / file) << j.dump(1);
    auto loaded = bt::load_content(dir);
    fs::remove_all(dir);
    // An empty result stands for accepted, so a refusal with an empty message would count as
    // accepted too.
    return std::holds_alternative<std::string>(loaded) ? std::get<std::string>(loaded) : std::string();
}

// Checks the shape of each message as well as its words. It takes a plain range, so the template
// below only has to supply the array's length. ASSERT needs a void function and leaves only this
// one: an accepted case ends the loop, and the calling test goes on after it.
void expect_refused(const BadCase* begin, const BadCase* end) {
    for (const BadCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->says);
        const std::string msg = refusal(c->file, c->edit);
        ASSERT_FALSE(msg.empty()) << "accepted";
        EXPECT_NE(msg.find(std::string(c->file) + ": " + c->says), std::string::npos) << msg;
        // This is the size of the whole message, path included; the 10 MB texts below would break
        // it if they were quoted in full.
        EXPECT_LT(msg.size(), 300u) << "the message quotes only an excerpt of the value";
        EXPECT_EQ(msg.find('\n'), std::string::npos) << "one line";
    }
}

template <std::size_t N>
void expect_refused(const BadCase (&cases)[N]) {
    expect_refused(cases, cases + N);
}

// The position is [x, z], without a height. nlohmann::json makes an object of a brace list whose
// items are all pairs starting with a string, and an array of any other, so the outer list becomes
// the actor and {x, z} an array.
json quest_actor_at(float x, float z) {
    return {{"role", "idle"}, {"kind", "Moose"}, {"position", {x, z}}};
}

TEST(ContentBounds, PlacesOutsideTheWorldAreRefused) {
    // Several values sit just past a limit: y 51 over 50, y -10.5 under -10, z -100.01 under -100.
    // 3e38 still fits a float, whose largest value is about 3.4e38, so a check for infinity alone
    // would let it through. Quest waypoints are [x, z] pairs and have their own wording, the play
    // area.
    const BadCase cases[] = {
        {"levels.json", [](json& j) { j["levels"][0]["checkpoints"][1]["position"] = {1e7, 0, 0}; },
         "levels[0].checkpoints[1].position: outside the world (x and z from -100 to 100, y from -10 to 50), got "
         "[10000000.0, 0, 0]"},
        {"levels.json", [](json& j) { j["levels"][2]["checkpoints"][0]["position"] = {3e38, 0, 0}; },
         "levels[2].checkpoints[0].position: outside the world"},
        {"levels.json", [](json& j) { j["levels"][0]["start"]["position"] = {3e38, 0, 0}; },
         "levels[0].start.position: outside the world"},
        {"levels.json", [](json& j) { j["levels"][5]["finish"]["position"] = {0, 51, 0}; },
         "levels[5].finish.position: outside the world"},
        {"levels.json", [](json& j) { j["levels"][3]["props"][0]["position"] = {0, -10.5, 0}; },
         "levels[3].props[0].position: outside the world"},
        {"levels.json", [](json& j) { j["levels"][3]["props"][1]["position"] = {0, 0, -100.01}; },
         "levels[3].props[1].position: outside the world"},
        {"quests.json", [](json& j) { j["quests"][0]["actors"][0]["waypoints"][2] = {0, -1e7}; },
         "quests[0].actors[0].waypoints[2]: outside the play area"},
    };
    expect_refused(cases);
}

TEST(ContentBounds, StackedOrCrowdedQuestActorsAreRefused) {
    const BadCase cases[] = {
        {"quests.json",
         [](json& j) {
             json& actors = j["quests"][0]["actors"];
             // The copies all stand on one spot, yet the count is what must be named, so the
             // list's length has to be reported ahead of the distances. The total of 1001 also
             // rests on the shipped quest having one actor.
             for (int i = 0; i < 1000; ++i) actors.push_back(actors[0]);
         },
         "quests[0].actors: at most 24 allowed, got 1001"},
        {"quests.json",
         [](json& j) {
             json& actors = j["quests"][1]["actors"];
             // The two new actors stand 1.5 m apart, under the 2 m allowed. The later of the pair
             // is named, at index 3, so the expected text holds only while the shipped quest has
             // two actors.
             actors.push_back(quest_actor_at(40, 40));
             actors.push_back(quest_actor_at(41.5f, 40));
         },
         "quests[1].actors[3].position: stands within 2 m of actors[2], got [41.5, 40.0]"},
        {"quests.json",
         [](json& j) {
             json& points = j["quests"][0]["actors"][0]["waypoints"];
             for (int i = 0; i < 13; ++i) points.push_back(json::array({-25 + i, 30}));
         },
         "quests[0].actors[0].waypoints: at most 16 allowed, got 17"},
        {"quests.json",
         [](json& j) {
             json& targets = j["quests"][0]["targets"];
             for (const char* kind : {"Fox", "Bear", "Boar"})
                 targets.push_back({{"kind", kind}, {"count", 0}, {"icon", "icon_fox"}});
         },
         "quests[0].targets: at most 3 allowed, got 4"},
        {"levels.json",
         [](json& j) {
             // Copying the first prop until there are 101 goes one over the limit without relying
             // on how many the level ships with, as long as there is one to copy.
             json& props = j["levels"][9]["props"];
             while (props.size() <= 100) props.push_back(props[0]);
         },
         "levels[9].props: at most 100 allowed, got 101"},
    };
    expect_refused(cases);
    // The copy of an actor stands on the same spot, whichever it is.
    const std::string msg = refusal("quests.json", [](json& j) { j["quests"][3]["actors"].push_back(j["quests"][3]["actors"][0]); });
    // The copy's index is left out because it depends on how many actors the quest ships with.
    // That is why this case calls refusal itself: expect_refused wants the full path straight
    // after the file name.
    EXPECT_NE(msg.find("].position: stands within 2 m of actors[0]"), std::string::npos) << msg;
}

TEST(ContentBounds, TextsIdsIconsDurationsAndCountsPastTheirBoundsAreRefused) {
    // 10 * 1024 * 1024 = 10485760, the length the messages give. Lambdas below hold this string by
    // reference, so it must outlive the cases.
    const std::string ten_mb(10 * 1024 * 1024, 'x');
    // Ids are limited in characters, the other texts in bytes, and positions count bytes from 0:
    // after the four letters of Nice the line break is byte 4, and after Chase and a space the
    // mark is at byte 6. The id with a zero byte is built with its length, 4, because a plain
    // literal would stop at the zero and leave just bt.
    const BadCase cases[] = {
        {"ads.json", [](json& j) { j["banner"][0]["id"] = "bt-banner\nSettings: FAKE LINE error"; },
         "banner[0].id: only letters, digits, '_', '-' and '.' are allowed, got \"bt-banner\\nSettings: FAKE LINE"},
        {"ads.json", [](json& j) { j["banner"][1]["id"] = std::string("bt\0x", 4); },
         "banner[1].id: only letters, digits"},
        {"ads.json", [&](json& j) { j["rewarded"][0]["id"] = ten_mb; }, "rewarded[0].id: longer than 64 characters (10485760)"},
        {"ads.json", [](json& j) { j["app_open"]["id"] = "../../etc/passwd"; }, "app_open.id: only letters"},
        {"levels.json", [&](json& j) { j["levels"][0]["objective"] = ten_mb; },
         "levels[0].objective: longer than 240 bytes (10485760)"},
        {"levels.json", [](json& j) { j["levels"][0]["objective"] = ""; }, "levels[0].objective: must not be empty"},
        {"levels.json", [](json& j) { j["levels"][2]["secondary_objectives"][1] = "Nice\nrun"; },
         "levels[2].secondary_objectives[1]: holds a control character U+000A at byte 4"},
        {"levels.json", [&](json& j) { j["step_objectives"][0]["text"] = ten_mb; },
         "step_objectives[0].text: longer than 240 bytes"},
        {"quests.json", [](json& j) { j["quests"][4]["objective"] = "Chase \u202Eflow eht"; },
         "quests[4].objective: holds a bidirectional mark U+202E at byte 6"},
        {"dogs.json", [](json& j) { j["dogs"][1]["name"] = std::string(33, 'P'); }, "dogs[1].name: longer than 32 bytes"},
        {"dogs.json", [](json& j) { j["dogs"][2]["badge"] = "2500\tgold"; }, "dogs[2].badge: holds a control character U+0009"},
        {"quests.json", [](json& j) { j["quests"][0]["targets"][0]["icon"] = "../../etc/passwd"; },
         "quests[0].targets[0].icon: names no target icon"},
        {"quests.json", [](json& j) { j["quests"][1]["targets"][0]["icon"] = "icon_unicorn"; },
         "quests[1].targets[0].icon: names no target icon"},
        {"levels.json", [](json& j) { j["levels"][0]["cutscene"]["delay"] = 3.4e38; },
         "levels[0].cutscene.delay: must be at most 30 seconds, got 3.4e+38"},
        {"quests.json",
         [](json& j) {
             // The loop starts at the shipped count and gives each copy an index equal to its
             // place in the list, so that the number of quests, and not a repeated index, is what
             // is wrong.
             json& quests = j["quests"];
             for (int i = static_cast<int>(quests.size()); i < 1000; ++i) {
                 quests.push_back(quests[0]);
                 quests.back()["index"] = i;
             }
         },
         "quests: at most 100 allowed, got 1000"},
        {"ads.json",
         [](json& j) {
             while (j["banner"].size() <= 8) j["banner"].push_back({{"id", "bt-more-" + std::to_string(j["banner"].size())}, {"fills", true}, {"latency", 1}});
         },
         "banner: at most 8 allowed, got 9"},
    };
    expect_refused(cases);
}

TEST(ContentBounds, AnUnknownKeyIsRefusedNamingTheNearestKnownOne) {
    // Moves a field to a misspelt name. The old name has to be there: operator[] on a non-const
    // json adds a null for a missing key instead of failing, and the case would then test
    // something else.
    auto rename = [](json& object, const char* from, const char* to) {
        object[to] = object[from];
        object.erase(from);
    };
    // A renamed field is also absent under its right name, and still the unknown key is what must
    // be reported. Letter case counts: Yaw is not yaw. The last key holds a line break, which has
    // to come out escaped for the message to stay on one line.
    const BadCase cases[] = {
        {"quests.json", [&](json& j) { rename(j["quests"][0]["actors"][0], "waypoints", "waypionts"); },
         "quests[0].actors[0].waypionts: unknown field (did you mean \"waypoints\"?)"},
        {"levels.json", [&](json& j) { rename(j["levels"][0]["checkpoints"][0], "secondary", "secondry"); },
         "levels[0].checkpoints[0].secondry: unknown field (did you mean \"secondary\"?)"},
        {"ads.json", [&](json& j) { rename(j["banner"][0], "latency", "latncy"); },
         "banner[0].latncy: unknown field (did you mean \"latency\"?)"},
        {"levels.json", [&](json& j) { rename(j, "levels", "levles"); }, "levles: unknown field (did you mean \"levels\"?)"},
        {"levels.json", [&](json& j) { rename(j["levels"][1]["start"], "yaw", "Yaw"); },
         "levels[1].start.Yaw: unknown field (did you mean \"yaw\"?)"},
        {"levels.json", [&](json& j) { rename(j["levels"][0]["cutscene"], "delay", "dealy"); },
         "levels[0].cutscene.dealy: unknown field (did you mean \"delay\"?)"},
        {"levels.json", [&](json& j) { rename(j["levels"][4]["props"][2], "reward", "rewards"); },
         "levels[4].props[2].rewards: unknown field (did you mean \"reward\"?)"},
        {"levels.json", [&](json& j) { rename(j["step_objectives"][0], "text", "txt"); },
         "step_objectives[0].txt: unknown field (did you mean \"text\"?)"},
        {"quests.json", [&](json& j) { rename(j["quests"][2]["targets"][0], "icon", "icno"); },
         "quests[2].targets[0].icno: unknown field (did you mean \"icon\"?)"},
        {"quests.json", [&](json& j) { j["quests"][2]["objectives"] = "more"; },
         "quests[2].objectives: unknown field (did you mean \"objective\"?)"},
        {"dogs.json", [&](json& j) { rename(j["dogs"][0], "colour", "color"); },
         "dogs[0].color: unknown field (did you mean \"colour\"?)"},
        {"wallet.json", [&](json& j) { rename(j, "videoReward", "videoreward"); },
         "videoreward: unknown field (did you mean \"videoReward\"?)"},
        {"links.json", [&](json& j) { rename(j, "privacy_page", "privacy_pgae"); },
         "privacy_pgae: unknown field (did you mean \"privacy_page\"?)"},
        {"ads.json", [&](json& j) { j["pacing"]["interstitial"]["after_app_opne"] = 1; },
         "pacing.interstitial.after_app_opne: unknown field (did you mean \"after_app_open\"?)"},
        {"levels.json", [&](json& j) { j["levels"][3]["a\nb"] = 1; }, "levels[3].a\\nb: unknown field"},
    };
    expect_refused(cases);
}

// waypionts is one swap from waypoints, and latncy one insertion from latency. The empty name is
// two insertions from id and five from fills, so id wins; an empty list of names gives an empty
// answer.
TEST(ContentBounds, NearestNameCountsEditsAndSwaps) {
    const struct {
        const char* name;
        // The arrays behind these lists live as long as cases, because it is initialised as a
        // braced aggregate. Entries copied into a container that outlives it would be left with
        // dangling lists.
        std::initializer_list<std::string_view> known;
        std::string_view nearest;
    } cases[] = {
        {"waypionts", {"role", "kind", "position", "yaw", "waypoints", "horn_panel"}, "waypoints"},
        {"secondry", {"position", "secondary", "task_number"}, "secondary"},
        {"latncy", {"id", "fills", "latency"}, "latency"},
        {"", {"id", "fills"}, "id"},
        {"x", {}, ""},
        {"ab", {"ba", "abc"}, "ba"},  // a swap is one edit, as an insertion is; the first wins
    };
    for (const auto& c : cases) EXPECT_EQ(bt::nearest_name(c.name, c.known), c.nearest) << c.name;
}

TEST(ContentBounds, AddressesAreCheckedAtLoad) {
    // The cases cover a scheme that is not on the list, a missing host and a user name before the
    // host. The two with a forbidden character have a proper scheme and host, so the character
    // alone is at fault, and the message gives its code.
    const BadCase cases[] = {
        {"links.json", [](json& j) { j["privacy_page"] = "file:///etc/passwd"; },
         "privacy_page: not an address the game opens: only http://, https:// and market:// addresses are opened"},
        {"links.json", [](json& j) { j["rate_page"] = "javascript:alert(1)"; }, "rate_page: not an address the game opens"},
        {"links.json", [](json& j) { j["social_page"] = "data:text/html,<b>hi</b>"; }, "social_page: not an address"},
        {"links.json", [](json& j) { j["developer_page"] = ""; }, "developer_page: not an address"},
        {"links.json", [](json& j) { j["cross_promo_page"] = "https://"; },
         "cross_promo_page: not an address the game opens: it names no host after https://"},
        {"links.json", [](json& j) { j["privacy_page"] = "https:///privacy"; }, "privacy_page: not an address"},
        {"links.json", [](json& j) { j["privacy_page"] = "https://barktown.example/\u202Efdp.exe"; },
         "privacy_page: holds a bidirectional mark U+202E"},
        {"links.json", [](json& j) { j["privacy_page"] = "https://barktown.example/\nfake"; },
         "privacy_page: holds a control character U+000A"},
        {"links.json", [](json& j) { j["rate_page"] = "https://play.example@elsewhere.example/"; },
         "rate_page: not an address the game opens: it holds a user name before the host"},
    };
    expect_refused(cases);
    // The other side of the rule: capitals in scheme and host, a port, a query and a fragment must
    // all pass, so a stricter check that turned one of them away would fail here.
    for (const char* address : {"https://barktown.example/privacy", "http://barktown.example", "market://details?id=town.bark.game",
                                "HTTPS://Barktown.Example:8443/a?b=c#d"}) {
        EXPECT_EQ(refusal("links.json", [&](json& j) { j["privacy_page"] = address; }), "") << address;
    }
}

}  // namespace
