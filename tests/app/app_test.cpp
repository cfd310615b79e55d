// The barktown program as a player or CI calls it: exit codes, data folder, persistence.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/app.h"
#include "engine/core/log.h"
#include "engine/store/data_dir_lock.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder named after it and calls the program in this process through
// bt::run_app(), so the exit code is a return value and both output streams are strings to search.
struct AppTest : ::testing::Test {
    fs::path dir;
    std::ostringstream out, err;
    void SetUp() override {
        bt::Log::set_echo(false);
        dir = fs::path(::testing::TempDir()) /
              ("app_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed never reached TearDown(), so its leftovers are cleared before the
        // folder is made.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        bt::Log::set_echo(true);
        fs::remove_all(dir);
    }
    fs::path write_script(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        // The temporary stream closes at the end of this statement, so the whole text is in the
        // file before the path is handed out.
        std::ofstream(p) << text;
        return p;
    }
    // Empties both streams first, so out and err hold only the latest run; copy what is needed
    // from an earlier one before calling again.
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return bt::run_app(args, out, err);
    }
};

// Code 0 means that everything passed or only information was asked for, 1 that an expectation
// failed, and 2 that the command line, content or script could not be used.
TEST_F(AppTest, ExitCodesForCommandLineAndScripts) {
    fs::path data = dir / "data";
    fs::path pass = write_script("pass.scn", "store \"A\" 1\nexpect store \"A\" 1\n");
    fs::path fail = write_script("fail.scn", "expect store \"A\" 2\n");
    // The first line alone would end in 1, as in fail.scn; the misspelt command on the second line
    // must turn the result into 2.
    fs::path broken = write_script("broken.scn", "expect store \"A\" 2\npres @X\n");
    // A target that cannot be found is an error with code 2, not a failed expectation with code 1.
    fs::path bad_target = write_script("target.scn", "expect active @Nothing true\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        {{"--headless", "--data-dir", data.string(), "--script", pass.string()}, 0, "1 passed, 0 failed"},
        {{"--headless", "--data-dir", data.string(), "--script", fail.string()}, 1, "0 passed, 1 failed"},
        {{"--headless", "--data-dir", data.string(), "--script", broken.string()}, 2, "unknown command"},
        {{"--headless", "--data-dir", data.string(), "--script", bad_target.string()}, 2, "ERROR line 1"},
        {{"--headless", "--script", (dir / "missing.scn").string()}, 2, "does not exist"},
        {{"--frobnicate"}, 2, "unknown option \"--frobnicate\""},
        {{"--seed", "x"}, 2, "--seed needs a whole number"},
        {{"--version"}, 0, "barktown "},
        {{"--headless", "--content", (dir / "no-such-content").string(), "--script", pass.string()}, 2,
         "content refused: "},
        {{"--help"}, 0, "--data-dir DIR"},
        {{"--help"}, 0, "--render-scale S"},
        {{"--render-scale", "0.2"}, 2, "--render-scale needs a share from 0.25 to 1, got \"0.2\""},
        {{"--render-scale", "1.5"}, 2, "--render-scale needs a share from 0.25 to 1"},
        {{"--render-scale", "half"}, 2, "--render-scale needs a share from 0.25 to 1, got \"half\""},
        {{"--headless", "--render-scale", "0.5"}, 2, "--render-scale needs the window; leave out --headless"},
    };
    for (const Case& c : cases) {
        int code = run(c.args);
        EXPECT_EQ(code, c.code) << c.args.back() << "\n" << out.str() << err.str();
        // The streams are searched as one text, because script results and refusals do not all go
        // to the same stream.
        EXPECT_NE((out.str() + err.str()).find(c.says), std::string::npos) << out.str() << err.str();
    }
}

TEST_F(AppTest, SecondRunReadsWhatTheFirstStored) {
    fs::path data = dir / "data";
    fs::path write = write_script("write.scn", "store \"GoldCollected\" 2500\nstore \"Coming_GP\" \"Yes\"\n");
    fs::path read = write_script("read.scn", "expect store \"GoldCollected\" 2500\nexpect store \"Coming_GP\" \"Yes\"\n");
    // Asserted, since the second run's expectations mean nothing if the first stored nothing. One
    // value is a number and the other a string, so both kinds are read back.
    ASSERT_EQ(run({"--headless", "--data-dir", data.string(), "--script", write.string()}), 0) << out.str();
    EXPECT_EQ(run({"--headless", "--data-dir", data.string(), "--script", read.string()}), 0) << out.str();
    EXPECT_TRUE(fs::exists(data / "settings.db"));
}

TEST_F(AppTest, UnusableDataFolderExitsThreeAndWritesNothing) {
    // A folder cannot be made beneath a plain file, whatever rights the user has, so this fails
    // even for root, where a read-only folder might not.
    fs::path file = dir / "plain-file";
    std::ofstream(file) << "x";
    fs::path pass = write_script("pass.scn", "store \"A\" 1\n");
    EXPECT_EQ(run({"--headless", "--data-dir", (file / "sub").string(), "--script", pass.string()}), 3);
    EXPECT_NE(err.str().find((file / "sub").string()), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "") << "nothing ran";
}

