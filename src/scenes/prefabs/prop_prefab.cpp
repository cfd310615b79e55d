#include "scenes/prefabs/prop_prefab.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/SoundManager_Script.h"
#include "game/destruction/ObjectType.h"
#include "game/destruction/PropSound.h"
#include "sdk/animal/bite_target.h"

namespace {

using bt::build::Shape;

struct Part {
    Shape shape;
    glm::vec3 size;      // edges, or diameters and height
    glm::vec3 position;  // centre, metres above the prop's foot
    uint32_t rgb;
    glm::vec3 euler{0.0f};
};

using Look = std::vector<Part>;

// A small side table that plates and cups stand on.
Look on_table(Look items) {
    Look look{{Shape::Box, {0.9f, 0.06f, 0.9f}, {0, 0.50f, 0}, 0x8D6E63},
              {Shape::Cylinder, {0.1f, 0.47f, 0.1f}, {0, 0.235f, 0}, 0x6D4C41}};
    look.insert(look.end(), items.begin(), items.end());
    return look;
}

// Indexed by Task_Type.
const std::array<Look, kTaskTypeCount>& looks() {
    static const std::array<Look, kTaskTypeCount> table = {{
        // Break_Boxes: a taped cardboard box, in a deep orange the paving does not share
        {{Shape::Box, {0.7f, 0.7f, 0.7f}, {0, 0.35f, 0}, 0xE07B24}, {Shape::Box, {0.72f, 0.05f, 0.2f}, {0, 0.70f, 0}, 0xFFF3C4}},
        // Break_Crates: a slatted wooden crate
        {{Shape::Box, {0.9f, 0.9f, 0.9f}, {0, 0.45f, 0}, 0x9A6B3F}, {Shape::Box, {0.95f, 0.12f, 0.95f}, {0, 0.45f, 0}, 0x6E4A2A}},
        // Break_bottles: a green bottle with a neck and a cap
        {{Shape::Cylinder, {0.22f, 0.4f, 0.22f}, {0, 0.20f, 0}, 0x2E8B57},
         {Shape::Cylinder, {0.1f, 0.18f, 0.1f}, {0, 0.49f, 0}, 0x2E8B57},
         {Shape::Cylinder, {0.11f, 0.04f, 0.11f}, {0, 0.60f, 0}, 0xD4AF37}},
        // Break_Water_melons
        {{Shape::Sphere, {0.6f, 0.5f, 0.75f}, {0, 0.25f, 0}, 0x2F7D32}, {Shape::Sphere, {0.62f, 0.3f, 0.4f}, {0, 0.3f, 0}, 0x66BB6A}},
        // Break_Statues: a figure on a pedestal
        {{Shape::Box, {0.8f, 0.5f, 0.8f}, {0, 0.25f, 0}, 0x9E9E9E},
         {Shape::Cylinder, {0.45f, 1.0f, 0.45f}, {0, 1.0f, 0}, 0xCFCFCF},
         {Shape::Sphere, {0.4f, 0.4f, 0.4f}, {0, 1.7f, 0}, 0xCFCFCF}},
        // Break_Barrels: a barrel with two iron hoops
        {{Shape::Cylinder, {0.7f, 1.0f, 0.7f}, {0, 0.5f, 0}, 0x8B5A2B},
         {Shape::Cylinder, {0.72f, 0.08f, 0.72f}, {0, 0.2f, 0}, 0x404040},
         {Shape::Cylinder, {0.72f, 0.08f, 0.72f}, {0, 0.8f, 0}, 0x404040}},
        // Scare_Hit_kids: legs, a red shirt and a head
        {{Shape::Cylinder, {0.3f, 0.5f, 0.3f}, {0, 0.25f, 0}, 0x3050A0},
         {Shape::Cylinder, {0.4f, 0.5f, 0.3f}, {0, 0.75f, 0}, 0xE05050},
         {Shape::Sphere, {0.32f, 0.32f, 0.32f}, {0, 1.16f, 0}, 0xF1C27D}},
        // Break_plants: a potted bush
        {{Shape::Cylinder, {0.45f, 0.4f, 0.45f}, {0, 0.2f, 0}, 0xB5651D}, {Shape::Sphere, {0.8f, 0.7f, 0.8f}, {0, 0.75f, 0}, 0x3CB043}},
        // Collect_Coins: a big coin standing on its edge, floating
        {{Shape::Cylinder, {0.7f, 0.1f, 0.7f}, {0, 0.75f, 0}, 0xFFD700, {90, 0, 0}}},
        // Break_Vase
        {{Shape::Sphere, {0.5f, 0.6f, 0.5f}, {0, 0.3f, 0}, 0x3F6FD8}, {Shape::Cylinder, {0.25f, 0.3f, 0.25f}, {0, 0.7f, 0}, 0x3F6FD8}},
        // Hit_Ball: a red ball with a white band
        {{Shape::Sphere, {0.55f, 0.55f, 0.55f}, {0, 0.275f, 0}, 0xE53935},
         {Shape::Cylinder, {0.56f, 0.06f, 0.56f}, {0, 0.275f, 0}, 0xFFFFFF}},
        // Pop_Balloon: a balloon on a string, tied to a weight
        {{Shape::Sphere, {0.5f, 0.6f, 0.5f}, {0, 1.4f, 0}, 0xFF4081},
         {Shape::Cylinder, {0.02f, 1.1f, 0.02f}, {0, 0.55f, 0}, 0xEEEEEE},
         {Shape::Box, {0.12f, 0.1f, 0.12f}, {0, 0.05f, 0}, 0x555555}},
        // Hit_cushion
        {{Shape::Box, {0.7f, 0.2f, 0.7f}, {0, 0.1f, 0}, 0x8E44AD}, {Shape::Sphere, {0.1f, 0.05f, 0.1f}, {0, 0.21f, 0}, 0x5B2C6F}},
        // Break_lamp: a standing lamp
        {{Shape::Cylinder, {0.4f, 0.06f, 0.4f}, {0, 0.03f, 0}, 0x333333},
         {Shape::Cylinder, {0.06f, 1.2f, 0.06f}, {0, 0.66f, 0}, 0x333333},
         {Shape::Cylinder, {0.45f, 0.3f, 0.45f}, {0, 1.35f, 0}, 0xFFE082}},
        // Crush_laptop: an open laptop
        {{Shape::Box, {0.5f, 0.04f, 0.35f}, {0, 0.02f, 0}, 0x9E9E9E},
         {Shape::Box, {0.5f, 0.33f, 0.03f}, {0, 0.19f, 0.16f}, 0x424242, {-10, 0, 0}}},
        // Break_plates: a stack of plates on a side table
        on_table({{Shape::Cylinder, {0.4f, 0.03f, 0.4f}, {0, 0.545f, 0}, 0xFAFAFA},
                  {Shape::Cylinder, {0.4f, 0.03f, 0.4f}, {0, 0.58f, 0}, 0xFAFAFA},
                  {Shape::Cylinder, {0.4f, 0.03f, 0.4f}, {0, 0.615f, 0}, 0xFAFAFA}}),
        // Break_cups: a cup on a side table
        on_table({{Shape::Cylinder, {0.16f, 0.18f, 0.16f}, {0, 0.62f, 0}, 0xFFFFFF},
                  {Shape::Box, {0.04f, 0.1f, 0.06f}, {0.1f, 0.62f, 0}, 0xFFFFFF}}),
        // Hit_dustbin: a bin with its lid
        {{Shape::Cylinder, {0.55f, 0.8f, 0.55f}, {0, 0.4f, 0}, 0x2E7D32},
         {Shape::Cylinder, {0.6f, 0.06f, 0.6f}, {0, 0.83f, 0}, 0x1B5E20}},
        // Eat_Apple
        {{Shape::Sphere, {0.3f, 0.3f, 0.3f}, {0, 0.15f, 0}, 0xD32F2F}, {Shape::Cylinder, {0.03f, 0.08f, 0.03f}, {0, 0.32f, 0}, 0x5D4037}},
        // Hit_Can: a red can
        {{Shape::Cylinder, {0.16f, 0.24f, 0.16f}, {0, 0.12f, 0}, 0xC62828},
         {Shape::Cylinder, {0.15f, 0.01f, 0.15f}, {0, 0.245f, 0}, 0xBDBDBD}},
        // Hit_Pumpkin
        {{Shape::Sphere, {0.7f, 0.5f, 0.7f}, {0, 0.25f, 0}, 0xFF8C00}, {Shape::Cylinder, {0.06f, 0.12f, 0.06f}, {0, 0.54f, 0}, 0x33691E}},
        // Hit_Trophy: a golden cup with handles on a wooden base
        {{Shape::Box, {0.35f, 0.12f, 0.35f}, {0, 0.06f, 0}, 0x5D4037},
         {Shape::Cylinder, {0.08f, 0.2f, 0.08f}, {0, 0.22f, 0}, 0xFFC107},
         {Shape::Cylinder, {0.3f, 0.3f, 0.3f}, {0, 0.47f, 0}, 0xFFC107},
         {Shape::Box, {0.44f, 0.06f, 0.06f}, {0, 0.5f, 0}, 0xFFC107}},
    }};
    return table;
}

}  // namespace

