// The quest table. Each quest template is a hidden object carrying its Quest with the
// quest's actors and collectables as children, so the copy the manager makes on each start
// brings them into the world (references inside, like waypoints and health bars, point into
// the copy). Also here: the two reward drops, the quest levels' scene groups (the paddock of
// levels 19 to 22 and the jump-pad stage of level 23), the dog's start place of level 22 and
// the decorative pickups.
#include "engine/core/engine.h"
#include "engine/core/lifetime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "game/actors/Patrol.h"
#include "game/actors/jumpupword.h"
#include "game/core/GameLayers.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/quest/Quest.h"
#include "game/quest/QuestManager.h"
#include "scenes/builder/layers.h"
#include "scenes/prefabs/quest_models.h"
#include "scenes/quest/quest_parts.h"

namespace bt::build::quest {

namespace {
constexpr float kRewardSeconds = 12;  // a dropped reward lies this long

// Two drops, a coin stack and a bone, under a hidden holder: the templates themselves are
// shown, so their copies are.
void rewards(Scene& scene, GamePlayUIHandler& gph, WorldKit& kit) {
    GameObject& holder = scene.create_object("Reward_Templates");
    for (int kind = 0; kind < 2; ++kind) {
        GameObject& r = holder.create_child(kind == 0 ? "Reward_Coins" : "Reward_Bone");
        build_reward_model(kit, r, kind);
        r.add_component<Rigidbody>().set_mass(2);  // dropped from up high, it falls to the ground
        auto& box = r.add_component<BoxCollider>();
        box.size = {0.6f, 0.4f, 0.6f};
        box.center = {0, 0.2f, 0};
        r.add_component<Lifetime>().seconds = kRewardSeconds;
        put_on_layer(r, GameLayers::Actors);
        gph.RewardOnDeath.emplace_back(&r);
    }
    holder.set_active(false);
}

GameObject& quest_template(GameObject& table, const QuestContent& q, ActorKit& kit) {
    GameObject& t = table.create_child("Quest_" + std::to_string(q.index));
    auto& quest = t.add_component<Quest>();
    quest.objectiveText = q.objective;
    for (const QuestTargetContent& target : q.targets) {
        QuestTarget entry;
        entry.targetIcon = target.icon;
        entry.animalType = target.kind;
        entry.targetCount = target.count;
        quest.questTargets.push_back(entry);
    }
    int n = 0;
    for (const QuestActorContent& a : q.actors) {
        GameObject& actor = build_actor(t, q, a, kit, n++);
        put_on_layer(actor, GameLayers::Actors);
        // A fighter's marker is for a map view, not for the player's camera.
        if (const auto* patrol = actor.get_component<Patrol>(); patrol && patrol->map)
            put_on_layer(*patrol->map, GameLayers::MapMarkers);
    }
    t.set_active(false);
    return t;
}

// Quest levels 19 to 22 play in a paddock marked by hay bales and flags.
GameObject& paddock(Scene& scene, WorldKit& kit) {
    GameObject& g = scene.create_object("Quest_Level_Paddock");
    int n = 0;
    for (float x : {-20.0f, 20.0f})
        for (float z : {6.0f, 42.0f}) {
            kit.block(g, "Hay_Bale_" + std::to_string(n), {2, 1, 1}, {x, 0.5f, z}, 0xFBC02D);
            GameObject& pole = kit.part(g, "Flag_Pole_" + std::to_string(n++), Shape::Cylinder, {0.08f, 3, 0.08f},
                                        {x, 1.5f, z + 1.2f}, 0xEEEEEE);
            kit.part(pole, "Flag", Shape::Box, {8, 0.15f, 0.05f}, {0.3f, 0.4f, 0}, 0xE53935);
        }
    return g;
}

// Quest level 23's stage by the jump pad: a bench for the onlookers and a banner arch.
GameObject& jump_stage(Scene& scene, WorldKit& kit) {
    GameObject& g = scene.create_object("Jump_Stage");
    kit.block(g, "Bench", {0.8f, 0.5f, 4}, {34, 0.25f, 10}, 0x8D6E63);
    kit.part(g, "Arch_L", Shape::Cylinder, {0.15f, 4, 0.15f}, {25, 2, 13}, 0xFFFFFF);
    kit.part(g, "Arch_R", Shape::Cylinder, {0.15f, 4, 0.15f}, {31, 2, 13}, 0xFFFFFF);
    kit.part(g, "Banner", Shape::Box, {6.4f, 0.8f, 0.1f}, {28, 4, 13}, 0x1E88E5);
    return g;
}

// Bones and coins lying about the farm, for looks only (the quality rule hides them on small devices).
GameObject& decorations(Scene& scene, WorldKit& kit) {
    GameObject& g = scene.create_object("Mypickups");
    const glm::vec2 places[] = {{-6, -14}, {8, -8}, {-30, -2}, {24, 26}, {-4, 30}, {40, 6}};
    int n = 0;
    for (const glm::vec2& p : places) {
        GameObject& spot = g.create_child("Pickup_" + std::to_string(n));
        spot.transform().set_position(on_ground(p));
        build_reward_model(kit, spot, n++ % 2);
    }
    return g;
}

// The jump button belongs to the HUD, the pad to the running quest's copy: a press goes to
// the pad that is out in the world.
void wire_jump_button(GamePlayUIHandler& gph) {
    if (!gph.jumpbtn) return;
    Button* b = gph.jumpbtn->get_component<Button>();
    if (!b) b = &gph.jumpbtn->add_component<Button>();
    b->add_listener([] {
        if (auto* pad = Engine::get().find_object_of_type<jumpupword>()) pad->jumpscalingpresed();
    });
}
}  // namespace

void build_quest_table(Scene& scene, const GameContent& content, QuestManager& manager, ActorKit& kit) {
    rewards(scene, kit.gph, kit.kit);

    GameObject& table = scene.create_object("Quests");
    for (const QuestContent& q : content.quests) manager.quests.emplace_back(quest_template(table, q, kit).get_component<Quest>());

    // Shown as built: outside the quest levels the manager leaves them as they are.
    manager.objectstoactive.emplace_back(&paddock(scene, kit.kit));
    manager.objectstoactive.emplace_back(&jump_stage(scene, kit.kit));

    GameObject& start = scene.create_object("playerstartPosition");
    start.transform().set_position(kPlayerStart);
    kit.kit.part(start, "Marker", Shape::Cylinder, {1.6f, 0.04f, 1.6f}, {0, 0.03f, 0}, 0x00E676);
    manager.playerstartPosition = Ref<GameObject>(&start);
    start.set_active(false);  // shown when the horn panel opens

    kit.gph.Mypickups = Ref<GameObject>(&decorations(scene, kit.kit));
    wire_jump_button(kit.gph);
}

}  // namespace bt::build::quest
