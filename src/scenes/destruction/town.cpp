// Barktown's centre as the destruction levels see it: a grass ground slab, a paved plaza with
// a fountain where the props stand, a cross of roads with a ring road around the plaza, four
// quarters of houses and a ring of trees. Everything solid is a static box collider, so the
// navigation mesh is baked from it; the plaza between the fountain and the trees stays open.
#include <array>
#include <cmath>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/render/light.h"
#include "scenes/destruction/destruction_parts.h"

namespace bt::build::destruction {

namespace {
constexpr uint32_t kGrass = 0x7CB342, kPaving = 0xD7CCC8, kRoad = 0x555A60, kStone = 0xB0BEC5,
                   kWater = 0x4FC3F7, kTrunk = 0x6D4C41, kLeaves = 0x388E3C, kIron = 0x37474F;
constexpr std::array<uint32_t, 6> kWalls = {0xFFCC80, 0xEF9A9A, 0x90CAF9, 0xFFF59D, 0xA5D6A7, 0xCE93D8};
constexpr std::array<uint32_t, 3> kRoofs = {0x8D3B2F, 0x5D4037, 0x455A64};

constexpr float kPlazaHalf = 20;   // paved square
constexpr float kRingRoad = 22;    // the ring road's middle line, through the start and the finish
constexpr float kTreeRing = 18.5f; // between the props (up to 15 m out) and the ring road

glm::vec3 on_ground(float x, float height, float z) { return {x, kGroundTop + height, z}; }

void fountain(GameObject& town, WorldKit& kit) {
    GameObject& f = town.create_child("Fountain");
    f.transform().set_local_position(on_ground(0, 0, 0));
    auto& solid = f.add_component<BoxCollider>();  // the basin blocks the dog and the nav mesh
    solid.size = {4.6f, 0.8f, 4.6f};
    solid.center = {0, 0.4f, 0};
    kit.part(f, "Basin", Shape::Cylinder, {5.0f, 0.7f, 5.0f}, {0, 0.35f, 0}, kStone);
    kit.part(f, "Water", Shape::Cylinder, {4.4f, 0.05f, 4.4f}, {0, 0.66f, 0}, kWater);
    kit.part(f, "Pillar", Shape::Cylinder, {0.6f, 1.8f, 0.6f}, {0, 0.9f, 0}, kStone);
    kit.part(f, "Bowl", Shape::Cylinder, {1.8f, 0.3f, 1.8f}, {0, 1.9f, 0}, kStone);
    kit.part(f, "Spout", Shape::Sphere, {0.5f, 0.7f, 0.5f}, {0, 2.3f, 0}, kWater);
}

void roads(GameObject& town, WorldKit& kit) {
    const float lift = 0.012f;  // just above the grass, drawn only
    const float out = (kTownHalfSize + kRingRoad) * 0.5f, len = kTownHalfSize - kRingRoad;
    kit.part(town, "Road_North", Shape::Box, {6, 0.02f, len}, on_ground(0, lift, out), kRoad);
    kit.part(town, "Road_South", Shape::Box, {6, 0.02f, len}, on_ground(0, lift, -out), kRoad);
    kit.part(town, "Road_East", Shape::Box, {len, 0.02f, 6}, on_ground(out, lift, 0), kRoad);
    kit.part(town, "Road_West", Shape::Box, {len, 0.02f, 6}, on_ground(-out, lift, 0), kRoad);
    const float ring = 2 * kRingRoad + 4;
    kit.part(town, "Ring_North", Shape::Box, {ring, 0.02f, 4}, on_ground(0, lift, kRingRoad), kRoad);
    kit.part(town, "Ring_South", Shape::Box, {ring, 0.02f, 4}, on_ground(0, lift, -kRingRoad), kRoad);
    kit.part(town, "Ring_East", Shape::Box, {4, 0.02f, ring}, on_ground(kRingRoad, lift, 0), kRoad);
    kit.part(town, "Ring_West", Shape::Box, {4, 0.02f, ring}, on_ground(-kRingRoad, lift, 0), kRoad);
}

void houses(GameObject& town, WorldKit& kit) {
    // Per quarter, places (along x, along z) before the quarter's signs; 2 m alleys between.
    constexpr std::array<std::array<float, 2>, 10> kPlaces = {{
        {30, 10}, {38, 10}, {30, 18}, {38, 18}, {30, 30}, {38, 38}, {10, 30}, {18, 30}, {10, 38}, {18, 38}}};
    int n = 0;
    for (int sx : {1, -1})
        for (int sz : {1, -1})
            for (const auto& p : kPlaces) {
                const float height = 4.0f + static_cast<float>(n % 4);
                const float x = static_cast<float>(sx) * p[0], z = static_cast<float>(sz) * p[1];
                const std::string name = "House_" + std::to_string(n);
                GameObject& house = kit.block(town, name, {6, height, 6}, on_ground(x, height * 0.5f, z),
                                              kWalls[static_cast<std::size_t>(n) % kWalls.size()]);
                // The roof and the door sit in the house's unit space (it is scaled to its size).
                kit.part(house, "Roof", Shape::Box, {1.1f, 0.25f, 1.1f}, {0, 0.62f, 0},
                         kRoofs[static_cast<std::size_t>(n) % kRoofs.size()]);
                kit.part(house, "Door", Shape::Box, {0.2f, 0.45f, 0.02f}, {0, -0.27f, -0.51f * static_cast<float>(sz)},
                         0x4E342E);
                ++n;
            }
}

void trees(GameObject& town, WorldKit& kit) {
    // Every 30 degrees, leaving the four roads (0, 90, 180, 270) clear.
    int n = 0;
    for (int degrees = 15; degrees < 360; degrees += 30) {
        const float a = glm::radians(static_cast<float>(degrees));
        const float x = kTreeRing * std::sin(a), z = kTreeRing * std::cos(a);
        GameObject& tree = kit.block(town, "Tree_" + std::to_string(n++), {0.5f, 2.4f, 0.5f}, on_ground(x, 1.2f, z),
                                     kTrunk);
        // The crown's core is solid, so the follow camera's rays keep it out of the leaves. The
        // core starts 2.9 m up: above the dog's paths and out of reach of the camera pivot's up
        // ray (pivot 1.8 m, ray 1 m), which would pull the camera into the dog under every tree.
        auto& core = kit.part(tree, "Leaves", Shape::Sphere, {5.0f, 1.1f, 5.0f}, {0, 0.75f, 0}, kLeaves)
                         .add_component<BoxCollider>();
        core.center = {0, 0.19f, 0};
        core.size = {0.75f, 0.45f, 0.75f};
    }
}

void lamps(GameObject& town, WorldKit& kit) {
    int n = 0;
    for (int sx : {1, -1})
        for (int sz : {1, -1}) {
            const float x = static_cast<float>(sx) * (kRingRoad + 3), z = static_cast<float>(sz) * (kRingRoad + 3);
            GameObject& pole = kit.block(town, "Street_Lamp_" + std::to_string(n++), {0.25f, 4, 0.25f},
                                         on_ground(x, 2, z), kIron);
            GameObject& bulb = kit.part(pole, "Bulb", Shape::Sphere, {2.4f, 0.15f, 2.4f}, {0, 0.52f, 0}, 0xFFF8E1);
            auto& light = bulb.add_component<Light>();
            light.light_type = LightType::Point;
            light.color = {1.0f, 0.9f, 0.7f, 1};
            light.range = 12;
            light.intensity = 0.8f;
        }
}
}  // namespace

void build_town(Scene& scene, WorldKit& kit) {
    GameObject& town = scene.create_object("Town");
    kit.block(town, "Ground", {2 * kTownHalfSize, 1, 2 * kTownHalfSize}, on_ground(0, -0.5f, 0), kGrass);
    kit.part(town, "Plaza", Shape::Box, {2 * kPlazaHalf, 0.02f, 2 * kPlazaHalf}, on_ground(0, 0.01f, 0), kPaving);
    fountain(town, kit);
    roads(town, kit);
    houses(town, kit);
    trees(town, kit);
    lamps(town, kit);
}

}  // namespace bt::build::destruction
