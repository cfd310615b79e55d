// Things of the quest scene: the football, food, golden ticket, the dog's horns, the jump pad
// and the rewards an enemy drops.
#include <array>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "scenes/prefabs/quest_models.h"
#include "scenes/prefabs/quest_models_parts.h"

using bt::GameObject;
using bt::build::Shape;
using bt::build::WorldKit;
using namespace quest_models;

namespace {

constexpr uint32_t kTicketGold = 0xFFC83C;
constexpr uint32_t kTicketInk = 0xC08A10;
constexpr uint32_t kCoinGold = 0xF5C842;
constexpr uint32_t kCoinEdge = 0xD9A520;
constexpr uint32_t kBone = 0xF3ECDC;

// The dog's head as build_dog_model lays it out: its centre above the dog's feet and its size.
constexpr glm::vec3 kDogHead{0.0f, 0.74f, 0.52f};
constexpr glm::vec3 kDogHeadSize{0.34f, 0.3f, 0.32f};

// Gold that glows: the kit's material of that colour lights itself, so every part painted
// in it is seen from afar, even in the night sky. The colour is kept for glowing things.
void glow(WorldKit& kit, uint32_t rgb) {
    const bt::MaterialPtr m = kit.material(rgb);
    if (m->has_texture("_EmissionMap")) return;
    m->set_texture("_EmissionMap", bt::Texture::solid("Glow", 1, 1, bt::Color::white()));
    m->set_color("_EmissionColor", bt::Color(0.75f * m->color.r, 0.75f * m->color.g, 0.75f * m->color.b, 1.0f));
}

// A bone lying along x, `length` end to end, its knobs resting on y = 0 of `at`.
GameObject& bone(WorldKit& kit, GameObject& parent, std::string name, float length, const glm::vec3& at, float yaw = 0.0f) {
    const float knob = 0.22f * length;
    GameObject& b = group(parent, std::move(name), at, {0, yaw, 0});
    const float end = 0.5f * length - 0.5f * knob;
    segment(kit, b, "Shaft", {-end, 0.5f * knob, 0}, {end, 0.5f * knob, 0}, 0.45f * knob, kBone);
    for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        for (int k : {-1, 1})
            kit.part(b, std::string(side < 0 ? "Knob_L" : "Knob_R") + (k < 0 ? "_Back" : "_Front"), Shape::Sphere,
                     glm::vec3(knob), {sx * end, 0.5f * knob, 0.3f * knob * static_cast<float>(k)}, kBone);
    }
    return b;
}

// A bent horn: a segment between each pair of points, with a ball at each bend so no gap
// shows where two segments meet; `thick` and `rgb` per segment.
template <std::size_t N>
void horn(WorldKit& kit, GameObject& parent, const std::string& name, const std::array<glm::vec3, N>& points,
          const std::array<float, N - 1>& thick, const std::array<uint32_t, N - 1>& rgb) {
    for (std::size_t i = 0; i + 1 < N; ++i) {
        segment(kit, parent, name + "_" + std::to_string(i), points[i], points[i + 1], thick[i], rgb[i]);
        if (i > 0) kit.part(parent, name + "_Bend_" + std::to_string(i), Shape::Sphere, glm::vec3(thick[i - 1]), points[i], rgb[i]);
    }
}

GameObject& horns_bull(WorldKit& kit, GameObject& root) {
    constexpr uint32_t kIvory = 0xEDE3C8;
    constexpr uint32_t kTip = 0x3A3430;
    const float top = 0.5f * kDogHeadSize.y;
    // Out of the sides of the crown, sweeping out and up to dark points.
    for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        const std::array<glm::vec3, 4> points{{{sx * 0.13f, top - 0.04f, -0.02f}, {sx * 0.25f, top, 0.0f},
                                               {sx * 0.31f, top + 0.09f, 0.03f}, {sx * 0.31f, top + 0.16f, 0.05f}}};
        horn(kit, root, side < 0 ? "Horn_L" : "Horn_R", points, {0.07f, 0.05f, 0.032f}, {kIvory, kIvory, kTip});
    }
    return root;
}

GameObject& horns_ram(WorldKit& kit, GameObject& root) {
    constexpr uint32_t kHorn = 0xB8A07E;
    constexpr uint32_t kRidge = 0xA38C6A;
    // A curl from the crown back, down past the ear and forward again, thinning as it goes.
    static constexpr std::array<glm::vec3, 7> kCurl{{{0.1f, 0.14f, 0.0f}, {0.18f, 0.22f, -0.1f}, {0.26f, 0.18f, -0.2f},
                                                    {0.31f, 0.05f, -0.22f}, {0.31f, -0.06f, -0.12f},
                                                    {0.29f, -0.08f, 0.0f}, {0.31f, 0.0f, 0.08f}}};
    for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        std::array<glm::vec3, 7> points = kCurl;
        for (glm::vec3& p : points) p.x *= sx;
        horn(kit, root, side < 0 ? "Horn_L" : "Horn_R", points, {0.1f, 0.09f, 0.08f, 0.07f, 0.06f, 0.05f},
             {kHorn, kRidge, kHorn, kRidge, kHorn, kRidge});
    }
    return root;
}