bt::GameObject& PropFactory::build(bt::GameObject& parent, std::string name, Task_Type type, int reward,
                                   const glm::vec3& position) {
    const int index = static_cast<int>(type);
    const bool known = index >= 0 && index < kTaskTypeCount;
    if (!known) bt::log("PropFactory: ", name, " has the unknown task type ", index, "; drawn as a box");
    const Look& look = looks()[known ? static_cast<std::size_t>(index) : 0];

    bt::GameObject& prop = parent.create_child(std::move(name));
    prop.transform().set_local_position(position);

    // Child 0, the look, goes when the prop is broken; the root keeps the trigger and the sound.
    bt::GameObject& visible = prop.create_child("Look");
    glm::vec3 lo(1e9f), hi(-1e9f);
    int n = 0;
    for (const Part& p : look) {
        const glm::vec3 size = p.size * kLookScale, at = p.position * kLookScale;
        kit_.part(visible, "Part" + std::to_string(n++), p.shape, size, at, p.rgb, p.euler);
        // Rotated parts are bounded by their largest side, whichever way they turn.
        const glm::vec3 half = p.euler == glm::vec3(0.0f) ? size * 0.5f : glm::vec3(std::max({size.x, size.y, size.z}) * 0.5f);
        lo = glm::min(lo, at - half);
        hi = glm::max(hi, at + half);
    }

    auto& trigger = prop.add_component<bt::BoxCollider>();
    trigger.is_trigger = true;
    trigger.center = (lo + hi) * 0.5f;
    trigger.size = glm::max(hi - lo + glm::vec3(2 * kTriggerMargin), glm::vec3(kMinTriggerSide));

    // The kinds that are hit rather than broken are solid while their look stands, so the dog
    // bumps them (and its bumps sound); the box goes with the look. A kinematic body on the root
    // brings the bumps to the ObjectType there.
    if (known && ObjectType::plays_hit_sound(type)) {
        auto& body = prop.add_component<bt::Rigidbody>();
        body.set_kinematic(true);
        auto& solid = visible.add_component<bt::BoxCollider>();
        solid.center = (lo + hi) * 0.5f;
        solid.size = glm::max(hi - lo, glm::vec3(0.05f));
    }

    // The bite aims at the trigger's footprint; once the hit has spent the prop (its trigger
    // switched off) the bite looks past it.
    auto& aim = prop.add_component<bt::BiteTarget>();
    aim.center = trigger.center;
    aim.radius = 0.5f * std::max(trigger.size.x, trigger.size.z);
    aim.collider = bt::Ref<bt::Collider>(&trigger);

    auto& object_type = prop.add_component<ObjectType>();
    object_type.task_Type = type;
    object_type.Reward = reward;

    auto& sound = prop.add_component<bt::AudioSource>();
    const SoundEffect& effect = SoundManager_Script::effect(prop_sound(type));
    sound.clip = effect.clip ? effect.clip : hit_clip_;
    sound.play_on_awake = false;
    sound.spatial = true;  // heard from where it stands

    glows_.dress(prop, visible, prop, std::max(trigger.size.x, trigger.size.z) + kGlowMargin);
    return prop;
}
