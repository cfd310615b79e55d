// The procedural mesh makers: well-formed, closed and outward-facing geometry for sound sizes,
// and a logged, defined result for degenerate ones.
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/render/mesh.h"
#include "render_test_util.h"

using namespace bt;
using bt::test::logged;

namespace {

// No real volume can equal this, as a properly wound solid has a positive one. It is passed
// through unchanged, so comparing it with != is exact.
constexpr float kNoCheck = -1.0f;

// One row of the table that drives MeshShapes. Which fields count depends on the flags: with
// `empty` set the test stops after the log and emptiness checks and ignores the rest, `volume` is
// read only for closed shapes, and `open_edges` only for open ones.
struct ShapeCase {
    const char* label;
    std::function<MeshPtr()> make;
    bool empty;               // the maker refuses the size
    bool closed;              // a solid: every edge shared by exactly two triangles, opposite ways
    // A negative x also skips the check that the bounds are centred on the origin. Three-sided
    // shapes need that: a triangle inscribed in a circle reaches further to one side of its centre
    // than to the other.
    glm::vec3 size;           // the expected bounds size (x < 0: not checked)
    float volume;             // expected enclosed volume (kNoCheck: not checked)
    float volume_tolerance;   // relative
    int triangles;            // expected triangle count (-1: not checked)
    int open_edges;           // open shapes: edges on the border
    const char* log_part;     // expected log fragment; null: nothing logged
};

// GoogleTest finds this through the namespace of ShapeCase and prints the label in failure
// messages, in place of the raw bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.label; }

// Vertices that share a position are one point, so seams and hard edges do not count as holes.
std::vector<int> welded_ids(const Mesh& m) {
    std::map<std::tuple<long, long, long>, int> ids;
    std::vector<int> out;
    for (const glm::vec3& p : m.positions) {
        // Positions are compared in steps of 0.0001, which absorbs rounding differences between
        // vertices meant to coincide. The thin box still keeps its faces apart: its y values of
        // +-0.0005 become +5 and -5.
        auto key = std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
        // On a repeated key emplace inserts nothing and returns the entry already there, so the
        // vertex gets the id of the first one at that position. The size is read before the
        // insertion, so new ids run 0, 1, 2 without gaps.
        out.push_back(ids.emplace(key, static_cast<int>(ids.size())).first->second);
    }
    return out;
}

// Adds up the tetrahedra between the origin and each triangle; the triple product is six times the
// signed volume of one. Triangles facing away from the origin add and those facing it subtract, so
// for a closed mesh the result is the enclosed volume wherever the origin lies. For an open mesh
// the figure means nothing.
float signed_volume(const Mesh& m) {
    double v = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3 &a = m.positions[m.indices[i]], &b = m.positions[m.indices[i + 1]], &c = m.positions[m.indices[i + 2]];
        v += glm::dot(a, glm::cross(b, c));
    }
    return static_cast<float>(v / 6.0);
}

