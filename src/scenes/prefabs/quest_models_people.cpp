// People of the quest scene: a villager, or a hunter in camouflage and an orange vest with a
// rifle raised to the shoulder. Legs hang from the hips and arms from the shoulders; each arm
// bends at a forearm pivot, so holding the rifle is only a turn of the pivots.
#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "scenes/prefabs/quest_models.h"
#include "scenes/prefabs/quest_models_parts.h"

using bt::GameObject;
using bt::build::Shape;
using bt::build::WorldKit;
using namespace quest_models;

namespace {

constexpr float kHip = 0.9f;
constexpr float kShoulderY = 1.45f;
constexpr float kShoulderX = 0.26f;
constexpr float kUpperArm = 0.3f;
constexpr float kForearm = 0.3f;

constexpr uint32_t kSkin = 0xE0B48C;
constexpr uint32_t kEye = 0x1E1A18;

struct Outfit {
    uint32_t shirt, trousers, boots, hair;
    bool hunter;
};

constexpr Outfit kVillager{0x3A6EA5, 0x2F3D5C, 0x2A2622, 0x4A3020, false};
constexpr Outfit kHunter{0x566B32, 0x4E5A2C, 0x3A2A1C, 0x3A2A1C, true};
constexpr uint32_t kCamoDark = 0x34431F;
constexpr uint32_t kCamoBrown = 0x7A6A45;
constexpr uint32_t kVest = 0xFF6A10;

// Camouflage blotches just proud of a box part's faces (x is the side, z the front).
void camo(WorldKit& kit, GameObject& parent, const std::string& name, const glm::vec3& size, const glm::vec3& centre) {
    struct Blotch { float x, y, z, w, h; bool dark; };
    static constexpr Blotch kBlotches[] = {
        {0.51f, 0.3f, 0.2f, 0.45f, 0.2f, true},   {0.51f, -0.2f, -0.25f, 0.4f, 0.25f, false},
        {-0.51f, 0.1f, 0.1f, 0.5f, 0.18f, false}, {-0.51f, -0.3f, -0.1f, 0.35f, 0.2f, true},
        {0.2f, 0.25f, 0.51f, 0.4f, 0.2f, false},  {-0.25f, -0.15f, 0.51f, 0.35f, 0.25f, true},
        {0.1f, 0.0f, -0.51f, 0.5f, 0.22f, true},
    };
    int i = 0;
    for (const Blotch& b : kBlotches) {
        const bool side = std::abs(b.x) > 0.5f;
        const glm::vec3 at = centre + glm::vec3(b.x * size.x, b.y * size.y, b.z * size.z);
        const glm::vec3 extent = side ? glm::vec3(0.01f, b.h * size.y, b.w * size.z) : glm::vec3(b.w * size.x, b.h * size.y, 0.01f);
        kit.part(parent, name + "_Camo_" + std::to_string(i++), Shape::Box, extent, at, b.dark ? kCamoDark : kCamoBrown);
    }
}

void leg(WorldKit& kit, GameObject& model, const char* name, float x, const Outfit& o) {
    GameObject& pivot = group(model, name, {x, kHip, 0});
    const std::string n = name;
    const glm::vec3 size{0.16f, kHip - 0.08f, 0.18f};
    kit.part(pivot, n + "_Mesh", Shape::Box, size, {0, -0.5f * size.y, 0}, o.trousers);
    kit.part(pivot, n + "_Boot", Shape::Box, {0.17f, 0.12f, 0.26f}, {0, 0.06f - kHip, 0.035f}, o.boots);
    if (o.hunter) camo(kit, pivot, n, size, {0, -0.5f * size.y, 0});
}

// An arm from its shoulder pivot, bent so the wrist reaches `hand` (model space) with the
// elbow pushed towards `pole`; a hand out of reach is reached for with the arm straight.
void arm(WorldKit& kit, GameObject& model, const char* name, const char* forearm, float x, const glm::vec3& hand,
         const glm::vec3& pole, const Outfit& o) {
    const glm::vec3 s{x, kShoulderY, 0};
    GameObject& pivot = group(model, name, s);
    glm::vec3 to = hand - s;
    const float d = std::clamp(glm::length(to), 0.05f, kUpperArm + kForearm - 1e-3f);
    const glm::vec3 u = glm::normalize(to);
    const float along = (kUpperArm * kUpperArm - kForearm * kForearm + d * d) / (2.0f * d);
    const float out = std::sqrt(std::max(0.0f, kUpperArm * kUpperArm - along * along));
    glm::vec3 w = pole - glm::dot(pole, u) * u;
    w = glm::length(w) > 1e-5f ? glm::normalize(w) : glm::vec3(0, -1, 0);
    const glm::vec3 elbow = s + u * along + w * out;
    const glm::vec3 wrist = s + u * d;

    const glm::quat upper = aim({0, -1, 0}, elbow - s);
    pivot.transform().set_local_rotation(upper);
    const std::string n = name;
    kit.part(pivot, n + "_Mesh", Shape::Box, {0.12f, kUpperArm + 0.04f, 0.12f}, {0, -0.5f * kUpperArm, 0}, o.shirt);
    GameObject& lower = group(pivot, forearm, {0, -kUpperArm, 0});
    lower.transform().set_local_rotation(glm::inverse(upper) * aim({0, -1, 0}, wrist - elbow));
    kit.part(lower, std::string(forearm) + "_Mesh", Shape::Box, {0.11f, kForearm, 0.11f}, {0, -0.5f * kForearm, 0}, o.shirt);
    kit.part(lower, n + "_Hand", Shape::Box, {0.09f, 0.1f, 0.09f}, {0, -kForearm - 0.04f, 0}, kSkin);
}

void head(WorldKit& kit, GameObject& model, const Outfit& o) {
    kit.part(model, "Neck", Shape::Cylinder, {0.1f, 0.1f, 0.1f}, {0, 1.52f, 0}, kSkin);
    GameObject& h = group(model, "Head", {0, 1.64f, 0});
    kit.part(h, "Face", Shape::Box, {0.22f, 0.24f, 0.23f}, {0, 0, 0}, kSkin);
    kit.part(h, "Nose", Shape::Box, {0.04f, 0.06f, 0.04f}, {0, -0.01f, 0.125f}, kSkin);
    for (int side : {-1, 1})
        kit.part(h, side < 0 ? "Eye_L" : "Eye_R", Shape::Box, {0.035f, 0.035f, 0.01f},
                 {static_cast<float>(side) * 0.055f, 0.03f, 0.116f}, kEye);
    if (o.hunter) {
        // A blaze-orange cap with its peak forward.
        kit.part(h, "Cap", Shape::Box, {0.24f, 0.09f, 0.25f}, {0, 0.14f, -0.005f}, kVest);
        kit.part(h, "Cap_Peak", Shape::Box, {0.2f, 0.025f, 0.12f}, {0, 0.105f, 0.16f}, kVest);
    } else {
        kit.part(h, "Hair", Shape::Box, {0.24f, 0.07f, 0.25f}, {0, 0.125f, -0.01f}, o.hair);
        kit.part(h, "Hair_Back", Shape::Box, {0.24f, 0.16f, 0.05f}, {0, 0.05f, -0.115f}, o.hair);
    }
}

// A hunting rifle along +z from its butt at the origin; "Muzzle" marks the barrel's end.
void rifle(WorldKit& kit, GameObject& model, const glm::vec3& butt) {
    constexpr uint32_t kWood = 0x6B4423;
    constexpr uint32_t kSteel = 0x2C2E31;
    GameObject& r = group(model, "Rifle", butt);
    kit.part(r, "Stock", Shape::Box, {0.05f, 0.11f, 0.28f}, {0, -0.02f, 0.14f}, kWood);
    kit.part(r, "Receiver", Shape::Box, {0.06f, 0.08f, 0.22f}, {0, 0, 0.37f}, kSteel);
    kit.part(r, "Grip", Shape::Box, {0.045f, 0.09f, 0.05f}, {0, -0.07f, 0.31f}, kWood);
    kit.part(r, "Forestock", Shape::Box, {0.055f, 0.06f, 0.26f}, {0, -0.015f, 0.6f}, kWood);
    segment(kit, r, "Barrel", {0, 0.01f, 0.46f}, {0, 0.01f, 1.0f}, 0.028f, kSteel);
    segment(kit, r, "Scope", {0, 0.075f, 0.28f}, {0, 0.075f, 0.5f}, 0.045f, kSteel);
    group(r, "Muzzle", {0, 0.01f, 1.0f});
}

}  // namespace

