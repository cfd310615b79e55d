// Fill geometry: which part of the unit square each fill method, origin and direction shows.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "frontend/ui/fill_geometry.h"

using namespace bt;
using namespace bt::frontend;

namespace {

// The three cross products say on which side of each edge p lies. Mixed signs mean outside, so
// either winding of the triangle works, and a point exactly on an edge (a zero) counts as inside.
bool in_triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // Twice the signed area of the triangle o, u, v: positive when v lies to the left of the line
    // from o to u with y up, zero when the three are in line.
    auto side = [](glm::vec2 o, glm::vec2 u, glm::vec2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Takes the list as three vertices per triangle. Writing the bound as i + 2 < size() keeps an
// empty list from wrapping around, as size() - 2 would, and ignores an incomplete last triangle.
bool covered(const std::vector<glm::vec2>& t, glm::vec2 p) {
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        if (in_triangle(p, t[i], t[i + 1], t[i + 2])) return true;
    return false;
}

struct FillCase {
    const char* name;
    FillMethod method;
    // What the number means depends on the method: in the cases below 0 is the left edge for
    // Horizontal, the bottom for Vertical, Radial360 and Radial180, and the bottom-left corner for
    // Radial90.
    int origin;
    bool clockwise;
    float amount;
    float area;
    // The radial boundaries are not all true angles. A Radial180 quarter from the bottom ends on
    // the line from (0.5, 0) to the corner (1, 1), hence y < 2(x - 0.5) and an area of 0.5 * 0.5 *
    // 1 = 0.25. A real 45 degree ray would show only 0.125.
    std::function<bool(glm::vec2)> shown;  // in the unit square, y up
};

// Clockwise is as seen with y up: three quarters from the right pass through bottom-right,
// bottom-left and top-left, which leaves the top-right quarter hidden.
const FillCase kCases[] = {
    {"horizontal half from left", FillMethod::Horizontal, 0, true, 0.5f, 0.5f, [](glm::vec2 p) { return p.x < 0.5f; }},
    {"horizontal quarter from right", FillMethod::Horizontal, 1, true, 0.25f, 0.25f, [](glm::vec2 p) { return p.x > 0.75f; }},
    {"vertical from bottom", FillMethod::Vertical, 0, true, 0.3f, 0.3f, [](glm::vec2 p) { return p.y < 0.3f; }},
    {"vertical from top", FillMethod::Vertical, 1, true, 0.5f, 0.5f, [](glm::vec2 p) { return p.y > 0.5f; }},
    {"r360 quarter top cw", FillMethod::Radial360, 2, true, 0.25f, 0.25f,
     [](glm::vec2 p) { return p.x > 0.5f && p.y > 0.5f; }},
    {"r360 quarter top acw", FillMethod::Radial360, 2, false, 0.25f, 0.25f,
     [](glm::vec2 p) { return p.x < 0.5f && p.y > 0.5f; }},
    {"r360 eighth top cw", FillMethod::Radial360, 2, true, 0.125f, 0.125f,
     [](glm::vec2 p) { return p.x > 0.5f && p.y > 0.5f && p.x - 0.5f < p.y - 0.5f; }},
    {"r360 half bottom cw", FillMethod::Radial360, 0, true, 0.5f, 0.5f,
     [](glm::vec2 p) { return p.x < 0.5f; }},
    {"r360 three quarters right cw", FillMethod::Radial360, 1, true, 0.75f, 0.75f,
     [](glm::vec2 p) { return !(p.x > 0.5f && p.y > 0.5f); }},
    {"r180 half bottom cw", FillMethod::Radial180, 0, true, 0.5f, 0.5f,
     [](glm::vec2 p) { return p.x < 0.5f; }},
    {"r180 half left cw", FillMethod::Radial180, 3, true, 0.5f, 0.5f,
     [](glm::vec2 p) { return p.y > 0.5f; }},
    {"r180 quarter bottom acw", FillMethod::Radial180, 0, false, 0.25f, 0.25f,
     [](glm::vec2 p) { return p.x > 0.5f && p.y < 2.0f * (p.x - 0.5f); }},
    {"r90 half bottom-left cw", FillMethod::Radial90, 0, true, 0.5f, 0.5f,
     [](glm::vec2 p) { return p.y > p.x; }},
    {"r90 half top-right acw", FillMethod::Radial90, 2, false, 0.5f, 0.5f,
     [](glm::vec2 p) { return p.y > p.x; }},
    {"r90 half top-left cw", FillMethod::Radial90, 1, true, 0.5f, 0.5f,
     [](glm::vec2 p) { return p.y > 1.0f - p.x; }},
    {"origin out of range is 0", FillMethod::Horizontal, 7, true, 0.5f, 0.5f, [](glm::vec2 p) { return p.x < 0.5f; }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in FillCase's namespace.
// Without it a failing case is printed as raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillCases : public ::testing::TestWithParam<FillCase> {};

// Area and samples complete each other: a part of the right size in the wrong place passes the
// area check but not the samples, while covered() stops at the first hit and so cannot notice
// triangles that overlap.
TEST_P(FillCases, ShowsItsPart) {
    const FillCase& c = GetParam();
    const std::vector<glm::vec2> t = fill_triangles(c.method, c.origin, c.clockwise, c.amount);
    EXPECT_NEAR(triangles_area(t), c.area, 1e-4f);
    int wrong = 0;
    // Sample points kept off the boundaries the cases draw.
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x) {
            // With offsets of 0.5, column 20 would land exactly on x = 0.5, where triangle and
            // predicate may disagree. With 0.37 the neighbours are 20.37 / 41 = 0.497 and 21.37 /
            // 41 = 0.521. The different offset in y keeps samples off the diagonal too.
            const glm::vec2 p((static_cast<float>(x) + 0.37f) / 41.0f, (static_cast<float>(y) + 0.61f) / 41.0f);
            if (covered(t, p) != c.shown(p)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    // Area and samples say nothing of vertices outside the square, so each one is checked, with a
    // little slack for float rounding.
    for (glm::vec2 v : t) {
        EXPECT_GE(v.x, -1e-5f);
        EXPECT_LE(v.x, 1 + 1e-5f);
        EXPECT_GE(v.y, -1e-5f);
        EXPECT_LE(v.y, 1 + 1e-5f);
    }
}

// Test names may hold only letters, digits and underscores, so "r90 half bottom-left cw" becomes
// r90_half_bottom_left_cw. Case names must still differ after that, since GoogleTest refuses
// duplicates.
INSTANTIATE_TEST_SUITE_P(Fill, FillCases, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(FillGeometry, NothingAtZeroWholeSquareAtOneForEachMethod) {
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90, FillMethod::Radial180,
                         FillMethod::Radial360})
        for (int origin = 0; origin < fill_origin_count(m); ++origin)
            for (bool cw : {true, false}) {
                // Zero must give no triangles at all, which is stricter than triangles without
                // area.
                EXPECT_TRUE(fill_triangles(m, origin, cw, 0.0f).empty());
                EXPECT_NEAR(triangles_area(fill_triangles(m, origin, cw, 1.0f)), 1.0f, 1e-5f);
                // Growing the amount only ever grows the area.
                float last = 0.0f;
                // The amount stays below 1, as the full square is checked above. Since last starts
                // at 0, even the first step of 0.05 has to show something.
                for (float a = 0.05f; a < 1.0f; a += 0.05f) {
                    const float area = triangles_area(fill_triangles(m, origin, cw, a));
                    EXPECT_GT(area, last) << static_cast<int>(m) << " origin " << origin << " amount " << a;
                    last = area;
                }
            }
}

TEST(FillGeometry, ClippingKeepsOnlyWhatLiesInTheBox) {
    const std::vector<glm::vec2> whole = fill_triangles(FillMethod::Radial360, 0, true, 1.0f);
    // The box is 0.5 by 0.5, so a quarter of the full square is left.
    EXPECT_NEAR(triangles_area(clip_triangles(whole, {0.25f, 0.25f}, {0.75f, 0.75f})), 0.25f, 1e-5f);
    const std::vector<glm::vec2> quarter = fill_triangles(FillMethod::Radial360, 2, true, 0.25f);  // top-right
    // The quarter spans 0.5 to 1 on both axes and the box ends at 0.75, which leaves 0.25 * 0.25 =
    // 0.0625.
    EXPECT_NEAR(triangles_area(clip_triangles(quarter, {0.25f, 0.25f}, {0.75f, 0.75f})), 0.0625f, 1e-5f);
    // This box meets the quarter only at the point (0.5, 0.5), so whatever clipping returns may
    // have no area.
    EXPECT_NEAR(triangles_area(clip_triangles(quarter, {0.0f, 0.0f}, {0.5f, 0.5f})), 0.0f, 1e-5f);
}

TEST(FillGeometry, TheUnitSquareMapsOntoTheScreenWithYDown) {
    // Position, then size: the bottom edge lies at y = 50 + 80 = 130 and the right edge at x = 100
    // + 200 = 300.
    const UiRect r{{100, 50}, {200, 80}};
    EXPECT_EQ(unit_to_screen(r, {0, 0}), glm::vec2(100, 130));  // bottom-left
    EXPECT_EQ(unit_to_screen(r, {1, 1}), glm::vec2(300, 50));   // top-right
}

}  // namespace
