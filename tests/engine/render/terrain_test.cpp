// Terrain: heights read back from the heightmap, refused maps, and coarser cached grids for
// larger pixel errors.
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/terrain.h"
#include "render_test_util.h"

using namespace bt;
using bt::test::logged;

namespace {

// Every test starts from one object carrying a 4 x 3 terrain. World positions differ from local
// ones on all three axes, so a lookup that forgets the object's position gives a wrong height.
class TerrainTest : public bt::test::QuietLog {
protected:
    TerrainTest() {
        GameObject& o = engine.create_object("Ground");
        o.transform().set_position({10, 2, -5});
        terrain = &o.add_component<Terrain>();
        terrain->size_x = 30;  // 4 samples along x: 10 m apart
        terrain->size_z = 20;  // 3 samples along z: 10 m apart
        // Samples are multiplied by this, so 0.1 stands 1 m above the object and 3 m above the
        // world's zero, as the object itself is at y = 2.
        terrain->height_scale = 10;
        // Rows run along +z.
        EXPECT_TRUE(terrain->set_heights(4, 3, {0.0f, 0.1f, 0.2f, 0.3f,  //
                                                1.0f, 0.5f, 0.0f, 0.5f,  //
                                                0.4f, 0.4f, 0.8f, 0.0f}));
    }

    // A bigger map of a smooth hill, `n` samples a side.
    void hill(int n) {
        // Replaces the fixture's map but leaves the sizes as they are, so the spacing changes with
        // n unless the test sets new sizes.
        std::vector<float> h;
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) h.push_back(std::sin(0.2f * static_cast<float>(x)) * std::cos(0.15f * static_cast<float>(z)));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(terrain->set_heights(n, n, std::move(h)));
    }

    // Declared as a member so that it exists before the constructor body creates the object in it,
    // and lives as long as `terrain` is used.
    Engine engine;
    Terrain* terrain = nullptr;
};

TEST_F(TerrainTest, HeightAtIsSampleTimesScaleAboveTheObject) {
    // The fixture's samples times 10, indexed by z first because the rows run along z. The
    // object's 2 m are added in the comparison.
    const float expected[3][4] = {{0, 1, 2, 3}, {10, 5, 0, 5}, {4, 4, 8, 0}};
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 4; ++x)
            EXPECT_NEAR(terrain->height_at(10.0f + 10.0f * x, -5.0f + 10.0f * z), 2.0f + expected[z][x], 1e-4f)
                << "sample x " << x << " z " << z;
}

TEST_F(TerrainTest, HeightAtBetweenSamplesIsBilinear) {
    struct Case {
        float x, z, height;
    };
    // Local positions in metres; heights before the object's 2 m.
    const Case cases[] = {
        {5, 0, 0.5f},               // halfway along the first row: (0 + 1) / 2
        {0, 5, 5.0f},               // halfway up the first column: (0 + 10) / 2
        {5, 5, 4.0f},               // the middle of the first cell: (0 + 1 + 10 + 5) / 4
    };
    for (const Case& c : cases)
        EXPECT_NEAR(terrain->height_at(10 + c.x, -5 + c.z), 2 + c.height, 1e-4f) << c.x << ", " << c.z;
    // A quarter into cell (1, 1) along x, three quarters along z:
    // row z=1: 5 + (0 - 5) * 0.25 = 3.75; row z=2: 4 + (8 - 4) * 0.25 = 5; blend: 3.75 + 1.25 * 0.75.
    EXPECT_NEAR(terrain->height_at(10 + 12.5f, -5 + 17.5f), 2 + 3.75f + 1.25f * 0.75f, 1e-4f);
}

