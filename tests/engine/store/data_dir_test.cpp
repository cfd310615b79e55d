/*
 * Checks how the data folder is chosen from the environment and how it is made ready for use. The
 * choice is tested by putting fixed values into HOME and XDG_DATA_HOME through guards that restore
 * the old ones afterwards. Preparation is tested on real folders inside a temporary one, for
 * success as well as failure.
 */
#include "engine/store/data_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "engine/store/temp_folder.h"

namespace bt {
namespace {

namespace fs = std::filesystem;

// Sets (or unsets, with nullopt) an environment variable for the life of the guard.
class EnvGuard {
public:
    EnvGuard(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string before the variable is changed, because setenv and unsetenv may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvGuard() {
        // A variable that did not exist before is removed again, not left behind empty.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

struct DirCase {
    const char* name;
    std::optional<std::string> xdg;
    fs::path expected;
};

class DefaultDataDir : public ::testing::TestWithParam<DirCase> {};

TEST_P(DefaultDataDir, FollowsXdgDataHomeThenHome) {
    EnvGuard home("HOME", "/home/walker");
    EnvGuard xdg("XDG_DATA_HOME", GetParam().xdg);
    EXPECT_EQ(default_data_dir(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Env, DefaultDataDir,
    ::testing::Values(DirCase{"XdgSet", "/data/xdg", "/data/xdg/barktown"},
                      DirCase{"XdgEmpty", "", "/home/walker/.local/share/barktown"},
                      DirCase{"XdgUnset", std::nullopt, "/home/walker/.local/share/barktown"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrepareDataDir, CreatesNestedFoldersAndLeavesNoProbeBehind) {
    test::TempFolder folder;
    const fs::path dir = folder / "a/b/barktown";
    std::string error;
    ASSERT_TRUE(prepare_data_dir(dir, error)) << error;
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::is_empty(dir));
    // An existing folder is fine too.
    EXPECT_TRUE(prepare_data_dir(dir, error)) << error;
}

TEST(PrepareDataDir, FailsWithTheFolderNamedWhenItCannotBeAFolder) {
    test::TempFolder folder;
    const fs::path blocker = folder / "plain-file";
    test::write_file(blocker, "x");
    // Two ways to fail: a folder below a plain file, and the plain file itself.
    for (const fs::path& dir : {blocker / "barktown", blocker}) {
        std::string error;
        EXPECT_FALSE(prepare_data_dir(dir, error)) << dir;
        EXPECT_NE(error.find(dir.string()), std::string::npos) << error;
    }
    // The failed attempts must not have replaced or changed the file in the way.
    EXPECT_EQ(test::read_file(blocker), "x");

    std::string error;
    EXPECT_FALSE(prepare_data_dir(fs::path(), error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace bt
