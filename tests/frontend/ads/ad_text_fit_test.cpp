// Advert texts in their boxes: set whole words only, inside the box, shrunk no more than
// needed; and a painted banner keeps its title above its line at any screen shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/ads/ad_canvas.h"
#include "frontend/ads/ad_layout.h"
#include "frontend/ads/ad_painter.h"
#include "frontend/ads/ad_text_fit.h"
#include "frontend/ui/font_face.h"
#include "frontend/ui/ui_batcher.h"

namespace bt::test {
namespace {
using frontend::AdTextFit;
using frontend::FittedText;

struct AdTextFitTest : ::testing::Test {
    frontend::FontFace face;
    void SetUp() override {
        std::string error;
        if (!face.load(std::string(frontend::UiBatcher::kFontDir) + "/DejaVuSans-Bold.ttf", error)) GTEST_SKIP() << error;
    }
};

// The words of `text` in order, and the words as the layout set them, line by line.
std::vector<std::string> words_of(const std::u32string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char32_t c : text) {
        if (c == U' ') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += static_cast<char>(c < 0x80 ? c : '?');
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}
std::vector<std::string> set_words(const frontend::TextLayout& l) {
    std::vector<std::string> out;
    std::string cur;
    int line = -1;
    for (const frontend::PlacedGlyph& g : l.glyphs) {
        if (g.line != line || g.codepoint == U' ') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
            line = g.line;
        }
        if (g.codepoint != U' ') cur += static_cast<char>(g.codepoint < 0x80 ? g.codepoint : '?');
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

TEST_F(AdTextFitTest, TextsSetWholeWordsInsideTheirBoxesAtTheLargestSizeThatFits) {
    struct Case {
        const char* text;
        UiRect box;
        float px;
    } cases[] = {
        {"Oven-baked biscuits \xC2\xB7 Crumbly Bones Bakery", {{10, 20}, {600, 40}}, 30},  // a wide strip
        {"Oven-baked biscuits \xC2\xB7 Crumbly Bones Bakery", {{0, 0}, {150, 40}}, 30},    // a portrait strip
        {"Four boots a pack, in every size from pug to hound.", {{5, 5}, {120, 60}}, 20},
        {"Toys tested by terriers", {{0, 0}, {90, 200}}, 48},       // tall and narrow: one word a line
        {"Unbreakablechewtoy", {{0, 0}, {80, 30}}, 40},            // one long word in a small box
        {"Walks while you work", {{0, 0}, {800, 120}}, 24},        // room to spare: kept as asked
        {"Reward in 5 s", {{100, 300}, {160, 30}}, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(int(c.box.size.x)) + "x" +
                     std::to_string(int(c.box.size.y)));
        const FittedText f = AdTextFit::fit(face, c.px, c.text, c.box, TextAlignment::MiddleLeft);
        ASSERT_TRUE(f.fits);
        ASSERT_GE(f.px, AdTextFit::kMinPx);
        EXPECT_LE(f.px, static_cast<int>(c.px));
        if (f.px < static_cast<int>(c.px)) {
            EXPECT_FALSE(AdTextFit::fits(face, f.px + 1, c.text, c.box, TextAlignment::MiddleLeft)) << "shrunk too far";
        }
        // Every word whole and in order: lines break only between words.
        EXPECT_EQ(set_words(f.layout), words_of(frontend::decode_utf8(c.text)));
        for (const frontend::TextLine& line : f.layout.lines) {
            EXPECT_GE(line.left, c.box.min.x - 1);
            EXPECT_LE(line.left + line.width, c.box.max().x + 1);
            EXPECT_GE(line.baseline - f.layout.ascent, c.box.min.y - 1);
            EXPECT_LE(line.baseline + f.layout.descent, c.box.max().y + 1);
        }
    }
    // Room to spare: the size asked for.
    EXPECT_EQ(AdTextFit::fit(face, 24, "Walks while you work", {{0, 0}, {800, 120}}, TextAlignment::MiddleLeft).px, 24);
}

TEST_F(AdTextFitTest, ATextThatCannotFitIsSetAtTheSmallestSizeAndSaysSo) {
    const FittedText f = AdTextFit::fit(face, 30, "Crunchy, small, and made for sitting nicely.", {{0, 0}, {20, 6}},
                                        TextAlignment::MiddleLeft);
    EXPECT_FALSE(f.fits);
    EXPECT_EQ(f.px, AdTextFit::kMinPx);
    EXPECT_FALSE(f.layout.glyphs.empty());
}

// A banner painted at a phone's shapes: its title (ink) stays above its line (grey), both
// inside the banner. The brand's square at the left and the button at the right have their
// own colours.
TEST(AdPainterTest, ABannersTitleNeverRunsOverItsLine) {
    frontend::AdCanvas canvas;
    if (!canvas.load_fonts(frontend::UiBatcher::kFontDir)) GTEST_SKIP() << "no fonts";
    const glm::vec4 ink{0.12f, 0.13f, 0.15f, 1.0f}, grey{0.42f, 0.44f, 0.47f, 1.0f};
    const glm::ivec2 viewports[] = {{1170, 2532}, {390, 844}, {844, 390}, {2532, 1170}, {1280, 720}};
    const char* units[] = {"banner-a", "banner-b", "banner-c", "banner-d", "banner-e", "banner-f"};
    const ads::AdSize sizes[] = {ads::AdSize::smart_banner(), ads::AdSize::banner()};
    for (glm::ivec2 v : viewports)
        for (const ads::AdSize& size : sizes)
            for (const char* unit : units) {
                SCOPED_TRACE(std::string(unit) + " " + ads::to_string(size) + " at " + std::to_string(v.x) + "x" +
                             std::to_string(v.y));
                ads::AdScreen screen;
                screen.banners.push_back({1, unit, size, ads::AdPosition::Top});
                const UiRect r = frontend::AdLayout::banner(screen.banners[0], v);
                canvas.clear();
                frontend::AdPainter::paint(screen, 0, v, canvas);
                float title_bottom = -1, line_top = 1e9f;
                int title_glyphs = 0, line_glyphs = 0;
                const auto& vs = canvas.vertices();
                for (size_t i = 0; i + 2 < vs.size(); i += 3) {
                    if (vs[i].textured == 0) continue;
                    const float x0 = std::min({vs[i].pos.x, vs[i + 1].pos.x, vs[i + 2].pos.x});
                    const float y0 = std::min({vs[i].pos.y, vs[i + 1].pos.y, vs[i + 2].pos.y});
                    const float y1 = std::max({vs[i].pos.y, vs[i + 1].pos.y, vs[i + 2].pos.y});
                    EXPECT_GE(y0, r.min.y - 1);
                    EXPECT_LE(y1, r.max().y + 1);
                    if (x0 < r.min.x + r.size.y) continue;  // the badge and the brand's letter
                    if (vs[i].color == ink) {
                        title_bottom = std::max(title_bottom, y1);
                        ++title_glyphs;
                    } else if (vs[i].color == grey) {
                        line_top = std::min(line_top, y0);
                        ++line_glyphs;
                    }
                }
                EXPECT_GT(title_glyphs, 0);
                EXPECT_GT(line_glyphs, 0);
                EXPECT_LE(title_bottom, line_top + 0.5f) << "the title runs over the line under it";
            }
}

// A full-screen advert at a phone's shapes, held either way: its headline and its line are
// both drawn, each in its own box, the headline above the line.
TEST(AdPainterTest, AFullScreenAdvertSetsItsHeadlineAndLineInTheirBoxes) {
    frontend::AdCanvas canvas;
    if (!canvas.load_fonts(frontend::UiBatcher::kFontDir)) GTEST_SKIP() << "no fonts";
    const glm::vec4 ink{0.12f, 0.13f, 0.15f, 1.0f}, grey{0.42f, 0.44f, 0.47f, 1.0f};
    constexpr float kBleed = 2;  // a glyph's bitmap may reach past its pen by its bearing and edge
    const glm::ivec2 viewports[] = {{390, 844}, {1170, 2532}, {844, 390}, {1280, 720}, {2532, 1080}};
    const char* units[] = {"inter-a", "inter-b", "inter-c", "inter-d", "inter-e", "inter-f"};
    for (glm::ivec2 v : viewports)
        for (const char* unit : units) {
            SCOPED_TRACE(std::string(unit) + " at " + std::to_string(v.x) + "x" + std::to_string(v.y));
            ads::AdScreen screen;
            screen.full_screen = ads::ShownFullScreen{1, ads::AdFormat::Interstitial, unit};
            const frontend::FullScreenLayout l = frontend::AdLayout::full_screen(*screen.full_screen, v);
            canvas.clear();
            frontend::AdPainter::paint(screen, 0, v, canvas);
            float headline_bottom = -1, line_top = 1e9f;
            int headline_glyphs = 0, line_glyphs = 0;
            const auto& vs = canvas.vertices();
            for (size_t i = 0; i + 2 < vs.size(); i += 3) {
                if (vs[i].textured == 0) continue;
                const float x0 = std::min({vs[i].pos.x, vs[i + 1].pos.x, vs[i + 2].pos.x});
                const float x1 = std::max({vs[i].pos.x, vs[i + 1].pos.x, vs[i + 2].pos.x});
                const float y0 = std::min({vs[i].pos.y, vs[i + 1].pos.y, vs[i + 2].pos.y});
                const float y1 = std::max({vs[i].pos.y, vs[i + 1].pos.y, vs[i + 2].pos.y});
                if (vs[i].color == ink && y0 >= l.media.max().y) {  // the badge's "Ad" sits on the picture
                    headline_bottom = std::max(headline_bottom, y1);
                    ++headline_glyphs;
                    EXPECT_GE(x0, l.headline.min.x - kBleed);
                    EXPECT_LE(x1, l.headline.max().x + kBleed);
                } else if (vs[i].color == grey) {
                    line_top = std::min(line_top, y0);
                    ++line_glyphs;
                    EXPECT_GE(x0, l.body.min.x - kBleed);
                    EXPECT_LE(x1, l.body.max().x + kBleed);
                    EXPECT_LE(y1, l.body.max().y + kBleed);
                }
            }
            EXPECT_GT(headline_glyphs, 0);
            EXPECT_GT(line_glyphs, 8) << "the advert's line is drawn";
            EXPECT_LE(headline_bottom, line_top + 0.5f) << "the headline runs over the line under it";
        }
}

}  // namespace
}  // namespace bt::test
