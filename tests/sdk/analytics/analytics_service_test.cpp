// The analytics event log: lines on disk, reopening, torn lines, unwritable folders.
#include "sdk/analytics/analytics_service.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/temp_folder.h"

namespace bt {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Splits on newlines only and also returns a final piece that has no newline, so a torn tail
// counts as a line. A file that cannot be opened gives an empty list, the same as an empty file
// does.
std::vector<std::string> lines_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The captured log outlives a single test, so it is cleared here. The tests that expect
        // exactly one line, or none, count from zero.
        Log::set_echo(false);
        Log::clear_capture();
    }
    void TearDown() override { Log::set_echo(true); }

    // A test's own services are destroyed before this fixture member, so their event file is
    // closed before the folder object goes away.
    test::TempFolder folder;
};

TEST_F(AnalyticsServiceTest, EachEventIsOneJsonLineInOrder) {
    // The second name holds quotes, a backslash and a real newline. Unless that newline is escaped
    // on disk, these four events would give five lines and the size checks would fail.
    const std::vector<std::string> names = {"Quest_Started_1", "say \"woof\"\\now\n", "Ñandú_🐕", "Quest_Completed_1"};
    const fs::path dir = folder / "data";
    {
        AnalyticsService analytics(dir);
        ASSERT_TRUE(analytics.writing());
        for (const auto& n : names) analytics.log_event(n);
        EXPECT_EQ(analytics.events(), names);
        // Flushed per event: the lines are on disk while the service is still open.
        EXPECT_EQ(lines_of(dir / "events.jsonl").size(), names.size());
    }
    // The service has been destroyed by now, so this second read also shows that closing adds no
    // extra line.
    const auto lines = lines_of(dir / "events.jsonl");
    ASSERT_EQ(lines.size(), names.size());
    // regex_match must cover the whole string: exactly three digits of milliseconds and a closing
    // Z, with no zone offset.
    const std::regex utc(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const json j = json::parse(lines[i]);  // throws (fails the test) on a malformed line
        EXPECT_EQ(j.at("name").get<std::string>(), names[i]);
        // Numbering in a new file starts at 1, so the line at index 0 carries seq 1.
        EXPECT_EQ(j.at("seq").get<int64_t>(), static_cast<int64_t>(i + 1));
        EXPECT_TRUE(std::regex_match(j.at("time").get<std::string>(), utc)) << lines[i];
    }
    EXPECT_TRUE(Log::captured().empty()) << "the per-event line is the game facade's, not the service's";
}

TEST_F(AnalyticsServiceTest, ReopeningAppendsAndContinuesTheSequence) {
    {
        AnalyticsService first(folder.path());
        first.log_event("A");
        first.log_event("B");
    }
    AnalyticsService second(folder.path());
    // Nothing has been logged through this object yet. The 2 can only come from the file that the
    // first service left, and C then gets seq 3.
    EXPECT_EQ(second.last_sequence(), 2);
    second.log_event("C");
    EXPECT_EQ(second.events(), std::vector<std::string>{"C"}) << "events() holds this run's events only";

    const auto lines = lines_of(folder / "events.jsonl");
    // An ASSERT rather than an EXPECT, because the loop below indexes three lines and must not run
    // on a shorter list.
    ASSERT_EQ(lines.size(), 3u);
    const char* expected[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        const json j = json::parse(lines[i]);
        EXPECT_EQ(j.at("name"), expected[i]);
        EXPECT_EQ(j.at("seq"), i + 1);
    }
}