GameObject& horn_rhino(WorldKit& kit, GameObject& root) {
    constexpr uint32_t kHorn = 0x9C948A;
    // Rising from the top of the snout (which spans z 0.14 to 0.34 in front of the head's
    // centre, its top 0.02 above it) and sweeping back at the point.
    static constexpr std::array<glm::vec3, 5> kSpine{
        {{0, 0.0f, 0.27f}, {0, 0.1f, 0.29f}, {0, 0.19f, 0.28f}, {0, 0.26f, 0.25f}, {0, 0.31f, 0.21f}}};
    horn(kit, root, "Horn", kSpine, {0.11f, 0.08f, 0.05f, 0.025f}, {kHorn, kHorn, kHorn, kHorn});
    return root;
}

GameObject& coin_stack(WorldKit& kit, GameObject& parent) {
    glow(kit, kCoinGold);
    glow(kit, kCoinEdge);
    GameObject& root = parent.create_child("Reward_Coins");
    constexpr float kCoin = 0.3f;
    constexpr float kThick = 0.045f;
    struct Stack { float x, z; int coins; };
    int n = 0;
    for (const Stack& s : {Stack{0.0f, 0.0f, 7}, Stack{0.3f, 0.08f, 4}, Stack{-0.12f, 0.3f, 2}}) {
        for (int i = 0; i < s.coins; ++i) {
            // Each coin a little off the one below, as a real pile settles.
            const float jitter = 0.012f * static_cast<float>((i * 7) % 5 - 2);
            kit.part(root, "Coin_" + std::to_string(n++), Shape::Cylinder, {kCoin, kThick, kCoin},
                     {s.x + jitter, kThick * (static_cast<float>(i) + 0.5f), s.z - jitter}, i % 2 ? kCoinEdge : kCoinGold);
        }
    }
    // One coin leaning against the big stack, face forward.
    kit.part(root, "Coin_Leaning", Shape::Cylinder, {kCoin, kThick, kCoin}, {0.0f, 0.15f, 0.22f}, kCoinGold, {70.0f, 0, 0});
    return root;
}

}  // namespace

GameObject& build_football_model(WorldKit& kit, GameObject& parent) {
    constexpr float kDiameter = 0.4f;
    GameObject& root = parent.create_child("Football");
    // Raised a touch: the flat patches' rims stand a few millimetres proud of the sphere.
    GameObject& ball = group(root, "Ball", {0, 0.5f * kDiameter + 0.003f, 0});
    kit.part(ball, "Leather", Shape::Sphere, glm::vec3(kDiameter), {0, 0, 0}, 0xF7F7F7);
    // Twelve black patches at the corners of an icosahedron, as on a stitched ball.
    const float phi = 0.5f * (1.0f + std::sqrt(5.0f));
    int n = 0;
    for (float a : {-1.0f, 1.0f})
        for (float b : {-phi, phi})
            for (const glm::vec3& v : {glm::vec3(0, a, b), glm::vec3(a, b, 0), glm::vec3(b, 0, a)}) {
                const glm::vec3 dir = glm::normalize(v);
                GameObject& patch = kit.part(ball, "Patch_" + std::to_string(n++), Shape::Cylinder, {0.12f, 0.02f, 0.12f},
                                             dir * (0.5f * kDiameter - 0.01f), 0x161616);
                patch.transform().set_local_rotation(aim({0, 1, 0}, dir));
            }
    return root;
}

GameObject& build_food_model(WorldKit& kit, GameObject& parent) {
    GameObject& root = parent.create_child("Food");
    kit.part(root, "Bowl", Shape::Cylinder, {0.4f, 0.12f, 0.4f}, {0, 0.06f, 0}, 0xC0392B);
    kit.part(root, "Bowl_Rim", Shape::Cylinder, {0.43f, 0.03f, 0.43f}, {0, 0.115f, 0}, 0x8E2A20);
    // A heap of meat chunks, with pale fat on some.
    struct Chunk { float x, y, z, size; uint32_t rgb; };
    static constexpr Chunk kMeat[] = {
        {0.0f, 0.15f, 0.0f, 0.2f, 0x9E2B25},    {0.09f, 0.14f, 0.06f, 0.13f, 0xB5473A},
        {-0.09f, 0.14f, 0.05f, 0.14f, 0x7A1F1A}, {0.05f, 0.14f, -0.09f, 0.13f, 0xB5473A},
        {-0.07f, 0.14f, -0.08f, 0.12f, 0x9E2B25}, {0.02f, 0.24f, 0.02f, 0.08f, 0xE8A6A0},
        {-0.1f, 0.19f, 0.02f, 0.05f, 0xE8A6A0},
    };
    int n = 0;
    for (const Chunk& c : kMeat)
        kit.part(root, "Meat_" + std::to_string(n++), Shape::Sphere, glm::vec3(c.size), {c.x, c.y, c.z}, c.rgb);
    bone(kit, root, "Treat", 0.26f, {0.02f, 0.2f, 0.04f}, 30.0f);
    return root;
}

