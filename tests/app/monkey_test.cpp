// The monkey: its command line, that a seed replays the same run, and that its checks see a
// broken game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <variant>

#include "app/app.h"
#include "app/game_setup.h"
#include "app/monkey_invariants.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "game/menu/MyStoreHandler.h"
#include "scenes/content/content_loader.h"

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder named after it, so runs do not find each other's saved games,
// and keeps the log off the console meanwhile.
struct MonkeyTest : ::testing::Test {
    fs::path dir;
    std::ostringstream out, err;
    void SetUp() override {
        bt::Log::set_echo(false);
        dir = fs::path(::testing::TempDir()) /
              ("monkey_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short may have left the folder behind, and its store would change how
        // the next run starts.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        bt::Log::set_echo(true);
        fs::remove_all(dir);
    }
    // Plays the app in this process with fresh output. The streams are emptied first, so a caller
    // that needs an earlier run's text must copy it before the next call.
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return bt::run_app(args, out, err);
    }
};

// Zero, a word, a count that is too large and a missing count share one message. The other rows
// are valid counts with an option that does not go with the monkey.
TEST_F(MonkeyTest, CommandLineRefusesWhatItCannotPlay) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--headless", "--monkey", "0"}, "--monkey needs a count of actions from 1"},
        {{"--headless", "--monkey", "many"}, "--monkey needs a count of actions from 1"},
        {{"--headless", "--monkey", "100000001"}, "--monkey needs a count of actions from 1"},
        {{"--headless", "--monkey"}, "--monkey needs a count of actions from 1"},
        {{"--headless", "--monkey", "5", "--script", "x.scn"}, "leave out --script"},
        {{"--monkey", "5", "--screenshot", "x.png"}, "--screenshot needs the window; --monkey plays headless"},
    };
    for (const Case& c : cases) {
        // Status 2 stands for a refused command line; a finished run gives 0 in the next test.
        EXPECT_EQ(run(c.args), 2) << c.args.back();
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
}

// Same seed and count: the same actions, so the same closing figures, on two fresh folders.
TEST_F(MonkeyTest, ASeedReplaysTheSameRun) {
    std::string first, second;
    ASSERT_EQ(run({"--headless", "--monkey", "400", "--seed", "11", "--data-dir", (dir / "a").string()}), 0) << out.str();
    first = out.str();
    ASSERT_EQ(run({"--headless", "--monkey", "400", "--seed", "11", "--data-dir", (dir / "b").string()}), 0) << out.str();
    second = out.str();
    // The whole output is compared, so it must not contain anything that differs between the runs,
    // such as the data folder's path or a measured time.
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("Monkey: seed 11, 400 actions\n"), std::string::npos) << first;
    EXPECT_NE(first.find("every invariant held"), std::string::npos) << first;
    ASSERT_EQ(run({"--headless", "--monkey", "400", "--seed", "12", "--data-dir", (dir / "c").string()}), 0) << out.str();
    // Both texts are compared from their first newline on, so a difference in the first line
    // alone, such as the seed's number, does not count as another run.
    EXPECT_NE(out.str().substr(out.str().find('\n')), first.substr(first.find('\n'))) << "another seed, another run";
}

// "unrequested full-screen adverts: N in M minutes of play": N and M, or {-1, -1} without the line.
std::pair<double, double> unrequested_adverts(const std::string& out) {
    std::smatch m;
    static const std::regex line("unrequested full-screen adverts: ([0-9]+) in ([0-9.]+) minutes of play\n");
    if (!std::regex_search(out, m, line)) return {-1, -1};
    return {std::stod(m[1]), std::stod(m[2])};
}

