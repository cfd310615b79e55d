// Where the adverts sit in the window: banners by position and size, the smart banner's height
// by the screen's, and the full-screen advert's buttons inside the window.
#include "frontend/ads/ad_layout.h"

#include <gtest/gtest.h>

#include "frontend/ads/ad_creative.h"

namespace {

using bt::UiRect;
using bt::ads::AdPosition;
using bt::ads::AdSize;
using bt::frontend::AdLayout;

// Checks AdLayout by passing in a shown advert and a window size and comparing the pixel
// rectangles that come back; the tests share no state. The expected numbers follow one scale,
// window height over 480 but at least 0.5 pixels a unit, with fractions of a pixel dropped. This
// helper builds the record for the banner tests, and the last test looks at the choice of creative
// instead.
bt::ads::ShownBanner banner(AdSize size, AdPosition position) { return {1, "unit", size, position}; }

TEST(AdLayout, BannersSitWhereTheirPositionSays) {
    const glm::ivec2 screen{1280, 720};  // 1.5 pixels a unit
    const glm::vec2 rect{450, 375};      // the medium rectangle, 300x250 units
    struct Case {
        AdPosition position;
        glm::vec2 min;
    } cases[] = {
        {AdPosition::Top, {415, 0}},       {AdPosition::Bottom, {415, 345}},    {AdPosition::TopLeft, {0, 0}},
        {AdPosition::TopRight, {830, 0}},  {AdPosition::BottomLeft, {0, 345}},  {AdPosition::BottomRight, {830, 345}},
        {AdPosition::Center, {415, 172}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(bt::ads::position_name(c.position)));
        // Exact comparison works because the results are whole pixels: centred, (720 - 375) / 2 =
        // 172.5 comes out as 172.
        EXPECT_EQ(AdLayout::banner(banner(AdSize::medium_rectangle(), c.position), screen), (UiRect{c.min, rect}));
    }
}

TEST(AdLayout, TheSmartBannerSpansTheWidthAtAHeightForTheScreen) {
    struct Case {
        glm::ivec2 screen;
        float height;
    } cases[] = {{{1280, 720}, 75}, {{800, 400}, 41}, {{2560, 1600}, 166}, {{320, 180}, 16}};  // the last: 360 units tall
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.y);
        const UiRect r = AdLayout::banner(banner(AdSize::smart_banner(), AdPosition::Top), c.screen);
        EXPECT_EQ(r.min, glm::vec2(0, 0));
        EXPECT_EQ(r.size.x, static_cast<float>(c.screen.x));
        // At 800x400 the 50 units make 41.67 pixels and the height is 41, where rounding to
        // nearest would give 42. At 320x180 the scale stops at 0.5, so 32 units make 16.
        EXPECT_EQ(r.size.y, c.height);
    }
    // Asked directly because a window at least 240 pixels high measures 480 units, so the cases
    // above cannot reach 90.
    EXPECT_EQ(AdSize::smart_height(400), 32);
    EXPECT_EQ(AdSize::smart_height(480), 50);
    EXPECT_EQ(AdSize::smart_height(800), 90);
}

TEST(AdLayout, ABannerLargerThanTheScreenIsCutToIt) {
    // A tiny window still counts half a pixel a unit: 150x125 pixels, cut to its 100 rows.
    const UiRect r = AdLayout::banner(banner(AdSize::medium_rectangle(), AdPosition::BottomRight), {200, 100});
    // The height is cut before placing: 100 - 100 puts the top at 0, where the uncut 125 would put
    // it at -25.
    EXPECT_EQ(r, (UiRect{{50, 0}, {150, 100}}));
}