GameObject& build_ticket_model(WorldKit& kit, GameObject& parent) {
    glow(kit, kTicketGold);
    glow(kit, kTicketInk);
    constexpr glm::vec3 kCard{0.5f, 0.26f, 0.025f};
    GameObject& root = parent.create_child("Ticket");
    GameObject& card = group(root, "Card", {0, 0.5f * kCard.y, 0});
    kit.part(card, "Paper", Shape::Box, kCard, {0, 0, 0}, kTicketGold);
    // Both faces: a printed border, a diamond in the middle and a punched notch at each end.
    for (int face : {-1, 1}) {
        const float z = static_cast<float>(face) * (0.5f * kCard.z + 0.003f);
        const std::string f = face < 0 ? "_Back" : "_Front";
        for (int edge : {-1, 1}) {
            const float e = static_cast<float>(edge);
            kit.part(card, "Border_Top" + f + std::to_string(edge + 1), Shape::Box, {0.44f, 0.018f, 0.006f},
                     {0, e * 0.1f, z}, kTicketInk);
            kit.part(card, "Border_Side" + f + std::to_string(edge + 1), Shape::Box, {0.018f, 0.2f, 0.006f},
                     {e * 0.21f, 0, z}, kTicketInk);
            kit.part(card, "Notch" + f + std::to_string(edge + 1), Shape::Cylinder, {0.08f, 0.006f, 0.08f},
                     {e * 0.25f, 0, z}, kTicketInk, {90.0f, 0, 0});
        }
        kit.part(card, "Star" + f, Shape::Box, {0.08f, 0.08f, 0.006f}, {0, 0, z}, kTicketInk, {0, 0, 45.0f});
    }
    return root;
}

GameObject& build_horn_model(WorldKit& kit, GameObject& parent, int set) {
    if (set < 0 || set > 2) {
        bt::log("Quest models: horn set ", set, " under ", parent.name(), " is not 0, 1 or 2; built set 0");
        set = 0;
    }
    GameObject& root = group(parent, "Horns_" + std::to_string(set), kDogHead);
    switch (set) {
        case 1: return horns_ram(kit, root);
        case 2: return horn_rhino(kit, root);
        default: return horns_bull(kit, root);
    }
}

GameObject& build_jump_pad_model(WorldKit& kit, GameObject& parent) {
    constexpr float kDiameter = 2.5f;
    constexpr float kFrameY = 0.36f;
    constexpr int kLegs = 6;
    constexpr int kPads = 8;
    GameObject& root = parent.create_child("JumpPad");
    for (int i = 0; i < kLegs; ++i) {
        const float a = glm::radians(360.0f * static_cast<float>(i) / kLegs);
        kit.part(root, "Leg_" + std::to_string(i), Shape::Cylinder, {0.09f, kFrameY, 0.09f},
                 {1.1f * std::sin(a), 0.5f * kFrameY, 1.1f * std::cos(a)}, 0x2F3540);
    }
    kit.part(root, "Frame", Shape::Cylinder, {kDiameter, 0.12f, kDiameter}, {0, kFrameY, 0}, 0x1E90FF);
    kit.part(root, "Mat", Shape::Cylinder, {2.14f, 0.13f, 2.14f}, {0, kFrameY + 0.005f, 0}, 0xFF3B30);
    kit.part(root, "Ring", Shape::Cylinder, {1.1f, 0.135f, 1.1f}, {0, kFrameY + 0.006f, 0}, 0xFFE14D);
    kit.part(root, "Bullseye", Shape::Cylinder, {0.45f, 0.14f, 0.45f}, {0, kFrameY + 0.007f, 0}, 0xFF3B30);
    // Padded covers over the springs, all round the frame.
    for (int i = 0; i < kPads; ++i) {
        const float deg = 360.0f * (static_cast<float>(i) + 0.5f) / kPads;
        const float a = glm::radians(deg);
        kit.part(root, "Pad_" + std::to_string(i), Shape::Box, {0.42f, 0.03f, 0.13f},
                 {1.18f * std::sin(a), kFrameY + 0.07f, 1.18f * std::cos(a)}, 0xFFE14D, {0, deg, 0});
    }
    return root;
}

GameObject& build_reward_model(WorldKit& kit, GameObject& parent, int kind) {
    if (kind == 1) {
        GameObject& root = parent.create_child("Reward_Bone");
        bone(kit, root, "Bone", 0.9f, {0, 0, 0});
        return root;
    }
    if (kind != 0) bt::log("Quest models: reward kind ", kind, " under ", parent.name(), " is not 0 or 1; built kind 0");
    return coin_stack(kit, parent);
}
