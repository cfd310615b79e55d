// The engine log's file: every line lands in it, and a full file moves aside to ".1" so the log
// never grows past two files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/plain_text.h"

namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(LogFile, TakesEveryLineAndMovesAsideWhenFull) {
    const fs::path dir = fs::path(::testing::TempDir()) / "log_file_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / "barktown.log";
    bt::Log::set_echo(false);
    std::string error;
    ASSERT_TRUE(bt::Log::open_file(path, error)) << error;
    bt::Log::write("first line");
    EXPECT_EQ(read(path), "first line\n");

    const std::string filler(1023, 'x');  // 1 KB a line with its newline
    for (std::uintmax_t i = 0; i < bt::Log::kMaxFileBytes / 1024 + 10; ++i) bt::Log::write(filler);
    bt::Log::write("after the move");
    EXPECT_TRUE(fs::exists(dir / "barktown.log.1"));
    EXPECT_LE(fs::file_size(dir / "barktown.log.1"), bt::Log::kMaxFileBytes + 1024);
    EXPECT_EQ(read(dir / "barktown.log.1").rfind("first line\n", 0), 0u) << "the old file keeps its start";
    EXPECT_NE(read(path).find("after the move\n"), std::string::npos);
    EXPECT_LT(fs::file_size(path), 64u * 1024);

    bt::Log::close_file();
    bt::Log::write("not in the file");
    EXPECT_EQ(read(path).find("not in the file"), std::string::npos);

    // A folder that cannot hold the file says so.
    EXPECT_FALSE(bt::Log::open_file(dir / "missing" / "barktown.log", error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    bt::Log::set_echo(true);
    fs::remove_all(dir);
}

// What a line quotes from outside is written out: one call is one line of the file, and a quoted
// newline cannot start a forged line of its own.
TEST(LogFile, ControlCharactersInALineAreWrittenOut) {
    const struct {
        std::string quoted, written;
    } cases[] = {
        {"bt-banner\nSettings: FAKE LINE error", "bt-banner\\nSettings: FAKE LINE error"},
        {"a\rb\tc", "a\\rb\\tc"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"esc\x1b[2Jbell\x07", "esc\\x1b[2Jbell\\x07"},
        {"del\x7f", "del\\x7f"},
        {"next line \xc2\x85 here", "next line \\u{0085} here"},
        {"evil\xe2\x80\xaegpj.exe", "evil\\u{202E}gpj.exe"},
        {"isolate \xe2\x81\xa6x\xe2\x81\xa9", "isolate \\u{2066}x\\u{2069}"},
        {"cut \xe2\x80", "cut \\xe2\\x80"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"caf\xc3\xa9 \xf0\x9f\x90\xb6 \\n stays", "caf\xc3\xa9 \xf0\x9f\x90\xb6 \\n stays"},
    };
    const fs::path dir = fs::path(::testing::TempDir()) / "log_escape_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / "barktown.log";
    bt::Log::set_echo(false);
    std::string error;
    ASSERT_TRUE(bt::Log::open_file(path, error)) << error;
    std::string expected;
    for (const auto& c : cases) {
        bt::log("Ads: unit '", c.quoted, "'");
        expected += "Ads: unit '" + c.written + "'\n";
        EXPECT_EQ(bt::Log::captured().back(), "Ads: unit '" + c.written + "'");
        std::string why;
        EXPECT_EQ(bt::is_plain_text(c.quoted, why), c.quoted == c.written) << c.written << ": " << why;
    }
    bt::Log::close_file();
    bt::Log::set_echo(true);
    EXPECT_EQ(read(path), expected);
    fs::remove_all(dir);
}

}  // namespace