// QuietLog already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class MeshShapes : public bt::test::QuietLog, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(MeshShapes, AreWellFormed) {
    const ShapeCase& c = GetParam();
    // The maker runs here and not while the table is built, so what it logs lands in the capture
    // that the fixture has just emptied.
    MeshPtr mesh = c.make();
    ASSERT_TRUE(mesh);
    if (c.log_part) {
        EXPECT_TRUE(logged(c.log_part)) << "expected a log line with: " << c.log_part;
    } else {
        // The streamed message is evaluated only when the check fails, so front() is not reached
        // on an empty capture.
        EXPECT_TRUE(Log::captured().empty()) << Log::captured().front();
    }

    // A refused size still yields a mesh object, just one without vertices. The checks below need
    // geometry, so the case ends here.
    if (c.empty) {
        EXPECT_TRUE(mesh->empty());
        EXPECT_EQ(mesh->vertex_count(), 0u);
        EXPECT_TRUE(mesh->bounds.empty());
        return;
    }
    ASSERT_FALSE(mesh->empty());
    EXPECT_EQ(mesh->problem(), "");
    EXPECT_EQ(mesh->indices.size() % 3, 0u);
    // These are ASSERTs because the loops below index positions and normals with these values and
    // would read out of bounds if one were wrong.
    for (std::uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertex_count());
    ASSERT_EQ(mesh->normals.size(), mesh->vertex_count());
    ASSERT_EQ(mesh->uvs.size(), mesh->vertex_count());
    for (const glm::vec3& n : mesh->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-5f);
    if (c.triangles >= 0) {
        EXPECT_EQ(mesh->triangle_count(), static_cast<std::size_t>(c.triangles));
    }

    // The stored bounds are the positions' bounds, and the shape's size.
    Bounds around;
    // Minimum and maximum pick existing values without arithmetic, so the stored bounds have to
    // match exactly.
    for (const glm::vec3& p : mesh->positions) around.encapsulate(p);
    EXPECT_EQ(mesh->bounds.min, around.min);
    EXPECT_EQ(mesh->bounds.max, around.max);
    if (c.size.x >= 0) {
        EXPECT_NEAR(mesh->bounds.size().x, c.size.x, 1e-5f);
        EXPECT_NEAR(mesh->bounds.size().y, c.size.y, 1e-5f);
        EXPECT_NEAR(mesh->bounds.size().z, c.size.z, 1e-5f);
        EXPECT_NEAR(glm::length(mesh->bounds.center()), 0.0f, 1e-5f) << "makers centre shapes on the origin";
    }

    // Every triangle is wound the way its normals point, and none is a sliver.
    std::vector<int> id = welded_ids(*mesh);
    // Edges are keyed by direction, from one welded vertex to the next. In a consistently wound
    // closed surface two neighbours run along their shared edge in opposite ways, so each
    // direction occurs once. A count of 2 means a flipped or surplus triangle, and a missing
    // opposite means a border.
    std::map<std::pair<int, int>, int> edges;
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
        std::uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], cc = mesh->indices[i + 2];
        glm::vec3 face = glm::cross(mesh->positions[b] - mesh->positions[a], mesh->positions[cc] - mesh->positions[a]);
        // The length of the cross product is twice the area of the triangle, so only a triangle
        // that has collapsed completely gives 0.
        ASSERT_GT(glm::length(face), 0.0f) << "triangle " << i / 3 << " has no area";
        ASSERT_GT(glm::dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[cc]), 0.0f)
            << "triangle " << i / 3 << " is wound against its normals";
        ++edges[{id[a], id[b]}];
        ++edges[{id[b], id[cc]}];
        ++edges[{id[cc], id[a]}];
    }
    int open = 0;
    for (const auto& [e, count] : edges) {
        ASSERT_EQ(count, 1) << "edge " << e.first << "-" << e.second << " runs the same way in two triangles";
        // count() looks up the opposite edge without adding it; operator[] would insert entries
        // into the map while it is being walked.
        if (!edges.count({e.second, e.first})) ++open;
    }
    EXPECT_EQ(open, c.closed ? 0 : c.open_edges);
    if (c.closed) {
        // A mesh turned inside out together with its normals passes every check above. Only the
        // sign of the volume reveals it.
        float v = signed_volume(*mesh);
        EXPECT_GT(v, 0.0f) << "a closed shape wound inwards";
        if (c.volume != kNoCheck) {
            EXPECT_NEAR(v, c.volume, c.volume * c.volume_tolerance);
        }
    }
}

// The volume of a prism on a regular n-gon inscribed in a circle of radius r.
float polygon_prism(int n, float r, float h) {
    // The base is n triangles around the axis, each of area r * r * sin(2 pi / n) / 2. For n = 3,
    // r = 1, h = 1 that is 1.5 * 0.866 = 1.299.
    return 0.5f * static_cast<float>(n) * r * r * std::sin(glm::two_pi<float>() / static_cast<float>(n)) * h;
}

const float nan = std::nanf("");

