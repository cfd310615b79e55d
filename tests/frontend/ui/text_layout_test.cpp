// Text layout with the game's font: alignment in a rect, wrapping, line breaks, what is
// skipped, and UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "frontend/ui/font_face.h"
#include "frontend/ui/text_layout.h"
#include "frontend/ui/ui_batcher.h"

using namespace bt;
using namespace bt::frontend;

namespace {

// Lays out short strings with a real font and checks the lines and glyphs that come back: where
// the block sits in its rect, where lines break, which input yields no glyph and how sizes scale.
// The fixture loads the face afresh for each test; the test passes it to layout_text and reads the
// result, in which a glyph's line index ties it to its line. Y grows downwards, so a line's top is
// its baseline minus the ascent. Most positions are compared with a tolerance of up to a pixel.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A skip in SetUp also keeps the test body from running, so a machine without the font
        // reports skipped tests instead of failures.
        if (!face.load(std::string(UiBatcher::kFontDir) + "/DejaVuSans.ttf", error)) GTEST_SKIP() << error;
    }

    // The text of each line, spaces included.
    std::vector<std::u32string> line_texts(const TextLayout& l) {
        // One string per line, even for a line without glyphs, so that indices match l.lines. A
        // glyph's line index must be below that count, as operator[] does not check it.
        std::vector<std::u32string> out(l.lines.size());
        for (const PlacedGlyph& g : l.glyphs) out[static_cast<std::size_t>(g.line)] += g.codepoint;
        return out;
    }

    FontFace face;
    const UiRect rect{{100, 50}, {400, 200}};
};

TEST_F(TextLayoutTest, AlignmentsPlaceTheLineInCornerEdgeOrCentre) {
    // The nine values form a 3 by 3 grid: a % 3 is the column and a / 3 the row. For example 5
    // gives column 2 and row 1, the right edge at middle height.
    for (int a = 0; a < 9; ++a) {
        const auto alignment = static_cast<TextAlignment>(a);
        const TextLayout l = layout_text(face, 32, "Woof", rect, alignment);
        ASSERT_EQ(l.lines.size(), 1u);
        ASSERT_EQ(l.glyphs.size(), 4u);
        const TextLine& line = l.lines[0];
        const float top = line.baseline - l.ascent, bottom = top + l.line_height;
        SCOPED_TRACE("alignment " + std::to_string(a));
        switch (a % 3) {
        case 0: EXPECT_NEAR(line.left, rect.min.x, 0.5f); break;
        case 1: EXPECT_NEAR(line.left + line.width * 0.5f, rect.center().x, 1.0f); break;
        case 2: EXPECT_NEAR(line.left + line.width, rect.max().x, 1.0f); break;
        }
        switch (a / 3) {
        case 0: EXPECT_NEAR(top, rect.min.y, 1.0f); break;
        case 1: EXPECT_NEAR((top + bottom) * 0.5f, rect.center().y, 1.0f); break;
        case 2: EXPECT_NEAR(bottom, rect.max().y, 1.0f); break;
        }
        // Pens run left to right on the line's baseline, inside the rect.
        for (std::size_t i = 0; i < l.glyphs.size(); ++i) {
            EXPECT_EQ(l.glyphs[i].pen.y, line.baseline);
            EXPECT_GE(l.glyphs[i].pen.x, rect.min.x - 0.5f);
            // Only the pen is held to the right edge here; the line's full width is covered by the
            // column checks above.
            EXPECT_LE(l.glyphs[i].pen.x, rect.max().x);
            if (i > 0) {
                EXPECT_GT(l.glyphs[i].pen.x, l.glyphs[i - 1].pen.x);
            }
        }
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesToTheRectWidth) {
    const UiRect narrow{{0, 0}, {160, 400}};
    const TextLayout l = layout_text(face, 24, "Smash the fence and dig up the garden", narrow, TextAlignment::UpperLeft);
    // With one line the spacing check below would never run, so the text has to wrap first.
    ASSERT_GT(l.lines.size(), 2u);
    const auto texts = line_texts(l);
    std::u32string joined;
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        EXPECT_LE(l.lines[i].width, narrow.size.x + 0.5f) << "line " << i;
        if (i > 0) {
            EXPECT_NEAR(l.lines[i].baseline - l.lines[i - 1].baseline, l.line_height, 1.0f);
        }
        // No line starts with a space and words are never cut.
        ASSERT_FALSE(texts[i].empty());
        EXPECT_NE(texts[i].front(), U' ');
        joined += texts[i];
        // A line may or may not keep the space it broke at. Adding one only where it is missing
        // makes both forms join to the same sentence; the last line gets none.
        if (i + 1 < l.lines.size() && joined.back() != U' ') joined += U' ';
    }
    EXPECT_EQ(joined, U"Smash the fence and dig up the garden");
    // A wider rect takes the same words in fewer lines.
    const TextLayout wide = layout_text(face, 24, "Smash the fence and dig up the garden", {{0, 0}, {600, 400}},
                                        TextAlignment::UpperLeft);
    EXPECT_LT(wide.lines.size(), l.lines.size());
}

