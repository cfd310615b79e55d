// The adverts in the window, played as a player would: a full-screen advert takes every input
// until its close button, Escape or (app-open) the bar back to the game closes it; a banner takes a click
// on it; a rewarded video pays when its countdown ends, and nothing when closed before.
#include <gtest/gtest.h>

#include <string>

#include "engine/store/settings_store.h"
#include "engine/ui/rect_transform.h"
#include "frontend/ads/ad_layout.h"
#include "frontend/window_fixture.h"
#include "game/ads/KivAdsManager.h"
#include "game/menu/Menus_Script_Handler.h"
#include "sdk/ads/ads_service.h"

namespace bt::test {
namespace {

constexpr const char* kMainMenu = "/Canvas/Main Menu";
constexpr const char* kModes = "/Canvas/Mode Selection";
constexpr const char* kPlay = "/Canvas/Main Menu/Play";

struct AdWindowTest : WindowFixture {
    ads::SimulatedAdSdk* sdk = nullptr;

    void SetUp() override {
        WindowFixture::SetUp();
        if (HasFatalFailure()) return;
        sdk = &engine->service<ads::AdsService>()->simulator();
        sdk->set_pacing(0);  // an interstitial comes whenever one is asked for
        Log::clear_capture();
        engine->load_scene_now(0);
        for (int i = 0; i < 40; ++i) frame();  // the app-open advert is up after half a second
    }
    void past_the_menus_overlay() {
        for (int i = 0; i < 210; ++i) frame();
    }
    void until_the_adverts_load() {  // the interstitial and the video, some 2 s after the start
        for (int i = 0; i < 90; ++i) frame();
    }
    bool active(const char* path) {
        GameObject* o = engine->find_path(path);
        return o && o->active_in_hierarchy();
    }
    std::optional<ads::ShownFullScreen> shown() { return sdk->screen().full_screen; }
    frontend::FullScreenLayout layout() { return frontend::AdLayout::full_screen(*shown(), game->window().drawable_size()); }
    void click(glm::vec2 p) {
        mouse_button(p, true);
        mouse_button(p, false);
        frame();
    }
    void tap(glm::vec2 p) {
        finger(SDL_FINGERDOWN, 7, p);
        finger(SDL_FINGERUP, 7, p);
        frame();
    }
    UiRect play() { return engine->find_path(kPlay)->get_component<RectTransform>()->screen_rect(); }
    static int lines(const std::string& part) {
        int n = 0;
        for (const auto& l : Log::captured()) n += l.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(AdWindowTest, TheAppOpenAdvertTakesEveryInputUntilItIsClosed) {
    past_the_menus_overlay();
    ASSERT_TRUE(shown());
    ASSERT_EQ(shown()->format, ads::AdFormat::AppOpen);
    click(play().center());
    tap(play().center());
    key(SDL_SCANCODE_RETURN, true);
    key(SDL_SCANCODE_RETURN, false);
    frame();
    EXPECT_TRUE(active(kMainMenu)) << "the menu under the advert got nothing";
    EXPECT_TRUE(shown());
    // Down on the close button but let go on the advert: still there.
    mouse_button(layout().close.center(), true);
    mouse_button(layout().card.center(), false);
    frame();
    EXPECT_TRUE(shown());
    click(layout().close.center());
    EXPECT_FALSE(shown());
    frame();
    EXPECT_EQ(lines("KivPlugin:: Closed app open ad"), 1);
    click(play().center());
    EXPECT_TRUE(active(kModes)) << "with the advert gone the menu hears the click";
}

TEST_F(AdWindowTest, EscapeClosesTheAdvertNotTheGamesBackKey) {
    past_the_menus_overlay();
    ASSERT_TRUE(shown());
    key(SDL_SCANCODE_ESCAPE, true);
    key(SDL_SCANCODE_ESCAPE, false);
    frame();
    EXPECT_FALSE(shown());
    frame();
    EXPECT_FALSE(engine->find_object_of_type<Menus_Script_Handler>()->Exit_screen->active_self())
        << "the key closed the advert; the game's back key stayed unpressed";
    // An interstitial on the way to the modes has no bar back to the game; a tap on its cross closes it.
    click(play().center());
    ASSERT_TRUE(shown());
    ASSERT_EQ(shown()->format, ads::AdFormat::Interstitial);
    EXPECT_EQ(layout().proceed.size, glm::vec2(0));
    tap(layout().close.center());
    EXPECT_FALSE(shown());
}

TEST_F(AdWindowTest, TheBarBackToTheGameClosesTheAppOpenAdvert) {
    ASSERT_TRUE(shown());
    tap(layout().proceed.center());
    EXPECT_FALSE(shown());
    frame();
    EXPECT_EQ(lines("KivPlugin:: Closed app open ad"), 1);
}

TEST_F(AdWindowTest, ABannerTakesAClickOnItAndReportsItOpened) {
    key(SDL_SCANCODE_ESCAPE, true);
    key(SDL_SCANCODE_ESCAPE, false);
    past_the_menus_overlay();
    for (int i = 0; i < 60; ++i) frame();  // the banner fills after the menu's overlay
    ASSERT_EQ(sdk->screen().banners.size(), 1u);
    const UiRect r = frontend::AdLayout::banner(sdk->screen().banners[0], game->window().drawable_size());
    EXPECT_EQ(r.min, glm::vec2(0, 0));
    click(r.center());
    frame();
    EXPECT_EQ(lines("HandleBannerAdOpened event received"), 1);
    EXPECT_EQ(lines("HandleBannerAdClosed event received"), 1);
    click(play().center());
    EXPECT_TRUE(active(kModes)) << "clicks off the banner still reach the game";
}

TEST_F(AdWindowTest, AHeldKeyIsLetGoWhenAFullScreenAdvertComesUp) {
    key(SDL_SCANCODE_ESCAPE, true);
    key(SDL_SCANCODE_ESCAPE, false);
    frame();
    until_the_adverts_load();
    key(SDL_SCANCODE_W, true);
    frame();
    EXPECT_GT(game->input().held().move.y, 0.0f);
    KivAdsManager::ShowInterstitialAd();
    frame();
    frame();
    ASSERT_TRUE(shown());
    EXPECT_EQ(game->input().held().move.y, 0.0f) << "the dog does not walk on under the advert";
    key(SDL_SCANCODE_W, false);
    frame();
}

struct VideoCase {
    const char* name;
    double close_after;  // seconds of play before the close button is clicked
    bool paid;
};

class AdWindowVideoTest : public AdWindowTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(AdWindowVideoTest, PaysWhenItsCountdownEnds) {
    const VideoCase& c = GetParam();
    key(SDL_SCANCODE_ESCAPE, true);
    key(SDL_SCANCODE_ESCAPE, false);
    until_the_adverts_load();
    auto* menu = engine->find_object_of_type<Menus_Script_Handler>();
    menu->Select_Mode2();
    menu->PlayLevel(1);
    engine->find_path("/Canvas/Dog Selection/Next")->get_component<Button>()->click();
    engine->find_path("/Canvas/Dog Selection/Video")->get_component<Button>()->click();
    frame();
    ASSERT_TRUE(shown());
    ASSERT_EQ(shown()->format, ads::AdFormat::Rewarded);
    for (int i = 0; i < static_cast<int>(c.close_after * 60); ++i) frame();
    EXPECT_EQ(engine->store().get_int("char_unlock1", 0), c.paid ? 1 : 0) << "paid, if at all, while it is still up";
    click(layout().close.center());
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FALSE(shown());
    EXPECT_EQ(engine->store().get_int("char_unlock1", 0), c.paid ? 1 : 0);
    EXPECT_EQ(lines("Kiv Plugin:: VelmoManager:: Giving Reward"), c.paid ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Closed, AdWindowVideoTest,
                         ::testing::Values(VideoCase{"early", 2.5, false}, VideoCase{"after the countdown", 5.2, true}),
                         [](const auto& info) { return std::string(info.param.paid ? "Late" : "Early"); });

}  // namespace
}  // namespace bt::test