// Counts come from the grids. A sphere has two triangles per cell less one per segment at each
// pole: 24 * 16 * 2 - 48 = 720. A cylinder has two per side and one per side in each cap, so 32 *
// 4. Segments out of range are clamped and logged: 2 and 1 become 3 and 2, and 5000 becomes 1024.
// The round shapes get a 3% tolerance because flat facets enclose less than the true curve. A
// capsule of radius 0.5 and height 2 is a cylinder of length 1 plus one whole sphere.
INSTANTIATE_TEST_SUITE_P(
    Makers, MeshShapes,
    ::testing::Values(
        ShapeCase{"unit box", [] { return Mesh::box({1, 1, 1}); }, false, true, {1, 1, 1}, 1.0f, 1e-5f, 12, 0, nullptr},
        ShapeCase{"long box", [] { return Mesh::box({2, 0.5f, 3}); }, false, true, {2, 0.5f, 3}, 3.0f, 1e-5f, 12, 0, nullptr},
        ShapeCase{"thin box", [] { return Mesh::box({4, 0.001f, 4}); }, false, true, {4, 0.001f, 4}, 0.016f, 1e-3f, 12, 0, nullptr},
        ShapeCase{"box of zero width", [] { return Mesh::box({0, 1, 1}); }, true, false, {}, 0, 0, 0, 0, "box width 0"},
        ShapeCase{"box of negative height", [] { return Mesh::box({1, -2, 1}); }, true, false, {}, 0, 0, 0, 0, "box height -2"},
        ShapeCase{"box of NaN depth", [] { return Mesh::box({1, 1, nan}); }, true, false, {}, 0, 0, 0, 0, "box depth nan"},
        ShapeCase{"sphere", [] { return Mesh::sphere(1.0f, 24, 16); }, false, true, {2, 2, 2},
                  4.0f / 3.0f * glm::pi<float>(), 0.03f, 24 * 16 * 2 - 2 * 24, 0, nullptr},
        // Three segments around and two down: a double pyramid on a triangle.
        ShapeCase{"coarsest sphere", [] { return Mesh::sphere(0.5f, 3, 2); }, false, true, {-1, 0, 0},
                  2.0f / 3.0f * polygon_prism(3, 0.5f, 0.5f), 1e-4f, 6, 0, nullptr},
        ShapeCase{"sphere below min segments", [] { return Mesh::sphere(0.5f, 2, 1); }, false, true, {-1, 0, 0},
                  2.0f / 3.0f * polygon_prism(3, 0.5f, 0.5f), 1e-4f, 6, 0, "longitude segments 2"},
        ShapeCase{"sphere above max segments", [] { return Mesh::sphere(1.0f, 5000, 4); }, false, true,
                  {2, 2, 2}, kNoCheck, 0, 1024 * 4 * 2 - 2 * 1024, 0, "longitude segments 5000"},
        ShapeCase{"sphere of zero radius", [] { return Mesh::sphere(0.0f); }, true, false, {}, 0, 0, 0, 0, "sphere radius 0"},
        ShapeCase{"sphere of infinite radius", [] { return Mesh::sphere(INFINITY); }, true, false, {}, 0, 0, 0, 0,
                  "sphere radius inf"},
        ShapeCase{"cylinder", [] { return Mesh::cylinder(0.5f, 2.0f, 32); }, false, true, {1, 2, 1},
                  polygon_prism(32, 0.5f, 2.0f), 1e-4f, 32 * 4, 0, nullptr},
        ShapeCase{"triangular cylinder", [] { return Mesh::cylinder(1.0f, 1.0f, 3); }, false, true, {-1, 0, 0},
                  polygon_prism(3, 1.0f, 1.0f), 1e-4f, 12, 0, nullptr},
        ShapeCase{"cylinder of NaN height", [] { return Mesh::cylinder(1.0f, nan); }, true, false, {}, 0, 0, 0, 0,
                  "cylinder height nan"},
        ShapeCase{"cylinder of one segment", [] { return Mesh::cylinder(1.0f, 1.0f, 1); }, false, true, {-1, 0, 0},
                  polygon_prism(3, 1.0f, 1.0f), 1e-4f, 12, 0, "cylinder segments 1"},
        ShapeCase{"capsule", [] { return Mesh::capsule(0.5f, 2.0f, 24, 8); }, false, true, {1, 2, 1},
                  glm::pi<float>() * 0.25f * 1.0f + 4.0f / 3.0f * glm::pi<float>() * 0.125f, 0.03f, -1, 0, nullptr},
        ShapeCase{"capsule shorter than caps", [] { return Mesh::capsule(0.5f, 0.5f, 24, 8); }, false, true,
                  {1, 1, 1}, 4.0f / 3.0f * glm::pi<float>() * 0.125f, 0.03f, -1, 0, "shorter than its two caps"},
        ShapeCase{"capsule with no rings", [] { return Mesh::capsule(0.5f, 3.0f, 8, 0); }, false, true, {-1, 0, 0},
                  kNoCheck, 0, -1, 0, "capsule rings 0"},
        ShapeCase{"capsule of negative radius", [] { return Mesh::capsule(-1.0f, 2.0f); }, true, false, {}, 0, 0, 0, 0,
                  "capsule radius -1"},
        ShapeCase{"plane", [] { return Mesh::plane({10, 4}, 5, 2); }, false, false, {10, 0, 4}, kNoCheck, 0, 20,
                  2 * (5 + 2), nullptr},
        ShapeCase{"plane with no subdivisions", [] { return Mesh::plane({1, 1}, 0, 3); }, false, false, {1, 0, 1},
                  kNoCheck, 0, 6, 2 * (1 + 3), "subdivisions along x 0"},
        ShapeCase{"plane of negative length", [] { return Mesh::plane({1, -1}); }, true, false, {}, 0, 0, 0, 0,
                  "plane length -1"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "long box" becomes
        // long_box. Labels must still differ after this replacement, since two tests of one suite
        // cannot share a name.
        std::string name = info.param.label;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(Mesh, SphereNormalsPointAwayFromTheCentreAndPlanesFaceUp) {
    // On a sphere around the origin the outward normal is the position scaled to length 1. The dot
    // product of two unit vectors reaches 1 only when they point the same way.
    MeshPtr sphere = Mesh::sphere(2.0f, 12, 8);
    for (std::size_t i = 0; i < sphere->vertex_count(); ++i)
        EXPECT_NEAR(glm::dot(sphere->normals[i], glm::normalize(sphere->positions[i])), 1.0f, 1e-5f);
    MeshPtr plane = Mesh::plane({2, 2}, 3, 3);
    for (const glm::vec3& n : plane->normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
}

TEST(Mesh, ProblemNamesWhatIsWrong) {
    // Starts from one sound triangle and then breaks a single thing at a time, so each message can
    // have only one cause.
    Mesh m("Broken");
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.normals.assign(3, {0, 0, 1});
    m.uvs.assign(3, {0, 0});
    m.indices = {0, 1, 2};
    EXPECT_EQ(m.problem(), "");
    // Three vertices allow indices 0 to 2. In the expected text the 2 is the place in the index
    // list and the 3 is the bad value found there.
    m.indices = {0, 1, 3};
    EXPECT_NE(m.problem().find("index 2 is 3"), std::string::npos) << m.problem();
    m.indices = {0, 1};
    EXPECT_NE(m.problem().find("not a whole number of triangles"), std::string::npos);
    // The indices are made sound again first, so that the missing uv is the only thing left to
    // report.
    m.indices = {0, 1, 2};
    m.uvs.pop_back();
    EXPECT_NE(m.problem().find("2 uvs"), std::string::npos);
}

TEST(Mesh, RecalculatedNormalsFollowTheWinding) {
    Mesh m;
    // The edges from vertex 0 are +z and +x, and z cross x is +y, so this order faces up; swapping
    // two indices would turn it down. Vertex 3 belongs to no triangle but must still get a normal,
    // so the array has to grow to all four positions.
    m.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {5, 5, 5}};
    m.indices = {0, 1, 2};
    m.recalculate_normals();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.normals[i], glm::vec3(0, 1, 0));
    EXPECT_EQ(m.normals[3], glm::vec3(0, 1, 0)) << "a vertex in no triangle gets up";
}

}  // namespace
