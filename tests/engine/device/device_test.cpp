// The device service: back key, low-memory handlers, opening outside pages, memory and the
// small settings.
#include "engine/device/device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/plain_text.h"
#include "engine/core/reflect.h"

namespace bt::test {

// Writes down, every update, whether the back key went down in that frame.
class BackWatcher : public Component {
    BT_COMPONENT(BackWatcher, Component)
public:
    std::vector<bool> seen;
    int press_on_frame = -1;  // presses the key itself during that update

protected:
    void update() override {
        // The device is looked up as a service of the current engine, so the test must have added
        // it before the first frame.
        Device* device = Engine::get().service<Device>();
        seen.push_back(device->back_pressed_this_frame());
        // The frame is recorded before this test, so frames count from 1 and the default of -1
        // never matches. The watcher's own press comes after its reading and cannot show up in the
        // same entry.
        if (static_cast<int>(seen.size()) == press_on_frame) device->press_back();
    }
};

BT_REFLECT(BackWatcher) {}

}  // namespace bt::test

using namespace bt;

namespace {

namespace fs = std::filesystem;

// True if some line captured since the last clear contains the text.
bool logged(std::string_view part) {
    const auto& lines = Log::captured();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

class DeviceTest : public ::testing::Test {
protected:
    DeviceTest() {
        Log::set_echo(false);
        Log::clear_capture();
    }
    // Echo is a setting of the whole log, so it is turned back on for the tests that follow.
    ~DeviceTest() override { Log::set_echo(true); }

    // A page opener that writes down every address it is handed.
    void use_recording_opener() {
        // The lambda keeps a pointer to the fixture. That holds because the device belongs to the
        // fixture's engine and does not outlive it. Returning true reports the page as opened.
        device.set_page_opener([this](const std::string& address, std::string&) {
            opened.push_back(address);
            return true;
        });
    }

    std::vector<std::string> opened;

    // Must be declared before the device reference, whose initialiser adds the service to it.
    Engine engine;
    Device& device = engine.add_service<Device>();
};

TEST_F(DeviceTest, BackKeyHoldsForExactlyTheNextFrame) {
    auto& watcher = engine.create_object("Menu").add_component<test::BackWatcher>();
    watcher.press_on_frame = 4;  // a press from game code mid-frame counts in frame 5
    engine.step(1.0 / 60);
    device.press_back();  // between frames, as the window delivers Escape
    device.press_back();  // twice before a frame is still one press
    engine.run_frames(6);
    // Seven frames in all: the double press before frame 2 shows there once, and the press made
    // during frame 4 shows in frame 5.
    EXPECT_EQ(watcher.seen, (std::vector<bool>{false, true, false, false, true, false, false}));
    EXPECT_FALSE(device.back_pressed_this_frame());
}

TEST_F(DeviceTest, LowMemoryRunsLiveHandlersInOrderSkipsDestroyed) {
    std::vector<std::string> calls;
    GameObject& gone = engine.create_object("Gone");
    GameObject& kept = engine.create_object("Kept");
    device.on_low_memory([&] { calls.push_back("free"); });
    // Tied to an owner: once that object is destroyed, the handler is no longer called.
    device.on_low_memory(gone, [&] { calls.push_back("gone"); });
    device.on_low_memory(kept, [&] {
        calls.push_back("kept");
        // Adds to the list while the list is being run, so the current pass must neither call the
        // new handler nor be upset by it.
        device.on_low_memory([&] { calls.push_back("late"); });  // waits for the next warning
    });
    destroy(gone);
    // Destroying is deferred, so a frame must pass before the owner counts as gone.
    engine.step(1.0 / 60);

    device.raise_low_memory();
    EXPECT_EQ(calls, (std::vector<std::string>{"free", "kept"}));
    EXPECT_TRUE(logged("Device: low memory"));
    // The three are "free", "kept" and the "late" handler added during the warning.
    EXPECT_EQ(device.low_memory_handler_count(), 3u) << "the destroyed owner's handler was dropped";

    calls.clear();
    device.raise_low_memory();
    // "late" appears once: the second copy, added by "kept" during this pass, again has to wait.
    EXPECT_EQ(calls, (std::vector<std::string>{"free", "kept", "late"}));
}

TEST_F(DeviceTest, FocusHandlersHearEachChangeOnceAndSkipDestroyedOwners) {
    std::vector<std::string> calls;
    GameObject& gone = engine.create_object("Gone");
    device.on_focus_change([&](bool focused) { calls.push_back(focused ? "back" : "away"); });
    device.on_focus_change(gone, [&](bool) { calls.push_back("gone"); });
    EXPECT_TRUE(device.focused());
    device.set_focused(true);  // no change
    EXPECT_TRUE(calls.empty());
    device.set_focused(false);
    device.set_focused(false);  // a second report of the same leaving
    EXPECT_EQ(calls, (std::vector<std::string>{"away", "gone"}));
    EXPECT_TRUE(logged("Device: the player has put the game away"));
    destroy(gone);
    engine.step(1.0 / 60);
    calls.clear();
    device.set_focused(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"back"}));
    EXPECT_EQ(device.focus_losses(), 1);
}