TEST_F(AnalyticsServiceTest, ATornLastLineStaysApartFromNewEvents) {
    // The second line breaks off inside a key and has no newline after it. The service has to end
    // that line before it writes, or the new event would be glued to the fragment and the file
    // would hold two lines instead of three.
    test::write_file(folder / "events.jsonl",
                     R"({"seq":7,"time":"2024-01-01T00:00:00.000Z","name":"Old"})" "\n" R"({"seq":8,"ti)");
    AnalyticsService analytics(folder.path());
    analytics.log_event("New");

    const auto lines = lines_of(folder / "events.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], R"({"seq":8,"ti)") << "the torn line is kept as it was";
    const json j = json::parse(lines[2]);
    EXPECT_EQ(j.at("name"), "New");
    // The fragment shows an 8 but does not parse, so counting goes on from 7 and the new event
    // takes 8 as well.
    EXPECT_EQ(j.at("seq"), 8) << "numbering continues after the last readable line";
}

TEST_F(AnalyticsServiceTest, TheSequenceIsFoundBehindALongTail) {
    // The last readable line sits behind more than one read window of unreadable lines.
    std::string bytes = R"({"seq":41,"time":"2024-01-01T00:00:00.000Z","name":"Old"})" "\n";
    // Each line is 51 to 53 bytes long, so the 300 of them put nearly 16 kB between the readable
    // line and the end of the file.
    for (int i = 0; i < 300; ++i) bytes += "garbage line that is not an event at all, number " + std::to_string(i) + "\n";
    test::write_file(folder / "events.jsonl", bytes);
    AnalyticsService analytics(folder.path());
    EXPECT_EQ(analytics.last_sequence(), 41);
}

TEST_F(AnalyticsServiceTest, UnwritableFolderCountsInMemorySaysOnce) {
    // A regular file in the middle of the path makes creating the folder fail for any user, root
    // included, which permission bits would not do.
    test::write_file(folder / "occupied", "a file where the data folder should be");
    const fs::path dir = folder / "occupied" / "barktown";
    AnalyticsService analytics(dir);
    EXPECT_FALSE(analytics.writing());
    analytics.log_event("Quest_Started_1");
    analytics.log_event("Quest_Started_1");
    analytics.log_event("Rated_from_Gameplay");

    EXPECT_EQ(analytics.count("Quest_Started_1"), 2);
    EXPECT_EQ(analytics.count("Rated_from_Gameplay"), 1);
    EXPECT_EQ(analytics.count("Quest_Failed_1"), 0);
    // The sequence goes on in memory without a file: three events give 3, repeated names included.
    EXPECT_EQ(analytics.last_sequence(), 3);
    ASSERT_EQ(Log::captured().size(), 1u);
    // rfind with start position 0 returns 0 only when the line begins with the prefix.
    EXPECT_EQ(Log::captured()[0].rfind("Analytics: ", 0), 0u) << Log::captured()[0];
    EXPECT_NE(Log::captured()[0].find(dir.string()), std::string::npos) << "the line names the folder";
    EXPECT_FALSE(fs::exists(dir));
}

TEST_F(AnalyticsServiceTest, AnEventFileThatIsAFolderIsRefusedOnce) {
    // The data folder itself is usable here. Only opening the file can fail, because a folder
    // already has its name.
    fs::create_directories(folder / "events.jsonl");
    AnalyticsService analytics(folder.path());
    EXPECT_FALSE(analytics.writing());
    analytics.log_event("A");
    EXPECT_EQ(analytics.count("A"), 1);
    ASSERT_EQ(Log::captured().size(), 1u);
    EXPECT_NE(Log::captured()[0].find("events.jsonl"), std::string::npos) << Log::captured()[0];
}

// A disk that fills up mid-run: the file size limit makes the next write fail as ENOSPC would.
TEST_F(AnalyticsServiceTest, AFailedWriteSwitchesToMemoryWithOneLine) {
    AnalyticsService analytics(folder.path());
    analytics.log_event("Before");
    // Taken after the first event is on disk, so a limit of this size leaves no room for even one
    // more byte.
    const auto size = fs::file_size(folder / "events.jsonl");

    struct sigaction ignore {}, old_action {};
    // By default SIGXFSZ ends the process. When it is ignored, the write past the limit returns an
    // error that the service can handle.
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &old_action), 0);
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit limit = old_limit;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without privileges.
    limit.rlim_cur = size;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    analytics.log_event("During 1");
    analytics.log_event("During 2");
    // Both settings hold for the whole process, so they are restored before the checks, where a
    // failing ASSERT would return early. The limit goes first, while the signal is still ignored.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    sigaction(SIGXFSZ, &old_action, nullptr);

    EXPECT_FALSE(analytics.writing());
    // The event whose write failed is kept too, so the switch to memory loses nothing from this
    // run.
    EXPECT_EQ(analytics.events(), (std::vector<std::string>{"Before", "During 1", "During 2"}));
    ASSERT_EQ(Log::captured().size(), 1u);
    EXPECT_NE(Log::captured()[0].find("events.jsonl"), std::string::npos) << Log::captured()[0];
    EXPECT_EQ(lines_of(folder / "events.jsonl").size(), 1u);
}

TEST_F(AnalyticsServiceTest, NonUtf8NameIsWrittenWithReplacements) {
    AnalyticsService analytics(folder.path());
    // The byte 0xFF cannot occur in UTF-8. On disk it becomes U+FFFD, the bytes EF BF BD, while
    // count() still finds the event under its original bytes.
    analytics.log_event("Bone\xff");
    const auto lines = lines_of(folder / "events.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(json::parse(lines[0]).at("name"), "Bone\xEF\xBF\xBD");
    EXPECT_EQ(analytics.count("Bone\xff"), 1);
}

TEST_F(AnalyticsServiceTest, InMemoryModeCountsAndTouchesNoFile) {
    AnalyticsService analytics;
    analytics.log_event("A");
    analytics.log_event("B");
    analytics.log_event("A");
    EXPECT_EQ(analytics.events(), (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_EQ(analytics.count("A"), 2);
    // With no folder given, not writing is the normal state and no failure, so the log stays empty
    // as well.
    EXPECT_FALSE(analytics.writing());
    EXPECT_TRUE(analytics.file().empty());
    EXPECT_TRUE(Log::captured().empty());
}

TEST_F(AnalyticsServiceTest, AnEmptyNameIsRefusedAndRecordsNothing) {
    AnalyticsService analytics(folder.path());
    // The name is refused before anything changes: no event is kept, no number is used up and no
    // line is written.
    EXPECT_THROW(analytics.log_event(""), std::invalid_argument);
    EXPECT_TRUE(analytics.events().empty());
    EXPECT_EQ(analytics.last_sequence(), 0);
    EXPECT_TRUE(lines_of(folder / "events.jsonl").empty());
}

}  // namespace
}  // namespace bt
