// What breaks in the destruction scene: the level props of the kinds that smash (boxes,
// crates, barrels, bottles, statues, vases, pots, melons, lamps, laptops, the plates and cups
// with their tables) and the picket fences around the four flower beds at the plaza's corners.
// A task prop gives way at the dog's first bump, the bump that counts it, so it never stands
// invisible after its look is gone; a fence takes three bumps, a tap, or a flying piece of
// something else. Nothing breaks on its own. Every break drops a spinning coin that rises out
// of the pieces and fades.
#include <array>
#include <string>

#include "engine/audio/audio_source.h"
#include "game/core/GameLayers.h"
#include "game/core/SoundManager_Script.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/destruction/ObjectType.h"
#include "game/destruction/PropSound.h"
#include "game/destruction/destruction.h"
#include "game/effects/TransformTweener.h"
#include "scenes/builder/layers.h"
#include "scenes/destruction/destruction_parts.h"
#include "scenes/prefabs/breakable_prefab.h"

namespace bt::build::destruction {

namespace {

constexpr int32_t kOneBump = 30;        // below the dog's Damage (34): the first bump breaks it
constexpr float kTaskPropStrength = 10; // above any fragment's speed: no chain breaks a task prop
constexpr float kFenceWidth = 1.8f;
constexpr float kGardenInner = 16;      // metres from the plaza's centre to the beds' fences
constexpr float kBedSize = 3.6f;

struct Kind {
    Task_Type type;
    float mass;  // kg
    int budget;  // fragments, about
};

// The task kinds that smash; the rest (balls, cans, pumpkins, cushions, kids ...) are hit, not
// broken.
constexpr std::array<Kind, 12> kBreaking = {{
    {Task_Type::Break_Boxes, 4, 10},   {Task_Type::Break_Crates, 12, 10},      {Task_Type::Break_bottles, 2, 6},
    {Task_Type::Break_Water_melons, 6, 8}, {Task_Type::Break_Statues, 30, 10}, {Task_Type::Break_Barrels, 15, 10},
    {Task_Type::Break_plants, 6, 8},   {Task_Type::Break_Vase, 3, 8},          {Task_Type::Break_lamp, 5, 6},
    {Task_Type::Crush_laptop, 2, 6},   {Task_Type::Break_plates, 8, 12},       {Task_Type::Break_cups, 6, 10},
}};

const Kind* breaking(Task_Type type) {
    for (const Kind& k : kBreaking)
        if (k.type == type) return &k;
    return nullptr;
}

// The coin a break drops: it rises out of the pieces spinning, then shrinks away. Its tweens
// run in real time, as the HUD's flying coin does.
GameObject& break_coin(Scene& scene, WorldKit& kit) {
    GameObject& coin = scene.create_object("Break_Coin");
    GameObject& rise = coin.create_child("Rise");
    auto& up = rise.add_component<TransformTweener>();
    up.tweenType = TweenType::Position;
    up.endVector = {0, 1.1f, 0};
    up.duration = 0.55f;
    up.ease = Ease::OutQuad;
    GameObject& spin = rise.create_child("Spin");
    auto& turn = spin.add_component<TransformTweener>();
    turn.tweenType = TweenType::Rotation;
    turn.endVector = {0, 720, 0};
    turn.duration = 1.05f;
    turn.rotateMode = RotateMode::FastBeyond360;
    GameObject& shrink = spin.create_child("Shrink");
    auto& away = shrink.add_component<TransformTweener>();
    away.tweenType = TweenType::Scale;
    away.startVector = glm::vec3(1);
    away.endVector = glm::vec3(0);
    away.delay = 0.8f;
    away.duration = 0.25f;
    kit.part(shrink, "Face", Shape::Cylinder, {0.36f, 0.05f, 0.36f}, {0, 0, 0}, 0xFFC107, {90, 0, 0});
    kit.part(shrink, "Mark", Shape::Box, {0.12f, 0.12f, 0.07f}, {0, 0, 0}, 0xFFE082);
    put_on_layer(coin, GameLayers::Actors);
    coin.set_active(false);
    return coin;
}

// A picket fence segment, kFenceWidth wide along its x, its pickets on its front (-z) side.
GameObject& fence(GameObject& parent, WorldKit& kit, std::string name, const glm::vec3& at, float yaw) {
    constexpr uint32_t kPost = 0xE6DFCC, kPaint = 0xFAFAF2;
    GameObject& f = parent.create_child(std::move(name));
    f.transform().set_local_position(at);
    f.transform().set_local_euler_angles({0, yaw, 0});
    GameObject& look = f.create_child("Look");
    const float post = kFenceWidth * 0.5f - 0.06f;
    kit.part(look, "Post_L", Shape::Box, {0.12f, 0.95f, 0.12f}, {-post, 0.475f, 0}, kPost);
    kit.part(look, "Post_R", Shape::Box, {0.12f, 0.95f, 0.12f}, {post, 0.475f, 0}, kPost);
    const float rail = 2 * (post - 0.06f);  // from post to post
    kit.part(look, "Rail_Low", Shape::Box, {rail, 0.07f, 0.05f}, {0, 0.3f, 0}, kPaint);
    kit.part(look, "Rail_High", Shape::Box, {rail, 0.07f, 0.05f}, {0, 0.68f, 0}, kPaint);
    for (int i = 0; i < 5; ++i)
        kit.part(look, "Picket_" + std::to_string(i), Shape::Box, {0.11f, 0.8f, 0.035f},
                 {-0.6f + 0.3f * static_cast<float>(i), 0.42f, -0.0425f}, kPaint);
    return f;
}

// An intact fence is a wall to the follow camera's rays (its solid box is on its root, which
// the break switches off); its pieces stay out of them.
void wall(::destruction& fence) { fence.game_object().set_layer(GameLayers::Default); }

// The break sounds as the object's kind: a fence cracks, a prop as its task type says.
void sound_as(::destruction& broken, const char* effect) {
    if (auto* sound = broken.game_object().get_component<AudioSource>()) sound->clip = SoundManager_Script::effect(effect).clip;
}

// A flower bed in each corner of the plaza, fenced on its two sides facing the plaza.
void gardens(Scene& scene, WorldKit& kit, BreakableMaker& maker) {
    GameObject& root = scene.create_object("Gardens");
    BreakableSettings fences;
    fences.BreakByClick = true;
    fences.mass = 10;
    fences.fragment_budget = 12;
    constexpr std::array<uint32_t, 4> kFlowers = {0xE91E63, 0xFFEB3B, 0x9C27B0, 0xFF7043};
    int n = 0;
    for (int sx : {1, -1})
        for (int sz : {1, -1}) {
            const float x = static_cast<float>(sx), z = static_cast<float>(sz);
            GameObject& garden = root.create_child("Garden_" + std::to_string(n / 4));
            const float bed = kGardenInner + 0.2f + kBedSize * 0.5f;
            kit.part(garden, "Bed", Shape::Box, {kBedSize, 0.1f, kBedSize}, {x * bed, kGroundTop + 0.05f, z * bed},
                     0x6D4C41);
            for (int i = 0; i < 9; ++i) {
                const float fx = bed + (static_cast<float>(i % 3) - 1) * 1.1f;
                const float fz = bed + (static_cast<float>(i / 3) - 1) * 1.1f;
                kit.part(garden, "Flower_" + std::to_string(i), Shape::Sphere, {0.45f, 0.4f, 0.45f},
                         {x * fx, kGroundTop + 0.3f, z * fz}, kFlowers[static_cast<std::size_t>(i + n) % 4]);
            }
            // Two segments along x on the bed's plaza side, two along z; the runs start apart
            // at the bed's inner corner so their posts do not meet.
            for (int i = 0; i < 2; ++i) {
                const float along = kGardenInner + kFenceWidth * (static_cast<float>(i) + 0.5f);
                ::destruction& made = maker.make(
                    fence(garden, kit, "Fence_" + std::to_string(n++), {x * along, kGroundTop, z * kGardenInner},
                          sz > 0 ? 0.0f : 180.0f),
                    fences);
                wall(made);
                sound_as(made, "fence");
            }
            for (int i = 0; i < 2; ++i) {
                const float along = kGardenInner + 0.2f + kFenceWidth * (static_cast<float>(i) + 0.5f);
                ::destruction& made = maker.make(
                    fence(garden, kit, "Fence_" + std::to_string(n++), {x * kGardenInner, kGroundTop, z * along}, 90.0f * x),
                    fences);
                wall(made);
                sound_as(made, "fence");
            }
        }
}

}  // namespace

void build_breakables(Scene& scene, Gameplay_Script_Handler& gsh, WorldKit& kit) {
    GameObject& coin = break_coin(scene, kit);
    BreakableMaker maker(kit, &coin, SoundManager_Script::effect("crate").clip);

    for (const Ref<GameObject>& entry : gsh.totalLevels_mode2) {
        GameObject* props = entry && entry->child_count() > 0 ? entry->child(0) : nullptr;
        if (!props) continue;
        for (const auto& prop : props->children()) {
            auto* type = prop->get_component<ObjectType>();
            const Kind* kind = type ? breaking(type->task_Type) : nullptr;
            if (!kind) continue;
            BreakableSettings s;
            s.Health = kOneBump;
            s.strength = kTaskPropStrength;
            s.mass = kind->mass;
            s.fragment_budget = kind->budget;
            sound_as(maker.make(*prop, s), prop_sound(type->task_Type));
        }
    }
    gardens(scene, kit, maker);
}

}  // namespace bt::build::destruction
