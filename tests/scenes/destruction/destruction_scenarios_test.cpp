// Runs the destruction scenarios (tests/scenarios/destruction_*.scn) against the scene built
// here, so they are checked before the game wires scene 2 in.
#include <gtest/gtest.h>

#include <filesystem>

#include "destruction_test_game.h"

namespace {

// BT_TEST_DATA must be written without a trailing slash: "tests/data" gives
// "tests/scenarios/<name>", while "tests/data/" loses just its slash and gives
// "tests/data/scenarios/<name>".
std::filesystem::path scenario(const char* name) {
    return std::filesystem::path(BT_TEST_DATA).parent_path() / "scenarios" / name;
}

class DestructionScenario : public ::testing::TestWithParam<const char*> {};

TEST_P(DestructionScenario, Passes) {
    bt::test::DestructionTestGame game;
    std::string report;
    bt::scenario::RunResult result = game.run_scenario(scenario(GetParam()), report);
    // The report goes with each check, so a failure shows the runner's output or the parser's
    // message. The last check demands at least one passed step, or a script that checks nothing
    // would count as a success.
    EXPECT_FALSE(result.script_error) << report;
    EXPECT_EQ(result.failed, 0) << report;
    EXPECT_GT(result.passed, 0) << report;
}

INSTANTIATE_TEST_SUITE_P(Flows, DestructionScenario,
                         ::testing::Values("destruction_level_start.scn", "destruction_complete.scn",
                                           "destruction_pause.scn", "destruction_fail_skip.scn",
                                           "destruction_cutscene.scn", "destruction_checkpoints.scn",
                                           "destruction_breakables.scn"),
                         [](const auto& info) {
                             // GoogleTest allows no dot in a test name, so "destruction_pause.scn"
                             // becomes "destruction_pause".
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             return name;
                         });

}  // namespace