TEST_F(DeviceTest, AFocusHandlerThatChangesFocusAgainLeavesTheNewerStateToldLast) {
    std::vector<std::string> calls;
    // The first handler sends the player straight back (a platform that reports both at once).
    device.on_focus_change([&](bool focused) {
        calls.push_back(focused ? "1 back" : "1 away");
        if (!focused) device.set_focused(true);
    });
    device.on_focus_change([&](bool focused) { calls.push_back(focused ? "2 back" : "2 away"); });
    device.set_focused(false);
    EXPECT_TRUE(device.focused());
    EXPECT_EQ(calls, (std::vector<std::string>{"1 away", "1 back", "2 back"})) << "the stale change is not told";
}

TEST_F(DeviceTest, LowMemoryHandlerWithoutOwnerOutlivesItsComponent) {
    // Registered twice by an enabling component and kept after it is gone: two unloads.
    GameObject& o = engine.create_object("Optimiser");
    // No owner is named, so destroying the object does not remove these. They capture the fixture
    // and not the object, which keeps them valid afterwards.
    for (int i = 0; i < 2; ++i) device.on_low_memory([this] { device.unload_unused_assets(); });
    destroy(o);
    engine.step(1.0 / 60);
    device.raise_low_memory();
    // The same work registered twice runs twice; registrations are not merged.
    EXPECT_EQ(device.unloads(), 2);
    EXPECT_TRUE(logged("Device: unload unused assets"));
}

class RefusedAddress : public DeviceTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedAddress, IsLoggedAndNotOpened) {
    device.set_headless(false);
    use_recording_opener();
    EXPECT_FALSE(device.open_url(GetParam()));
    EXPECT_TRUE(logged("Device: refused to open '" + escape_controls(GetParam()) + "'"));
    EXPECT_TRUE(opened.empty()) << "the opener never sees a refused address";
    EXPECT_FALSE(logged("Device: open "));
}

INSTANTIATE_TEST_SUITE_P(Addresses, RefusedAddress,
                         ::testing::Values("", "not a url", "www.example.com", "file:///etc/passwd",
                                           "javascript:alert(1)", "--help", "http://", "https://",
                                           "https://example.com/a b", "https://example.com/\n--x",
                                           "ftp://example.com", "market:details",
                                           "https:///path", "https://?q=1", "market://#x",
                                           "https://bank.example@elsewhere.example/",
                                           "https://example.com/\xe2\x80\xae" "fdp.exe",
                                           "https://example.com/\xe2\x81\xa6x", "https://example.com/\x7f",
                                           "https://example.com/\xc2\x9b"));

TEST_F(DeviceTest, AcceptedAddressesHeadlessAreOnlyLogged) {
    ASSERT_TRUE(device.headless()) << "headless unless the front end says otherwise";
    use_recording_opener();
    // The scheme is matched whatever its case, and market addresses are accepted when they have
    // the two slashes.
    for (const char* address : {"https://example.com/privacy", "HTTP://example.com", "market://details?id=dog.town"}) {
        Log::clear_capture();
        EXPECT_TRUE(device.open_url(address)) << address;
        // Exactly one line is expected, with the address just as it was given, capitals included.
        EXPECT_EQ(Log::captured(), (std::vector<std::string>{std::string("Device: open ") + address}));
    }
    EXPECT_TRUE(opened.empty()) << "nothing was opened";
}

