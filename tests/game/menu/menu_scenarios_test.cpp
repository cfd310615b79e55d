// Runs the menu's scenario scripts (tests/scenarios/menu_*.scn) against the menu scene on the
// services the game installs, until the app itself registers the menu.
#include <filesystem>
#include <sstream>

#include "app/scenario_parser.h"
#include "app/scenario_runner.h"
#include "menu_fixture.h"
#include "sdk/analytics/analytics_service.h"

namespace {

// The scripts lie in a folder beside the test data: "tests/data" gives "tests/scenarios". A
// trailing slash on the macro would make parent_path return the data folder itself.
std::filesystem::path scenario_dir() { return std::filesystem::path(BT_TEST_DATA).parent_path() / "scenarios"; }

std::vector<std::string> menu_scripts() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scenario_dir())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("menu_") && entry.path().extension() == ".scn") names.push_back(name);
    }
    // Directory iteration has no specified order, so sorting keeps the test order the same on each
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

class MenuScenario : public ::testing::TestWithParam<std::string> {};

TEST_P(MenuScenario, PassesEveryExpectation) {
    auto script = bt::scenario::parse_file(scenario_dir() / GetParam());
    // FAIL leaves the test here, so the std::get below cannot meet a parse error, and log echo has
    // not been switched off yet.
    if (auto* e = std::get_if<bt::scenario::ParseError>(&script)) FAIL() << e->message;
    bt::Log::set_echo(false);
    menu_test::reset_statics();
    bt::GameContent content = menu_test::shipped_content();
    GameSounds sounds = GameSounds::make();
    {
        // The inner block destroys the engine before the content and sounds its scene was
        // registered with, and before echo comes back on.
        bt::Engine engine;
        menu_test::install_services(engine);
        engine.add_service<bt::AnalyticsService>();
        register_menu_scene(engine, content, sounds);
        std::ostringstream out;
        bt::scenario::ScenarioRunner runner(engine, out);
        bt::scenario::RunResult result = runner.run(std::get<bt::scenario::Script>(script));
        EXPECT_EQ(result.exit_code(), 0) << out.str();
        EXPECT_GT(result.passed, 0) << "a scenario that checks nothing";
    }
    bt::Log::set_echo(true);
}

INSTANTIATE_TEST_SUITE_P(Scripts, MenuScenario, ::testing::ValuesIn(menu_scripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest accepts letters, digits and underscores in parameter
                             // names, so "menu_a-b.scn" becomes "menu_a_b". Two scripts that
                             // differ just in such characters would clash.
                             std::string name = std::filesystem::path(info.param).stem().string();
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
