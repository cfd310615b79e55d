// A settings store the game cannot open ends the start at once with exit code 3 and a line that
// says what is wrong, never a hang and never SQLite's bare "unable to open database file".
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app.h"
#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code = -1;  // -1: still running at the deadline
    std::string err;
};

// Runs the game in a child process so that a start that blocks fails the test instead of hanging it.
Outcome run_with_deadline(const std::vector<std::string>& args) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        bt::Log::set_echo(false);
        std::ostringstream out, err;
        const int code = bt::run_app(args, out, err);
        const std::string report = std::to_string(code) + "\n" + err.str();
        ssize_t ignored = write(fds[1], report.data(), report.size());
        (void)ignored;
        _exit(0);
    }
    close(fds[1]);
    Outcome o;
    pollfd p{fds[0], POLLIN, 0};
    std::string report;
    if (poll(&p, 1, 20000) == 1) {
        char buf[1024];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
    }
    if (report.empty()) {
        kill(child, SIGKILL);
    } else {
        o.code = std::stoi(report.substr(0, report.find('\n')));
        o.err = report.substr(report.find('\n') + 1);
    }
    waitpid(child, nullptr, 0);
    close(fds[0]);
    return o;
}

TEST(StoreRefusal, PipeOrOverlongPathExitsThreeSayingWhy) {
    const fs::path dir = fs::path(::testing::TempDir()) / "store_refusal_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "pass.scn";
    std::ofstream(script) << "store \"A\" 1\n";

    const fs::path piped = dir / "piped";
    fs::create_directories(piped);
    ASSERT_EQ(mkfifo((piped / "settings.db").c_str(), 0644), 0);
    fs::path deep = dir / "deep";
    while (deep.string().size() < 520) deep /= std::string(100, 'd');
    fs::create_directories(deep);

    struct Case {
        fs::path data;
        std::string says;
    } cases[] = {
        {piped, (piped / "settings.db").string() + " is a named pipe"},
        {deep, "is too long for the settings store"},
    };
    for (const Case& c : cases) {
        const Outcome o = run_with_deadline({"--headless", "--data-dir", c.data.string(), "--script", script.string()});
        EXPECT_EQ(o.code, 3) << c.data << (o.code == -1 ? ": the start blocked" : "") << "\n" << o.err;
        EXPECT_NE(o.err.find("cannot open the settings store"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find("unable to open database file"), std::string::npos) << o.err;
    }
    fs::remove_all(dir);
}

}  // namespace
