// The quests' collectables and the jump pad. A collectable is its model with a trigger box
// under it: footballs are picked up with the tongue and counted when the dog drops them, food
// and golden tickets are counted a few seconds after the dog touches them. The jump pad's
// trigger runs the five-jump mini-game with a goat that jumps on it.
#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/Disable.h"
#include "game/actors/FootBallTriger.h"
#include "game/actors/jumpupword.h"
#include "game/core/AnimalType.h"
#include "game/quest/GamePlayUIHandler.h"
#include "scenes/prefabs/quest_models.h"
#include "scenes/quest/quest_parts.h"

namespace bt::build::quest {

namespace {
// Which of the dog's carried displays shows the collectable (see dog.cpp).
constexpr int kFootballDisplay = 0, kFoodDisplay = 1, kTicketDisplay = 2;
constexpr float kPickupGlow = 2.2f;  // the light disc's diameter, metres

constexpr float kPadSide = 2.4f;  // the octagon's width across, inside the 2.5 m frame
constexpr float kPadTop = 0.43f;  // the mat's height

GameObject& trigger_box(GameObject& o, const char* name, const glm::vec3& size) {
    GameObject& t = o.create_child(name);
    auto& box = t.add_component<BoxCollider>();
    box.is_trigger = true;
    box.size = size;
    box.center = {0, size.y * 0.5f, 0};
    return t;
}

// A small white goat, built from the kit's shapes, that does the jumping.
GameObject& goat(WorldKit& kit, GameObject& parent) {
    GameObject& g = parent.create_child("Goat");
    kit.part(g, "Body", Shape::Box, {0.45f, 0.4f, 0.8f}, {0, 0.6f, 0}, 0xFAFAFA);
    kit.part(g, "Head", Shape::Box, {0.25f, 0.28f, 0.3f}, {0, 0.9f, 0.45f}, 0xFAFAFA);
    kit.part(g, "Horn_L", Shape::Cylinder, {0.05f, 0.2f, 0.05f}, {-0.07f, 1.1f, 0.4f}, 0x8D6E63);
    kit.part(g, "Horn_R", Shape::Cylinder, {0.05f, 0.2f, 0.05f}, {0.07f, 1.1f, 0.4f}, 0x8D6E63);
    for (float x : {-0.15f, 0.15f})
        for (float z : {-0.3f, 0.3f}) kit.part(g, "Leg", Shape::Cylinder, {0.08f, 0.4f, 0.08f}, {x, 0.2f, z}, 0xEEEEEE);
    return g;
}
}  // namespace

GameObject& build_collectable(GameObject& parent, const QuestActorContent& actor, ActorKit& kit, int n) {
    const char* what = actor.role == QuestActorRole::Football ? "Football" : actor.role == QuestActorRole::Food ? "Food"
                                                                                                                 : "Ticket";
    GameObject& c = parent.create_child(std::string(what) + "_" + std::to_string(n));
    c.transform().set_local_position(on_ground(actor.position));
    c.transform().set_local_euler_angles({0, actor.yaw, 0});
    switch (actor.role) {
        case QuestActorRole::Food: build_food_model(kit.kit, c); break;
        case QuestActorRole::Ticket: build_ticket_model(kit.kit, c); break;
        default: build_football_model(kit.kit, c); break;
    }

    GameObject& trigger = trigger_box(c, "Pickup_Trigger", {1.6f, 1.5f, 1.6f});
    auto& type = trigger.add_component<AnimalType>();
    type.Animtype = actor.kind;
    type.AnimalIcon = std::string("icon_") + (actor.role == QuestActorRole::Football ? "football" : what);
    kit.glows.dress(trigger, c, c, kPickupGlow);
    auto& pick = trigger.add_component<FootBallTriger>();
    pick.scale = glm::vec3(0.6f);  // the dropped copy, as big as the one in the mouth
    if (actor.role == QuestActorRole::Football) {
        pick.indexopenobject = kFootballDisplay;
    } else {
        pick.indexopenobject = actor.role == QuestActorRole::Food ? kFoodDisplay : kTicketDisplay;
        pick.directCounting = true;
        pick.isusedanimator = false;
    }
    if (actor.role == QuestActorRole::Food) trigger.add_component<Disable>().isFood = true;
    return c;
}

GameObject& build_jump_pad(GameObject& parent, const QuestActorContent& actor, ActorKit& kit) {
    GameObject& pad = parent.create_child("Jump_Pad");
    pad.transform().set_local_position(on_ground(actor.position));
    pad.transform().set_local_euler_angles({0, actor.yaw, 0});
    build_jump_pad_model(kit.kit, pad);
    // The mat is solid, so the dog stands on it (and steps up its rim): two square slabs turned
    // 45 degrees to each other make an octagon about as round as the frame.
    for (float turn : {0.0f, 45.0f}) {
        GameObject& slab = pad.create_child(turn == 0 ? "Pad_Top" : "Pad_Top_Turned");
        slab.transform().set_local_euler_angles({0, turn, 0});
        auto& top = slab.add_component<BoxCollider>();
        top.size = {kPadSide, kPadTop, kPadSide};
        top.center = {0, 0.5f * kPadTop, 0};
    }

    // The goat stands on the pad until the game starts; then it is shown and jumps.
    GameObject& jumper = goat(kit.kit, pad);
    jumper.transform().set_local_position({0, 0.5f, 0});
    auto& body = jumper.add_component<Rigidbody>();
    body.set_mass(30);
    body.set_constraints(RigidbodyConstraints::FreezeRotation);
    auto& feet = jumper.add_component<BoxCollider>();
    feet.size = {0.5f, 1.1f, 0.9f};
    feet.center = {0, 0.55f, 0};
    auto& hop = jumper.add_component<Animator>();
    hop.add_parameter("jump", AnimatorParamKind::Bool);
    hop.add_state("Stand");
    hop.add_state("Jump");
    using Test = AnimatorCondition::Test;
    hop.add_transition({"Stand", "Jump", {{"jump", Test::If, 0}}, false});
    hop.add_transition({"Jump", "Stand", {{"jump", Test::IfNot, 0}}, false});
    jumper.set_active(false);

    auto& game = trigger_box(pad, "Pad_Trigger", {3, 2, 3}).add_component<jumpupword>();
    game.jumpForece = {6, 7, 8, 9, 11};
    game.waitTime = {1.4f, 1.6f, 1.8f, 2.0f, 2.4f};
    game.rigid = Ref<Rigidbody>(&body);
    game.animator = Ref<Animator>(&hop);
    game.jumpbtn = kit.gph.jumpbtn;
    game.wao = Ref<GameObject>(kit.wao);
    return pad;
}

}  // namespace bt::build::quest