GameObject& build_human_model(WorldKit& kit, GameObject& parent, bool armed) {
    const Outfit& o = armed ? kHunter : kVillager;
    GameObject& model = parent.create_child("Model");

    leg(kit, model, "Leg_L", -0.1f, o);
    leg(kit, model, "Leg_R", 0.1f, o);
    kit.part(model, "Belt", Shape::Box, {0.42f, 0.07f, 0.23f}, {0, kHip + 0.02f, 0}, 0x2A2018);
    const glm::vec3 torso_size{0.42f, 0.56f, 0.22f};
    const glm::vec3 torso_at{0, kHip + 0.02f + 0.5f * torso_size.y, 0};
    kit.part(model, "Torso", Shape::Box, torso_size, torso_at, o.shirt);
    if (o.hunter) {
        camo(kit, model, "Torso", torso_size, torso_at);
        // The vest covers the chest and back; the camouflage shows below it and on the sleeves.
        kit.part(model, "Vest", Shape::Box, {0.44f, 0.34f, 0.24f}, torso_at + glm::vec3(0, 0.1f, 0), kVest);
    }
    head(kit, model, o);

    if (armed) {
        // Butt in the right shoulder, barrel level and straight ahead; the right hand on the
        // grip, the left under the forestock, elbows out and down.
        const glm::vec3 butt{0.1f, 1.4f, 0.1f};
        rifle(kit, model, butt);
        arm(kit, model, "Arm_R", "Forearm_R", kShoulderX, butt + glm::vec3(0, -0.08f, 0.31f), {1, -1, 0}, o);
        arm(kit, model, "Arm_L", "Forearm_L", -kShoulderX, butt + glm::vec3(0, -0.06f, 0.56f), {-1, -1, 0}, o);
    } else {
        // Hanging at the sides, a little out from the hips.
        arm(kit, model, "Arm_R", "Forearm_R", kShoulderX, {kShoulderX + 0.06f, kShoulderY - 0.6f, 0.04f}, {0, 0, -1}, o);
        arm(kit, model, "Arm_L", "Forearm_L", -kShoulderX, {-kShoulderX - 0.06f, kShoulderY - 0.6f, 0.04f}, {0, 0, -1}, o);
    }
    return model;
}