TEST_F(AppTest, CorruptSettingsFileIsMovedAsideAndAFreshStoreStarts) {
    fs::path data = dir / "data";
    fs::create_directories(data);
    std::ofstream(data / "settings.db") << "this is not a settings store, just some bytes the player typed";
    // The first line shows that nothing was carried over from the damaged file, the second that
    // the new store takes writes.
    fs::path pass = write_script("pass.scn", "expect store \"A\" absent\nstore \"A\" 1\n");
    EXPECT_EQ(run({"--headless", "--data-dir", data.string(), "--script", pass.string()}), 0) << out.str();
    int moved = 0;
    // rfind with position 0 matches only at the start of the name, so any ending after the prefix
    // counts.
    for (auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().rfind("settings.db.corrupt", 0) == 0) ++moved;
    EXPECT_EQ(moved, 1);
}

// A second game on a folder in use says so and leaves every file of it as it was; the demo, on a
// folder of its own, plays all the same.
TEST_F(AppTest, ASecondGameOnTheSameFolderExitsThreeAndTouchesNothing) {
    // Named so that it is also the default folder once XDG_DATA_HOME points at dir/xdg, which the
    // last part of this test relies on.
    fs::path data = dir / "xdg" / "barktown";
    fs::path write = write_script("write.scn", "store \"GoldCollected\" 2500\n");
    ASSERT_EQ(run({"--headless", "--data-dir", data.string(), "--script", write.string()}), 0) << out.str();
    // Keeps each file's bytes and its modification time, so rewriting a file with the same content
    // shows up as a change too.
    auto snapshot = [&] {
        std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
        for (const auto& e : fs::directory_iterator(data)) {
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            files[e.path().filename().string()] = {bytes.str(), fs::last_write_time(e.path())};
        }
        return files;
    };
    const auto before = snapshot();
    std::string why;
    bt::DataDirLock::Refusal refusal{};
    // The lock stays held by this variable until the test ends. The runs below happen in the same
    // process, so the refusal has to work there as well, not just between processes.
    auto running = bt::DataDirLock::take(data, why, refusal);
    ASSERT_TRUE(running) << why;
    const std::string said = "Barktown is already running with this data folder (" + data.string() + ")\n";
    for (const char* mode : {"--headless", "--monkey"}) {
        SCOPED_TRACE(mode);
        std::vector<std::string> args{"--headless", "--data-dir", data.string(), "--script", write.string()};
        if (std::string(mode) == "--monkey") args = {"--headless", "--monkey", "5", "--data-dir", data.string()};
        EXPECT_EQ(run(args), 3);
        EXPECT_EQ(err.str(), said);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(snapshot(), before);
    }
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv(), which may invalidate what getenv() returned. Afterwards old_xdg is
    // only tested for null, to tell an unset variable from an empty one when it is put back.
    const std::string saved = old_xdg ? old_xdg : "";
    setenv("XDG_DATA_HOME", (dir / "xdg").string().c_str(), 1);
    // No --data-dir here: the demo must get past the lock still held on the player's folder, and
    // the snapshot after it must match the first.
    EXPECT_EQ(run({"--headless"}), 0) << out.str() << err.str();
    if (old_xdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(snapshot(), before);
}

// Under a file-size limit a save fails with its error and the game plays on: the failure is
// said on stderr once, however often the store retries, and what was written is still read.
TEST_F(AppTest, SavesPastTheFileSizeLimitFailAndAreSaidOnce) {
    const fs::path data = dir / "data";
    // The name is 256 * 1024 = 262144 bytes against a limit of 65536, so its save cannot fit. The
    // waits give the store time to retry, and the last line shows that a value set after the
    // failure can still be read.
    const fs::path script = write_script(
        "big.scn", "store \"name\" \"" + std::string(256 * 1024, 'w') + "\"\nwait 20\nstore \"GoldCollected\" 7\nwait 20\n" +
                       "expect store \"GoldCollected\" 7\n");
    const fs::path said = dir / "stderr.txt";
    // The limit and the redirected stderr hold for a whole process, and lowering the hard limit
    // cannot be undone without privileges, so a child takes them on and the test runner keeps its
    // own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::ostringstream child_out;
        std::ostream& child_err = std::cerr;
        // _exit() skips the exit handlers and stream buffers copied from the test runner, which
        // would otherwise run or be written a second time. std::cerr writes at once, so its text
        // is not lost.
        _exit(bt::run_app({"--headless", "--data-dir", data.string(), "--script", script.string()}, child_out,
                          child_err));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Writing past the limit raises SIGXFSZ, which by default ends the process; a normal exit
    // shows that the program survived it.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(said);
    std::stringstream terminal;
    terminal << in.rdbuf();
    const std::string text = terminal.str();
    const std::string line = "cannot be written (";
    const auto first = text.find(line);
    ASSERT_NE(first, std::string::npos) << text;
    // The search resumes one character after the first match, so it finds only a second
    // occurrence.
    EXPECT_EQ(text.find(line, first + 1), std::string::npos) << "said more than once:\n" << text;
    // Retries are looked for in the log file, because the terminal is meant to show the failure
    // just once.
    std::ifstream log(data / "barktown.log");
    std::stringstream logged;
    logged << log.rdbuf();
    EXPECT_NE(logged.str().find("trying again"), std::string::npos) << "the store retried";
}

// Without --data-dir the demo plays on a folder of its own: the player's save (the default
// folder under XDG_DATA_HOME) is never made or changed, and the demo passes every time.
TEST_F(AppTest, TheDemoLeavesThePlayersSaveAloneAndPassesTwice) {
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    const std::string saved = old_xdg ? old_xdg : "";
    setenv("XDG_DATA_HOME", (dir / "xdg").string().c_str(), 1);
    // The second run would trip over progress left by the first if the demo's folder were kept
    // between them.
    for (int run_no = 1; run_no <= 2; ++run_no)
        EXPECT_EQ(run({"--headless"}), 0) << "run " << run_no << "\n" << out.str() << err.str();
    EXPECT_FALSE(fs::exists(dir / "xdg" / "barktown")) << "the demo wrote into the player's data folder";
    if (old_xdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

// The game's log lines go to barktown.log in the data folder; the terminal sees them only with
// --verbose, and always sees the script's results.
TEST_F(AppTest, TheLogGoesToItsFileAndToTheTerminalOnlyWithVerbose) {
    const fs::path script = write_script("log.scn", "load 99\n");  // no such scene: a log line
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "quiet");
        // Each pass has its own folder, so the log read below cannot hold lines from the other
        // one.
        const fs::path data = dir / (verbose ? "loud" : "quiet");
        std::vector<std::string> args{"--headless", "--data-dir", data.string(), "--script", script.string()};
        if (verbose) args.push_back("--verbose");
        ::testing::internal::CaptureStderr();
        // Log lines go to the process's real stderr and not to the err stream given to run_app(),
        // which is why stderr is captured around the call.
        const int code = run(args);
        const std::string terminal = ::testing::internal::GetCapturedStderr();
        // Loading a scene that does not exist is logged but does not fail the script.
        EXPECT_EQ(code, 0) << out.str() << err.str();
        EXPECT_NE(out.str().find("passed"), std::string::npos) << "the results are always printed";
        std::ifstream file(data / "barktown.log");
        std::stringstream logged;
        logged << file.rdbuf();
        // Checked first: once the line is known to be in the file, its absence from the terminal
        // means it was held back, not that it was never logged.
        ASSERT_NE(logged.str().find("99"), std::string::npos) << logged.str();
        // Compares both ways: the quiet pass must not show the line and the verbose pass must.
        EXPECT_EQ(terminal.find("99") != std::string::npos, verbose) << terminal;
    }
}

// The demo tells what happens as a player would; the script's trace only with --verbose.
TEST_F(AppTest, DemoNarratesInPlayersWordsAndTracesIfVerbose) {
    ASSERT_EQ(run({"--headless", "--data-dir", (dir / "quiet").string()}), 0) << out.str() << err.str();
    // Copied because the verbose run below empties out. A leading "\n" in the texts searched for
    // pins them to the start of a line.
    const std::string told = out.str();
    for (const char* line : {"Barktown demo", "\nThe town: destruction level 1\n",
                             "\nThe dog breaks a box: Break the boxes 2/3, +10 gold\n",
                             "\nThe dog collects a coin: Collect Coins 3/3, +25 gold\n",
                             "\nThe dog hits a pumpkin: +10 gold\n", "\nLevel 1 complete: 2115 gold, 500 coins\n",
                             "\nQuest 1: Two foxes are after the hens. Chase both of them away!\n",
                             "\nQuest 1 complete\n", " passed, 0 failed\n"})
        EXPECT_NE(told.find(line), std::string::npos) << line << "\n" << told;
    // A missing box line fails here too: find() then gives npos, the largest value, which is not
    // less than the other position.
    EXPECT_LT(told.find("The dog breaks a box: Break the boxes 1/3"), told.find("Level 1 complete"));
    for (const char* trace : {"> ", "\nload 0", "press ", "expect ", "    ok", "Kiv Plugin"})
        EXPECT_EQ(told.find(trace), std::string::npos) << trace << "\n" << told;

    ::testing::internal::CaptureStderr();
    // The verbose run adds the trace and still tells the story. Its stderr is captured and dropped
    // to keep log lines out of the test's own output.
    ASSERT_EQ(run({"--headless", "--verbose", "--data-dir", (dir / "loud").string()}), 0) << out.str() << err.str();
    ::testing::internal::GetCapturedStderr();
    for (const char* line : {"> load 0\n", "> press \"/Canvas/Main Menu/Play\"\n", "    ok\n",
                             "\nLevel 1 complete: 2115 gold, 500 coins\n"})
        EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
}

}  // namespace