TEST_F(TerrainTest, HeightAtOutsideTheTerrainIsTheNearestEdge) {
    // Each axis is clamped by itself. Too far on both gives a corner sample; too far on one keeps
    // the position along the other: local x = 10 with z beyond the end is column 1 of the last
    // row, 0.4 * 10 = 4.
    EXPECT_NEAR(terrain->height_at(-100, -100), 2 + 0, 1e-4f);
    EXPECT_NEAR(terrain->height_at(500, 500), 2 + 0, 1e-4f);   // far corner sample is 0
    EXPECT_NEAR(terrain->height_at(10 + 10, 500), 2 + 4, 1e-4f);
    EXPECT_NEAR(terrain->height_at(500, -5 + 10), 2 + 5, 1e-4f);
}

TEST_F(TerrainTest, BadHeightmapsAreRefusedAndTheOldMapKept) {
    struct Case {
        int sx, sz;
        std::vector<float> heights;
        const char* log_part;
    };
    // Each row should fail for one reason: too few samples on a side, too many, a list that does
    // not match its size, or a value that is not a number. Index 2 in a map 2 wide is x 0, z 1.
    const Case cases[] = {
        {1, 3, {0, 0, 0}, "1 x 3 samples is outside 2..4097"},
        {5000, 2, {}, "5000 x 2 samples"},
        {2, 2, {0, 0, 0}, "has 3 samples where 2 x 2 needs 4"},
        {2, 2, {0, 0, std::nanf(""), 0}, "sample 2 (x 0, z 1) is not a number"},
    };
    for (const Case& c : cases) {
        // Without this a line logged for an earlier row could satisfy the check for a later one.
        Log::clear_capture();
        EXPECT_FALSE(terrain->set_heights(c.sx, c.sz, c.heights));
        EXPECT_TRUE(logged(c.log_part)) << c.log_part;
        // The sample count and the height at column 1, row 1 both still belong to the fixture's
        // map, so a refused call changed neither the dimensions nor the data.
        EXPECT_EQ(terrain->samples_x(), 4);
        EXPECT_NEAR(terrain->height_at(10 + 10, -5 + 10), 2 + 5, 1e-4f);
    }
}

TEST_F(TerrainTest, AnUnusableSizeGivesNoMeshAndTheCornerHeight) {
    terrain->size_x = 0;
    EXPECT_TRUE(terrain->mesh()->empty());
    // With the sound size this point would be at column 1.5, row 0.5 and give 2 + 2 = 4, so a
    // result of 2 shows that the corner sample is used.
    EXPECT_NEAR(terrain->height_at(25, 0), 2 + 0, 1e-4f);
    EXPECT_TRUE(logged("Ground has size 0.0 x 20.0"));
    terrain->size_x = 30;
    EXPECT_FALSE(terrain->mesh()->empty()) << "a sound size brings the mesh back";
}

// A plain TEST without the fixture, as the function is static and needs no terrain; that is why
// the log echo is switched off and on by hand.
TEST(TerrainStep, DoublesWithEachDoublingOfThePixelError) {
    Log::set_echo(false);
    // The step is the largest power of two not above error / 5, at least 1 and at most kMaxStep.
    // 9.9 gives 1.98 and so 1; 50 gives 10 and so 8; 200 gives 40 and so 32. Negative and NaN
    // errors fall back to the finest step.
    const std::pair<float, int> cases[] = {{-3, 1}, {1, 1},   {5, 1},    {9.9f, 1}, {10, 2},      {20, 4},
                                           {50, 8}, {100, 16}, {200, 32}, {1e6f, Terrain::kMaxStep}, {std::nanf(""), 1}};
    for (auto [error, step] : cases) EXPECT_EQ(Terrain::step_for_pixel_error(error), step) << "error " << error;
    Log::set_echo(true);
}