TEST_F(DeviceTest, OpeningSwitchedOffFailsUntilSwitchedOnAgain) {
    use_recording_opener();
    device.set_headless(false);
    // Makes opening fail although an opener is set, and the opener must not be called meanwhile.
    device.set_open_fails(true);
    EXPECT_FALSE(device.open_url("https://example.com/privacy"));
    EXPECT_TRUE(logged("Device: could not open https://example.com/privacy"));
    EXPECT_FALSE(device.open_url("not a url")) << "a refused address is still refused";
    EXPECT_TRUE(opened.empty()) << "nothing was opened";
    device.set_open_fails(false);
    EXPECT_TRUE(device.open_url("https://example.com/privacy"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/privacy"});
}

TEST_F(DeviceTest, MemoryComesFromTheSystemUnlessOverridden) {
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    long kb = 0;
    meminfo >> label >> kb;
    // The comparison needs a system that has this file, with the total on its first line;
    // elsewhere the label stays empty and the test stops here.
    ASSERT_EQ(label, "MemTotal:");
    // Whole-number division drops the fraction of a megabyte, hence the tolerance of 1.
    EXPECT_NEAR(Device::system_memory_mb(), kb / 1024, 1);
    EXPECT_EQ(device.memory_mb(), Device::system_memory_mb());

    device.set_memory_mb(2048);
    EXPECT_EQ(device.memory_mb(), 2048);
    // Zero and negative sizes are both refused and leave the earlier override of 2048 in force.
    device.set_memory_mb(0);
    device.set_memory_mb(-5);
    EXPECT_EQ(device.memory_mb(), 2048);
    EXPECT_TRUE(logged("Device: refused memory size -5 MB; keeping 2048 MB"));
    device.clear_memory_override();
    EXPECT_EQ(device.memory_mb(), Device::system_memory_mb());
}

TEST_F(DeviceTest, SettingsRefuseValuesOutsideTheirRange) {
    // The frame rate reads -1 until one is set.
    EXPECT_EQ(device.target_frame_rate(), -1);
    device.set_target_frame_rate(60);
    // A refused value leaves the last good one standing, here 60.
    device.set_target_frame_rate(0);
    EXPECT_EQ(device.target_frame_rate(), 60);
    EXPECT_TRUE(logged("refused target frame rate 0"));

    EXPECT_EQ(device.sleep_timeout(), Device::kSystemSleep);
    device.set_sleep_timeout(Device::kNeverSleep);
    device.set_sleep_timeout(-7);
    EXPECT_EQ(device.sleep_timeout(), Device::kNeverSleep);

    device.set_quality_level(2);
    EXPECT_EQ(device.quality_name(), "Medium");
    // Quality is clamped where the settings above refuse: 9 becomes 5, and -1 becomes the lowest
    // level, "Very Low".
    device.set_quality_level(9);
    EXPECT_EQ(device.quality_level(), 5);
    EXPECT_TRUE(logged("quality level 9 is outside 0..5; using 5"));
    device.set_quality_level(-1);
    EXPECT_EQ(device.quality_name(), "Very Low");

    EXPECT_FALSE(device.quit_requested());
    device.vibrate();
    // Quitting is only recorded as a request, so the code after it still runs.
    device.quit();
    EXPECT_TRUE(device.quit_requested());
    EXPECT_EQ(device.vibrations(), 1);
    EXPECT_TRUE(logged("Device: vibrate"));
    EXPECT_TRUE(logged("Device: quit"));
}

}  // namespace

TEST_F(DeviceTest, APageOpenerThatFailsOrNoneAtAllIsReported) {
    device.set_headless(false);
    // No opener has been set yet, so a good address fails too, and the log line gives that as the
    // reason.
    EXPECT_FALSE(device.open_url("https://example.com/privacy"));
    EXPECT_TRUE(logged("Device: could not open https://example.com/privacy: this platform has no page opener"));
    // The opener reports failure by returning false and writes the reason into its second
    // argument, which ends up after the address in the log.
    device.set_page_opener([](const std::string&, std::string& why) {
        why = "the tab was blocked";
        return false;
    });
    EXPECT_FALSE(device.open_url("https://example.com/rate"));
    EXPECT_TRUE(logged("Device: could not open https://example.com/rate: the tab was blocked"));
}
