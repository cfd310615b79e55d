// The farm the quests play on: a heightmap terrain whose flat middle is the play area and
// whose edges roll up into hills, a wooden fence around the flat part, a barn, a farmhouse,
// a silo and a shed, and trees. The terrain and everything solid are static colliders, so the
// navigation mesh is baked over them.
#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh.h"
#include "scenes/quest/quest_parts.h"

namespace bt::build::quest {

namespace {
constexpr uint32_t kWood = 0x8D6E63, kBarnRed = 0xB71C1C, kRoof = 0x4E342E, kWhite = 0xF5F5F5,
                   kHouse = 0xFFE0B2, kSilo = 0xB0BEC5, kTrunk = 0x6D4C41, kLeaves = 0x2E7D32;
constexpr float kFlatHalf = 62;  // the ground is level out to here, then rises
constexpr float kHillHeight = 14;
constexpr int kSamples = 61;     // 3 m between samples

Terrain& terrain(Scene& scene) {
    GameObject& ground = scene.create_object("Terrain");
    ground.transform().set_position({-kTerrainHalf, 0, -kTerrainHalf});
    auto& t = ground.add_component<Terrain>();
    t.size_x = t.size_z = 2 * kTerrainHalf;
    t.height_scale = 1;
    std::vector<float> heights(static_cast<std::size_t>(kSamples * kSamples));
    const float cell = 2 * kTerrainHalf / static_cast<float>(kSamples - 1);
    for (int z = 0; z < kSamples; ++z)
        for (int x = 0; x < kSamples; ++x)
            heights[static_cast<std::size_t>(z * kSamples + x)] =
                ground_height(-kTerrainHalf + static_cast<float>(x) * cell, -kTerrainHalf + static_cast<float>(z) * cell);
    t.set_heights(kSamples, kSamples, std::move(heights));
    auto grass = std::make_shared<Material>("Grass", Shading::Lit);
    grass->color = {0.45f, 0.68f, 0.30f, 1};
    t.material = grass;

    // The collider is the finest grid the renderer draws, in the terrain's own space.
    MeshPtr grid = t.mesh_for_pixel_error(Terrain::kFinestPixelError);
    auto& solid = ground.add_component<MeshCollider>();
    solid.vertices = grid->positions;
    solid.indices = grid->indices;
    return t;
}

void fence(GameObject& farm, WorldKit& kit) {
    // Four rails, each a solid block the dog cannot pass, with posts every 6 m drawn on them.
    const float len = 2 * kFenceHalf;
    struct Side { const char* name; glm::vec3 size, at; };
    const std::array<Side, 4> sides{{{"Fence_North", {len, 1.2f, 0.2f}, {0, 0.6f, kFenceHalf}},
                                     {"Fence_South", {len, 1.2f, 0.2f}, {0, 0.6f, -kFenceHalf}},
                                     {"Fence_East", {0.2f, 1.2f, len}, {kFenceHalf, 0.6f, 0}},
                                     {"Fence_West", {0.2f, 1.2f, len}, {-kFenceHalf, 0.6f, 0}}}};
    for (const Side& s : sides) {
        GameObject& rail = kit.block(farm, s.name, s.size, s.at, kWood);
        const bool along_x = s.size.x > s.size.z;
        for (int i = 0; i <= 20; ++i) {
            const float t = -0.5f + static_cast<float>(i) / 20.0f;  // in the rail's unit space
            const glm::vec3 at = along_x ? glm::vec3(t, 0.1f, 0) : glm::vec3(0, 0.1f, t);
            const glm::vec3 size = along_x ? glm::vec3(0.25f / len, 1.3f, 1.6f) : glm::vec3(1.6f, 1.3f, 0.25f / len);
            kit.part(rail, "Post_" + std::to_string(i), Shape::Box, size, at, kWhite);
        }
    }
}

void buildings(GameObject& farm, WorldKit& kit) {
    GameObject& barn = kit.block(farm, "Barn", {14, 8, 12}, {-38, 4, 38}, kBarnRed);
    kit.part(barn, "Roof", Shape::Box, {1.08f, 0.2f, 1.08f}, {0, 0.6f, 0}, kRoof);
    kit.part(barn, "Door", Shape::Box, {0.35f, 0.6f, 0.02f}, {0, -0.2f, -0.51f}, kWhite);
    GameObject& house = kit.block(farm, "Farmhouse", {10, 6, 8}, {38, 3, 40}, kHouse);
    kit.part(house, "Roof", Shape::Box, {1.1f, 0.25f, 1.1f}, {0, 0.62f, 0}, kRoof);
    kit.part(house, "Door", Shape::Box, {0.15f, 0.45f, 0.02f}, {0, -0.27f, -0.51f}, kRoof);
    GameObject& silo = kit.block(farm, "Silo", {5, 10, 5}, {-50, 5, 18}, kSilo);
    kit.part(silo, "Dome", Shape::Sphere, {1.0f, 0.4f, 1.0f}, {0, 0.5f, 0}, kSilo);
    GameObject& shed = kit.block(farm, "Shed", {8, 4, 6}, {42, 2, -38}, kWood);
    kit.part(shed, "Roof", Shape::Box, {1.1f, 0.15f, 1.15f}, {0, 0.57f, 0}, kRoof);
}

void trees(GameObject& farm, WorldKit& kit) {
    // A ring on the hills outside the fence, and a few along the barnyard's back.
    int n = 0;
    auto tree = [&](float x, float z, float height) {
        const glm::vec3 base = on_ground({x, z});
        GameObject& trunk = kit.block(farm, "Tree_" + std::to_string(n++), {0.6f, height, 0.6f},
                                      base + glm::vec3(0, height * 0.5f, 0), kTrunk);
        // The crown's core is solid, so the follow camera's rays keep it out of the leaves; it
        // starts well above the camera pivot's up ray (pivot 1.8 m, ray 1 m), which would pull
        // the camera into the dog under the tree.
        auto& core = kit.part(trunk, "Leaves", Shape::Sphere, {7.0f, 0.8f, 7.0f}, {0, 0.6f, 0}, kLeaves)
                         .add_component<BoxCollider>();
        core.center = {0, 0.1f, 0};
        core.size = {0.8f, 0.7f, 0.8f};
    };
    for (int degrees = 0; degrees < 360; degrees += 15) {
        const float a = glm::radians(static_cast<float>(degrees));
        const float r = 74.0f + 6.0f * std::sin(3.0f * a);
        tree(r * std::sin(a), r * std::cos(a), 4.5f + static_cast<float>(degrees % 45) / 15.0f);
    }
    for (float x : {-20.0f, -8.0f, 8.0f, 20.0f}) tree(x, 54, 4);
}
}  // namespace

float ground_height(float x, float z) {
    const float d = std::max(std::abs(x), std::abs(z));
    if (d <= kFlatHalf) return 0;
    const float t = std::min(1.0f, (d - kFlatHalf) / (kTerrainHalf - kFlatHalf));
    // Rising smoothly from the flat, with a gentle roll along the ridge.
    const float roll = 1.0f + 0.25f * std::sin(x * 0.09f) * std::cos(z * 0.07f);
    return kHillHeight * t * t * roll;
}

Terrain& build_farm(Scene& scene, WorldKit& kit) {
    Terrain& t = terrain(scene);
    GameObject& farm = scene.create_object("Farm");
    fence(farm, kit);
    buildings(farm, kit);
    trees(farm, kit);
    return t;
}

}  // namespace bt::build::quest
