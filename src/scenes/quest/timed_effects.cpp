// The quest scene's small timed behaviours, put on the built scene: the world hidden behind
// the full-screen panels, the jump cheer that hides itself, the win panel's stars, spinning
// rewards, the tongue line's anchors, a football that snaps back to its spot and the yard's
// props in random variants.
#include <glm/vec3.hpp>

#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/actors/CharacterPickup.h"
#include "game/core/GameLayers.h"
#include "game/effects/Rotate.h"
#include "game/effects/auto_ResetPosition.h"
#include "game/effects/disableAllObjects.h"
#include "game/effects/enableRondomObject.h"
#include "game/effects/lineRender.h"
#include "game/quest/GamePlayUIHandler.h"
#include "scenes/builder/layers.h"
#include "scenes/builder/timed_popups.h"
#include "scenes/prefabs/quest_models.h"
#include "scenes/quest/quest_parts.h"

namespace bt::build::quest {

namespace {
constexpr uint32_t kHay = 0xFBC02D, kBarrel = 0x795548, kHoop = 0x424242, kCart = 0xC62828, kWood = 0xA1887F,
                   kMilk = 0xECEFF1;
constexpr float kBallRadius = 0.2f;
constexpr glm::vec2 kBallSpot{2.5f, -15.5f};  // in front of the dog's start
constexpr float kBallResetSeconds = 6;

// The designated world hiding sits on the HUD's object. The farm's buildings and trees go
// behind a full-screen panel; the ground and the fence stay (the dog stands and is kept in
// by them), and so does everything a quest or the quality rule shows and hides.
void world_hiding(Scene& scene, GamePlayUIHandler& gph) {
    auto& world = gph.game_object().add_component<disableAllObjects>();
    if (GameObject* farm = scene.find_root("Farm"))
        for (const auto& part : farm->children())
            if (!part->name().starts_with("Fence_")) world.disableobject.emplace_back(part.get());
    world.cameravalue = gph.MainCamera;
    gph.disableobect = Ref<disableAllObjects>(&world);
    for (const Ref<GameObject>& panel : {gph.Paused_Panel, gph.winPanel, gph.hornPanel}) {
        if (!panel) continue;
        auto& behind = panel->add_component<disableAllObjects>();
        behind.isDisable = true;
        behind.isEnableondisable = true;
    }
}

void spin(GameObject& o, float degrees_per_second) {
    auto& r = o.add_component<Rotate>();
    r.rot = {0, degrees_per_second, 0};
    r.speed = 1;
}

// The drops of beaten enemies and the coins and bones lying about turn on the spot.
void spinning_rewards(GamePlayUIHandler& gph) {
    for (const Ref<GameObject>& reward : gph.RewardOnDeath)
        if (reward && reward->child(0)) spin(*reward->child(0), 120);  // the model, not the falling body
    if (gph.Mypickups)
        for (const auto& spot : gph.Mypickups->children())
            if (spot->child(0)) spin(*spot->child(0), 90);
}

// The tongue line runs from the mouth to the carried display; every display sits at the same
// spot in the mouth, so the first one anchors the line's end.
void tongue_line(GamePlayUIHandler& gph) {
    CharacterPickup* pickup = gph.charpickup.get();
    if (!pickup || !pickup->tongueLine || pickup->pickupcharacter.empty()) return;
    GameObject& mouth = pickup->tongueLine->game_object();
    pickup->tongueLine->set_position_count(2);
    auto& anchors = mouth.add_component<lineRender>();
    anchors.lineredering = pickup->tongueLine;
    anchors.startPosition = Ref<GameObject>(&mouth);
    anchors.endPosition = pickup->pickupcharacter.front();
}

// A football to kick about near the start; a few seconds after each reset it is back on its
// spot, upright, rolling on with whatever speed it had.
void snapping_football(Scene& scene, WorldKit& kit) {
    GameObject& ball = scene.create_object("Kick_Ball");
    ball.transform().set_position(on_ground(kBallSpot) + glm::vec3(0, kBallRadius, 0));
    // The model stands on its own origin; the body turns about the ball's centre.
    build_football_model(kit, ball).transform().set_local_position({0, -kBallRadius - 0.003f, 0});
    auto& body = ball.add_component<Rigidbody>();
    body.set_mass(0.45f);
    body.set_drag(0.3f);
    body.set_angular_drag(0.6f);
    ball.add_component<SphereCollider>().radius = kBallRadius;
    auto& reset = ball.add_component<auto_ResetPosition>();
    reset.resetobject = Ref<Rigidbody>(&body);
    reset.autoResetTime = kBallResetSeconds;
    put_on_layer(ball, GameLayers::Actors);  // out of the camera's wall rays
}

// Yard clutter, one variant per spot chosen each time the scene starts. Drawn only: the
// spots stand against walls, out of the quests' ways.
GameObject& hay(WorldKit& kit, GameObject& spot) {
    GameObject& g = spot.create_child("Hay");
    kit.part(g, "Bale_0", Shape::Box, {1.4f, 0.7f, 0.9f}, {-0.5f, 0.35f, 0}, kHay);
    kit.part(g, "Bale_1", Shape::Box, {1.4f, 0.7f, 0.9f}, {0.9f, 0.35f, 0.2f}, kHay, {0, 20, 0});
    kit.part(g, "Bale_2", Shape::Box, {1.4f, 0.7f, 0.9f}, {0.1f, 1.05f, 0.05f}, kHay, {0, -8, 0});
    return g;
}

GameObject& barrels(WorldKit& kit, GameObject& spot) {
    GameObject& g = spot.create_child("Barrels");
    const glm::vec3 places[] = {{-0.4f, 0, 0}, {0.35f, 0, 0.2f}, {0, 0, -0.55f}};
    int n = 0;
    for (const glm::vec3& p : places) {
        GameObject& barrel = kit.part(g, "Barrel_" + std::to_string(n++), Shape::Cylinder, {0.6f, 0.9f, 0.6f},
                                      p + glm::vec3(0, 0.45f, 0), kBarrel);
        kit.part(barrel, "Hoop", Shape::Cylinder, {1.04f, 0.06f, 1.04f}, {0, 0.3f, 0}, kHoop);
    }
    return g;
}

GameObject& cart(WorldKit& kit, GameObject& spot) {
    GameObject& g = spot.create_child("Cart");
    kit.part(g, "Tray", Shape::Box, {1.0f, 0.35f, 0.7f}, {0, 0.5f, 0}, kCart, {0, 0, 8});
    kit.part(g, "Wheel", Shape::Cylinder, {0.42f, 0.1f, 0.42f}, {0.6f, 0.21f, 0}, kHoop, {90, 0, 0});
    kit.part(g, "Handle_L", Shape::Box, {0.9f, 0.05f, 0.05f}, {-0.8f, 0.5f, 0.25f}, kWood);
    kit.part(g, "Handle_R", Shape::Box, {0.9f, 0.05f, 0.05f}, {-0.8f, 0.5f, -0.25f}, kWood);
    kit.part(g, "Leg", Shape::Box, {0.05f, 0.35f, 0.5f}, {-0.35f, 0.17f, 0}, kWood);
    return g;
}

GameObject& milk_churns(WorldKit& kit, GameObject& spot) {
    GameObject& g = spot.create_child("Milk_Churns");
    for (int i = 0; i < 2; ++i) {
        GameObject& churn = kit.part(g, "Churn_" + std::to_string(i), Shape::Cylinder, {0.4f, 0.7f, 0.4f},
                                     {-0.3f + 0.55f * static_cast<float>(i), 0.35f, 0}, kMilk);
        kit.part(churn, "Lid", Shape::Cylinder, {0.6f, 0.12f, 0.6f}, {0, 0.56f, 0}, kHoop);
    }
    return g;
}

void yard_props(Scene& scene, WorldKit& kit) {
    struct Spot { const char* name; glm::vec2 at; float yaw; };
    const Spot spots[] = {{"By_The_Barn", {-29, 36}, 15}, {"By_The_House", {31, 41}, -10}, {"By_The_Shed", {36, -38}, 90}};
    GameObject& yard = scene.create_object("Yard_Props");
    for (const Spot& s : spots) {
        GameObject& spot = yard.create_child(s.name);
        spot.transform().set_position(on_ground(s.at));
        spot.transform().set_euler_angles({0, s.yaw, 0});
        auto& pick = spot.add_component<enableRondomObject>();
        for (GameObject* variant : {&hay(kit, spot), &barrels(kit, spot), &cart(kit, spot), &milk_churns(kit, spot)})
            pick.enablerandomobject.emplace_back(variant);
    }
}
}  // namespace

void build_timed_effects(Scene& scene, GamePlayUIHandler& gph, const Hud& hud, WorldKit& kit) {
    world_hiding(scene, gph);
    if (hud.wao)
        self_hiding_popup(*hud.wao, {{"wao_popup", {420, 110}}, {"quest_completed", {480, 120}}, {"slogan_woof", {460, 110}}});
    if (gph.winPanel)
        if (GameObject* window = gph.winPanel->find_child("Window")) popping_stars(Ui(*window), {0, -112}, 3, 0.4f, 0.35f);
    spinning_rewards(gph);
    tongue_line(gph);
    snapping_football(scene, kit);
    yard_props(scene, kit);
}

}  // namespace bt::build::quest
