// Outside pages on the desktop: the address reaches the opener program as its one argument,
// never through a shell, and a program that cannot start is reported through the device.
#include "app/desktop_page_opener.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;
using namespace bt;

class DesktopOpener : public ::testing::Test {
protected:
    DesktopOpener() {
        Log::set_echo(false);
        Log::clear_capture();
        char templ[] = "/tmp/bt_opener_XXXXXX";
        if (mkdtemp(templ)) dir = templ;
        // Writes its argument count and first argument into `args`.
        std::ofstream(dir / "opener") << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << args().string() << "'\n";
        fs::permissions(dir / "opener", fs::perms::owner_all);
    }
    ~DesktopOpener() override {
        fs::remove_all(dir);
        Log::set_echo(true);
    }
    fs::path args() const { return dir / "args"; }

    fs::path dir;
    Device device{false};
};

bool logged(std::string_view part) {
    const auto& lines = Log::captured();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST_F(DesktopOpener, TheAddressIsOneArgumentWithoutAShell) {
    ASSERT_FALSE(dir.empty());
    auto opener = std::make_shared<DesktopPageOpener>((dir / "opener").string());
    device.set_page_opener(DesktopPageOpener::for_device(opener));
    // Shell syntax that would create a file if anything ran the address through a shell.
    const std::string address = "https://example.com/?q=$(touch${IFS}" + (dir / "pwned").string() + ");x=`id`&y=1|z";
    ASSERT_TRUE(device.open_url(address));
    opener->wait();

    std::ifstream in(args());
    std::string argc, argv1;
    std::getline(in, argc);
    std::getline(in, argv1);
    EXPECT_EQ(argc, "1");
    EXPECT_EQ(argv1, address);
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

// A browser's own complaints belong in the game's log, not on the player's terminal.
TEST_F(DesktopOpener, WhatTheProgramPrintsIsAppendedToTheLog) {
    ASSERT_FALSE(dir.empty());
    const fs::path log_path = dir / "barktown.log";
    std::ofstream(log_path) << "earlier line\n";
    std::ofstream(dir / "noisy") << "#!/bin/sh\necho 'said on stdout'\necho 'said on stderr' >&2\n"
                                    "read line && echo 'read from the terminal'\n";
    fs::permissions(dir / "noisy", fs::perms::owner_all);
    auto opener = std::make_shared<DesktopPageOpener>((dir / "noisy").string(), log_path);
    device.set_page_opener(DesktopPageOpener::for_device(opener));
    ASSERT_TRUE(device.open_url("https://example.com"));
    opener->wait();

    std::ifstream in(log_path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "earlier line\nsaid on stdout\nsaid on stderr\n");
}

TEST_F(DesktopOpener, AProgramThatCannotStartFailsTheOpening) {
    device.set_page_opener(DesktopPageOpener::for_device(std::make_shared<DesktopPageOpener>((dir / "missing").string())));
    EXPECT_FALSE(device.open_url("https://example.com"));
    EXPECT_TRUE(logged("Device: could not open https://example.com: could not start " + (dir / "missing").string()));
}

}  // namespace