TEST_F(TerrainTest, LargerPixelErrorGivesACoarserGridOnTheSameGround) {
    // 65 samples over 64 m are 1 m apart. The steps used here, 32, 8, 2 and 1, all divide 64, so
    // the grids have exactly 3, 9, 33 and 65 vertices a side.
    hill(65);
    terrain->size_x = terrain->size_z = 64;
    std::size_t previous = 0;
    // Runs from coarse to fine, because the check against `previous` needs the vertex count to
    // rise each time.
    for (float error : {200.0f, 50.0f, 10.0f, 5.0f}) {
        MeshPtr mesh = terrain->mesh_for_pixel_error(error);
        ASSERT_EQ(mesh->problem(), "");
        std::size_t side = 64 / Terrain::step_for_pixel_error(error) + 1;
        EXPECT_EQ(mesh->vertex_count(), side * side) << "error " << error;
        EXPECT_EQ(mesh->triangle_count(), (side - 1) * (side - 1) * 2);
        EXPECT_GT(mesh->vertex_count(), previous) << "a smaller error must not be coarser";
        previous = mesh->vertex_count();
        // Every grid spans the whole terrain, its vertices sit on the ground and it faces up.
        EXPECT_NEAR(mesh->bounds.min.x, 0, 1e-4f);
        EXPECT_NEAR(mesh->bounds.max.x, 64, 1e-4f);
        EXPECT_NEAR(mesh->bounds.max.z, 64, 1e-4f);
        // Mesh positions are relative to the object, while height_at takes and returns world
        // values, hence the offsets 10, 2 and -5. Each vertex sits on a kept sample, so no
        // interpolation error comes in.
        for (const glm::vec3& p : mesh->positions)
            ASSERT_NEAR(p.y + 2, terrain->height_at(p.x + 10, p.z - 5), 1e-4f);
        for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
            const auto& P = mesh->positions;
            glm::vec3 face = glm::cross(P[mesh->indices[i + 1]] - P[mesh->indices[i]], P[mesh->indices[i + 2]] - P[mesh->indices[i]]);
            ASSERT_GT(face.y, 0.0f);
        }
        for (const glm::vec3& n : mesh->normals) ASSERT_GT(n.y, 0.0f);
    }
}

TEST_F(TerrainTest, StepNotDividingTheGridKeepsTheFarEdge) {
    hill(10);  // step 4 keeps columns 0, 4, 8 and 9
    MeshPtr mesh = terrain->mesh_for_pixel_error(20);
    EXPECT_EQ(mesh->vertex_count(), 16u);
    // If only the multiples of 4 were kept, the grid would end at column 8 of 9, about 26.7 m of
    // the 30.
    EXPECT_NEAR(mesh->bounds.max.x, terrain->size_x, 1e-4f);
}

TEST_F(TerrainTest, GridsAreCachedUntilTheGroundChanges) {
    hill(33);
    MeshPtr fine = terrain->mesh_for_pixel_error(5);
    EXPECT_EQ(terrain->mesh_for_pixel_error(5), fine);
    // The cache goes by step and not by error: 5 and 7 both give step 1, while 40 below gives step
    // 8.
    EXPECT_EQ(terrain->mesh_for_pixel_error(7), fine) << "errors with the same step share one grid";
    MeshPtr coarse = terrain->mesh_for_pixel_error(40);
    EXPECT_NE(coarse, fine);
    EXPECT_EQ(terrain->mesh_for_pixel_error(40), coarse);

    // A plain field, so nothing is told of the change; the terrain has to notice it at the next
    // request and build a new grid.
    terrain->height_scale = 3;
    MeshPtr rescaled = terrain->mesh_for_pixel_error(5);
    EXPECT_NE(rescaled, fine);
    // The scale went from 10 to 3, a factor of 0.3. The old grid is still readable through `fine`
    // after being replaced.
    EXPECT_NEAR(rescaled->bounds.max.y, fine->bounds.max.y * 0.3f, 1e-4f);

    // mesh() takes its error from this field, and 40 means step 8.
    terrain->pixel_error = 40;
    MeshPtr current = terrain->mesh();
    hill(17);
    EXPECT_NE(terrain->mesh(), current) << "new heights, new grid";
    EXPECT_EQ(terrain->mesh()->vertex_count(), 3u * 3u) << "17 samples at step 8: columns 0, 8 and 16";
}

}  // namespace
