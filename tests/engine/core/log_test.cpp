// The engine log's file: every line lands in it, and a full file moves aside to ".1" so the log
// never grows past two files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"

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

}  // namespace