TEST(AdLayout, FullScreenAdvertButtonsAreInsideAndApart) {
    for (auto format : {bt::ads::AdFormat::Interstitial, bt::ads::AdFormat::Rewarded, bt::ads::AdFormat::AppOpen}) {
        for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(800, 600), glm::ivec2(2560, 1440)}) {
            SCOPED_TRACE(std::string(bt::ads::format_name(format)) + " " + std::to_string(screen.x));
            bt::ads::ShownFullScreen ad;
            ad.format = format;
            const auto l = AdLayout::full_screen(ad, screen);
            const UiRect window{{0, 0}, glm::vec2(screen)};
            auto inside = [&](const UiRect& r) {
                return r.min.x >= 0 && r.min.y >= 0 && r.max().x <= window.max().x && r.max().y <= window.max().y;
            };
            EXPECT_TRUE(inside(l.close));
            EXPECT_TRUE(inside(l.card));
            EXPECT_TRUE(inside(l.cta));
            EXPECT_FALSE(l.card.contains(l.close.center())) << "the close button is not on the advert";
            EXPECT_GE(l.close.size.x, 44.0f * screen.y / 480) << "big enough for a thumb";
            if (format == bt::ads::AdFormat::AppOpen) {
                EXPECT_TRUE(inside(l.proceed));
                EXPECT_LE(l.card.max().y, l.proceed.min.y) << "the bar back to the game is under the card";
            } else {
                // A format without the bar reports it as zero-sized.
                EXPECT_EQ(l.proceed.size, glm::vec2(0));
            }
        }
    }
}

// A phone held sideways with its notch on the left and its home indicator at the foot: the
// adverts keep out of both, and a full-screen advert's backdrop still covers the whole screen.
TEST(AdLayout, AdvertsKeepInsideThePhonesSafeArea) {
    const glm::ivec2 screen{2532, 1170};
    const UiRect safe{{141, 0}, {2532 - 141 - 141, 1170 - 63}};
    auto inside = [&](const UiRect& r) {
        return r.min.x >= safe.min.x && r.min.y >= safe.min.y && r.max().x <= safe.max().x + 0.5f &&
               r.max().y <= safe.max().y + 0.5f;
    };
    for (AdPosition position : {AdPosition::Top, AdPosition::Bottom, AdPosition::TopLeft, AdPosition::TopRight,
                                AdPosition::BottomLeft, AdPosition::BottomRight, AdPosition::Center}) {
        for (AdSize size : {AdSize::smart_banner(), AdSize::medium_rectangle()}) {
            SCOPED_TRACE(std::string(bt::ads::position_name(position)) + (size.full_width ? " smart" : " rectangle"));
            const UiRect r = AdLayout::banner(banner(size, position), screen, safe);
            EXPECT_TRUE(inside(r)) << r.min.x << "," << r.min.y << " " << r.size.x << "x" << r.size.y;
            if (size.full_width) {
                EXPECT_EQ(r.size.x, safe.size.x) << "the smart banner spans the safe width";
            }
        }
    }
    for (auto format : {bt::ads::AdFormat::Interstitial, bt::ads::AdFormat::Rewarded, bt::ads::AdFormat::AppOpen}) {
        SCOPED_TRACE(std::string(bt::ads::format_name(format)));
        bt::ads::ShownFullScreen ad;
        ad.format = format;
        const auto l = AdLayout::full_screen(ad, screen, safe);
        EXPECT_EQ(l.screen, (UiRect{{0, 0}, glm::vec2(screen)}));
        for (const UiRect& r : {l.card, l.close, l.cta, l.timer, l.footer}) EXPECT_TRUE(inside(r));
        if (format == bt::ads::AdFormat::AppOpen) {
            EXPECT_TRUE(inside(l.proceed));
        }
    }
    // No safe area, or one outside the screen: the whole screen.
    EXPECT_EQ(AdLayout::safe_area(screen, {}), (UiRect{{0, 0}, glm::vec2(screen)}));
    EXPECT_EQ(AdLayout::safe_area(screen, {{3000, 0}, {100, 100}}), (UiRect{{0, 0}, glm::vec2(screen)}));
}

TEST(AdCreative, TheSameUnitAlwaysShowsTheSameAdvert) {
    // Comparing addresses shows that both calls return the same stored creative, not two equal
    // copies.
    EXPECT_EQ(&bt::frontend::creative_for("bt-inter-1"), &bt::frontend::creative_for("bt-inter-1"));
    EXPECT_FALSE(bt::frontend::creative_for("bt-inter-1").headline.empty());
}

}  // namespace