// The shipped pacing holds the player to one unasked-for full-screen advert in two minutes of
// play; the same run with the cap off meets them at every step. (Seed 4: a walk that gets
// round the scenes; one that stays long on a few screens sees fewer adverts either way.)
TEST_F(MonkeyTest, ClosingLineCountsUnrequestedAdvertsAgainstMinutesOfPlay) {
    ASSERT_EQ(run({"--headless", "--monkey", "1000", "--seed", "4", "--data-dir", (dir / "paced").string()}), 0) << out.str();
    const auto [paced, minutes] = unrequested_adverts(out.str());
    ASSERT_GT(minutes, 10) << out.str();
    EXPECT_LE(paced / minutes, 0.5) << out.str();

    const fs::path content = dir / "unpaced_content";
    fs::copy(bt::shipped_content_dir(), content);
    nlohmann::json ads = nlohmann::json::parse(std::ifstream(content / "ads.json"));
    for (auto& [format, pacing] : ads["pacing"].items()) pacing = {{"interval", 0}, {"after_app_open", 0}};
    std::ofstream(content / "ads.json") << ads.dump(1);
    ASSERT_EQ(run({"--headless", "--monkey", "1000", "--seed", "4", "--content", content.string(), "--data-dir",
                   (dir / "unpaced").string()}),
              0)
        << out.str();
    const auto [unpaced, unpaced_minutes] = unrequested_adverts(out.str());
    ASSERT_GT(unpaced_minutes, 10) << out.str();
    EXPECT_GT(unpaced / unpaced_minutes, 1.0) << out.str();
    EXPECT_GT(unpaced, 3 * paced) << out.str();
}

TEST(MonkeyInvariants, EachBrokenInvariantIsNamed) {
    bt::Log::set_echo(false);
    auto content = bt::load_content(bt::shipped_content_dir());
    ASSERT_TRUE(std::holds_alternative<bt::GameContent>(content));
    bt::Engine engine;
    bt::install_game(engine, bt::GameSetup{}, std::get<bt::GameContent>(content));
    engine.load_scene_now(0);
    engine.step(1.0 / 60);
    ASSERT_EQ(bt::MonkeyInvariants::check(engine), "");

    struct Case {
        const char* key;
        int32_t value;
        const char* says;  // "" when the value is fine
    } cases[] = {
        {"GoldCollected", -1, "\"GoldCollected\" is -1, outside 0 and up"},
        {"GoldCollected", 0, ""},
        {"totalCoins_Earned", -500, "\"totalCoins_Earned\" is -500"},
        {"Coins", -2, "\"Coins\" is -2"},
        {"unlockLevel_mode2", 11, ""},
        {"unlockLevel_mode2", 12, "\"unlockLevel_mode2\" is 12, outside 0 to 11"},
        {"mode3", 4, ""},
        {"mode3", 5, "\"mode3\" is 5, outside 0 to 4"},
    };
    for (const Case& c : cases) {
        engine.store().set_int(c.key, c.value);
        const std::string broken = bt::MonkeyInvariants::check(engine);
        if (*c.says) EXPECT_NE(broken.find(c.says), std::string::npos) << c.key << " " << c.value << ": " << broken;
        else EXPECT_EQ(broken, "") << c.key << " " << c.value;
        engine.store().set_int(c.key, 0);
    }

    // A second wallet before it removes itself at the frame's end, and a wallet the static
    // does not name.
    engine.create_object("Second wallet").add_component<MyStoreHandler>();
    EXPECT_NE(bt::MonkeyInvariants::check(engine).find("2 MyStoreHandler instead of one"), std::string::npos);
    engine.step(1.0 / 60);
    ASSERT_EQ(bt::MonkeyInvariants::check(engine), "");
    const bt::Ref<MyStoreHandler> registered = MyStoreHandler::myStoreInstance;
    MyStoreHandler::myStoreInstance.reset();
    const std::string broken = bt::MonkeyInvariants::check(engine);
    EXPECT_NE(broken.find("MyStoreHandler has no registered instance"), std::string::npos) << broken;
    EXPECT_NE(broken.find("MyStoreHandler.myStoreInstance is empty while a MyStoreHandler is live"), std::string::npos)
        << broken;
    MyStoreHandler::myStoreInstance = registered;

    // A stored yes that the adverts were never told of.
    engine.store().set_int("ConsentValue", 2);
    EXPECT_NE(bt::MonkeyInvariants::check(engine).find(
                  "the ad manager's consent is false while \"ConsentValue\" allows personalised adverts"),
              std::string::npos);
    engine.store().set_int("ConsentValue", 1);
    EXPECT_EQ(bt::MonkeyInvariants::check(engine), "");
    bt::Log::set_echo(true);
}

}  // namespace