TEST_F(TextLayoutTest, AWordWiderThanTheRectBreaksBetweenLetters) {
    const UiRect narrow{{0, 0}, {60, 400}};
    const TextLayout l = layout_text(face, 24, "Woofwoofwoof", narrow, TextAlignment::UpperLeft);
    ASSERT_GT(l.lines.size(), 1u);
    std::size_t glyphs = 0;
    for (const TextLine& line : l.lines) EXPECT_LE(line.width, narrow.size.x + 0.5f);
    // Spaces are left out, so the sum is the 3 * 4 letters of the word: none is lost or doubled at
    // a break.
    for (const PlacedGlyph& g : l.glyphs) glyphs += g.codepoint != U' ';
    EXPECT_EQ(glyphs, 12u);
}

TEST_F(TextLayoutTest, LineBreaksAndBlocksTallerThanTheRect) {
    const TextLayout two = layout_text(face, 24, "Level\nComplete", rect, TextAlignment::UpperLeft);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_EQ(line_texts(two)[1], U"Complete");
    // The blank line between two breaks counts as a line of its own: "a", "" and "b".
    EXPECT_EQ(layout_text(face, 24, "a\n\nb", rect, TextAlignment::UpperLeft).lines.size(), 3u);
    // A block taller than its rect keeps every line and overflows as aligned.
    const UiRect low{{0, 100}, {400, 30}};
    const TextLayout middle = layout_text(face, 24, "Level\nComplete\nAgain", low, TextAlignment::MiddleCenter);
    ASSERT_EQ(middle.lines.size(), 3u);
    // The block runs from the top of the first line to the bottom of the third. Centred on y =
    // 115, it sticks out equally above and below the 30 pixel rect.
    const float top = middle.lines[0].baseline - middle.ascent;
    const float bottom = middle.lines[2].baseline - middle.ascent + middle.line_height;
    EXPECT_NEAR((top + bottom) * 0.5f, low.center().y, 1.0f);
    // Upper alignment keeps the block's top at y = 100, so all of the overflow goes below the
    // rect.
    const TextLayout upper = layout_text(face, 24, "Level\nComplete\nAgain", low, TextAlignment::UpperLeft);
    EXPECT_NEAR(upper.lines[0].baseline - upper.ascent, low.min.y, 1.0f);
}

TEST_F(TextLayoutTest, AnEmptyStringLaysOutNothing) {
    const TextLayout l = layout_text(face, 24, "", rect, TextAlignment::MiddleCenter);
    EXPECT_TRUE(l.glyphs.empty());
    // No text means no line either, unlike a blank line between two breaks.
    EXPECT_TRUE(l.lines.empty());
}

TEST_F(TextLayoutTest, UnknownGlyphsAndBrokenBytesAreSkipped) {
    const TextLayout plain = layout_text(face, 24, "AB", rect, TextAlignment::UpperLeft);
    // U+E000 (private use) is not in the font; \xFF and a lead byte before 'B' are not UTF-8.
    for (const char* text : {"A\xEE\x80\x80" "B", "A\xFF" "B", "A\xC3" "B", "A\x01" "B"}) {
        const TextLayout l = layout_text(face, 24, text, rect, TextAlignment::UpperLeft);
        ASSERT_EQ(l.glyphs.size(), 2u) << text;
        EXPECT_EQ(l.glyphs[0].codepoint, U'A');
        EXPECT_EQ(l.glyphs[1].codepoint, U'B');
        // The pen matches that of the plain "AB", so a skipped character leaves no gap behind.
        EXPECT_EQ(l.glyphs[1].pen, plain.glyphs[1].pen);
    }
}

TEST_F(TextLayoutTest, Utf8LatinTextDecodesAndHasGlyphs) {
    // The literal is split before the 'e' because a hex escape swallows every hex digit that
    // follows it. The text mixes sequences of one, two and three bytes.
    EXPECT_EQ(decode_utf8("Gr\xC3\xB6\xC3\x9F" "e \xC2\xBD \xE2\x82\xAC"), U"Größe ½ €");
    const TextLayout l = layout_text(face, 24, "Caf\xC3\xA9 \xC3\x85ngstr\xC3\xB6m \xC3\xBF", rect, TextAlignment::UpperLeft);
    EXPECT_EQ(l.glyphs.size(), 15u);  // every letter and both spaces
    for (const PlacedGlyph& g : l.glyphs) EXPECT_NE(g.glyph, 0);
}

TEST_F(TextLayoutTest, LargerSizesSpreadFurther) {
    const TextLayout small = layout_text(face, 20, "Barktown", rect, TextAlignment::UpperLeft);
    const TextLayout big = layout_text(face, 40, "Barktown", rect, TextAlignment::UpperLeft);
    // Ratios are compared instead of widths, so the test does not depend on the font's own
    // measurements.
    EXPECT_NEAR(big.lines[0].width / small.lines[0].width, 2.0f, 0.1f);
    EXPECT_NEAR(big.line_height / small.line_height, 2.0f, 0.05f);
}

}  // namespace
