// The game's window: clicks land on the buttons where the layout puts them, the UI follows
// the window's size, a minimised window keeps the game alive, and `barktown --screenshot`
// writes a picture of the menu.
#include <gtest/gtest.h>

// Read back in this test only (static, so no other file can clash with it).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "sdk/ads/ads_service.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace bt::test {
namespace {

constexpr const char* kMainMenu = "/Canvas/Main Menu";
constexpr const char* kModes = "/Canvas/Mode Selection";
constexpr const char* kPlay = "/Canvas/Main Menu/Play";

struct MenuWindowTest : WindowFixture {
    void SetUp() override {
        WindowFixture::SetUp();
        if (HasFatalFailure()) return;
        // The menu's own buttons are under test: no advert fills to cover them (tests/frontend/ads).
        engine->service<ads::AdsService>()->simulator().set_fill(false);
        engine->load_scene_now(0);
        engine->run_frames(250);  // past the menu's loading overlay
        frame();
        ASSERT_TRUE(active(kMainMenu));
    }
    bool active(const char* path) {
        GameObject* o = engine->find_path(path);
        return o && o->active_in_hierarchy();
    }
    UiRect rect_of(const char* path) { return engine->find_path(path)->get_component<RectTransform>()->screen_rect(); }
    void click(glm::vec2 down, glm::vec2 up) {
        mouse_button(down, true);
        mouse_button(up, false);
        frame();
    }
    // Resizes go through the window system: wait for the window to report the new size.
    void resize_to(glm::ivec2 size) {
        SDL_SetWindowSize(game->window().sdl_window(), size.x, size.y);
        for (int i = 0; i < 200 && game->window().drawable_size() != size; ++i) {
            SDL_Delay(5);
            frame();
        }
        frame();
    }
};

TEST_F(MenuWindowTest, AClickOnAButtonsScreenRectPressesIt) {
    UiRect play = rect_of(kPlay);
    // Down on the button but let go elsewhere: no click.
    click(play.center(), play.min + glm::vec2(play.size.x * 3, -20));
    EXPECT_TRUE(active(kMainMenu));
    click(play.center(), play.center());
    EXPECT_FALSE(active(kMainMenu));
    EXPECT_TRUE(active(kModes));
}

TEST_F(MenuWindowTest, TheUiFollowsAResizeAndClicksStillLand) {
    UiRect before = rect_of(kPlay);
    resize_to({800, 600});
    ASSERT_EQ(game->window().drawable_size(), glm::ivec2(800, 600)) << "the window system did not resize";
    EXPECT_EQ(engine->service<UiService>()->screen_size(), glm::vec2(800, 600));
    UiRect after = rect_of(kPlay);
    EXPECT_NE(after, before);
    EXPECT_LE(after.max().x, 800.0f);
    EXPECT_LE(after.max().y, 600.0f);
    click(after.center(), after.center());
    EXPECT_TRUE(active(kModes));
}

TEST_F(MenuWindowTest, MinimisedWindowPlaysOnAndDrawsWhenRestored) {
    double t = engine->time().time();
    SDL_MinimizeWindow(game->window().sdl_window());
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(frame());
    EXPECT_GT(engine->time().time(), t + 0.15) << "game time goes on";
    SDL_RestoreWindow(game->window().sdl_window());
    int drawn = game->stats().frames;
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(frame());
    EXPECT_GT(game->stats().frames, drawn);
    EXPECT_EQ(engine->service<UiService>()->screen_size(), glm::vec2(game->window().drawable_size()));
    UiRect play = rect_of(kPlay);
    click(play.center(), play.center());
    EXPECT_TRUE(active(kModes));
}

#if __has_include("frontend/ui/ui_renderer.h")
// End to end: the frame the window shows holds the Play label's dark letters on its light
// button, where the layout puts the label.
TEST_F(MenuWindowTest, TheDrawnFrameHoldsTextWhereTheLayoutPutsIt) {
    Text* label = engine->find_path(kPlay)->get_component_in_children<Text>();
    ASSERT_NE(label, nullptr);
    game->draw();
    frontend::Pixels px = game->capture();
    UiRect r = label->game_object().get_component<RectTransform>()->screen_rect();
    int dark = 0, light = 0;
    for (int y = int(r.min.y); y < int(r.max().y); ++y)
        for (int x = int(r.min.x); x < int(r.max().x); ++x) {
            uint32_t c = px.at(x, y);
            int lum = int((c >> 24) & 0xFF) + int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF);
            dark += lum < 3 * 110;
            light += lum > 3 * 200;
        }
    EXPECT_GT(dark, 20) << "letters";
    EXPECT_GT(light, dark) << "the button behind them";
}
#endif

TEST_F(MenuWindowTest, ClosingTheWindowEndsTheLoop) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = game->window().id();
    push(e);
    EXPECT_FALSE(frame());
}

// The program itself, as `make screenshots` runs it.
struct ScreenshotTest : ::testing::Test {
    fs::path dir = fs::path(::testing::TempDir()) /
                   ("screenshot_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    int barktown(const std::string& args) {
        std::string cmd = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" BT_BARKTOWN_EXE "' --seed 1 --data-dir '" + (dir / "data").string() +
                          "' " + args + " > '" + (dir / "log").string() + "' 2>&1";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(ScreenshotTest, TheMenuIsWrittenAsAPictureOfTheWindow) {
    fs::path png = dir / "shots" / "menu.png";
    ASSERT_EQ(barktown("--window 640x360 --frames 260 --screenshot '" + png.string() + "'"), 0);
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    std::set<uint32_t> colours;
    for (int i = 0; i < w * h; i += 7) colours.insert(reinterpret_cast<const uint32_t*>(px)[i]);
    stbi_image_free(px);
#if __has_include("frontend/ui/ui_renderer.h")
    EXPECT_GT(colours.size(), 8u) << "the menu draws more than a flat colour";
#else
    // Until the renderers are in, the frame is the plain sky colour.
    EXPECT_EQ(colours.size(), 1u);
#endif
}

TEST_F(ScreenshotTest, AScriptThatFailsLeavesNoPicture) {
    fs::path script = dir / "fails.scn";
    std::ofstream(script) << "load 0\nexpect store \"GoldCollected\" 12345\n";
    fs::path png = dir / "never.png";
    EXPECT_EQ(barktown("--script '" + script.string() + "' --screenshot '" + png.string() + "'"), 1);
    EXPECT_FALSE(fs::exists(png));
    EXPECT_EQ(barktown("--headless --screenshot '" + png.string() + "'"), 2) << "no window, no picture";
}

}  // namespace
}  // namespace bt::test
