// The destruction scene's small timed behaviours, put on the built scene: slogans and hurt
// messages that hide themselves, the complete panel's stars, and the houses' rooftops in
// random variants (one of them a little wind turbine that never stops turning), and the
// town held still behind the full-screen panels.
#include <cmath>
#include <string>

#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/effects/HoldWorldBehindPanel.h"
#include "game/effects/Rotate.h"
#include "game/effects/enableRondomObject.h"
#include "scenes/builder/timed_popups.h"
#include "scenes/destruction/destruction_parts.h"

namespace bt::build::destruction {

namespace {
constexpr uint32_t kBrick = 0x8D4A3C, kMetal = 0x90A4AE, kDark = 0x37474F, kWhite = 0xF5F5F5, kTank = 0x5D8AA8;
constexpr float kRoofTop = 0.745f;  // the roof's top in a house's unit height (see town.cpp)

GameObject& chimney(WorldKit& kit, GameObject& spot) {
    GameObject& g = spot.create_child("Chimney");
    kit.part(g, "Stack", Shape::Box, {0.6f, 1.2f, 0.6f}, {1.4f, 0.6f, 1.2f}, kBrick);
    kit.part(g, "Cap", Shape::Box, {0.75f, 0.12f, 0.75f}, {1.4f, 1.26f, 1.2f}, kDark);
    return g;
}

GameObject& antenna(WorldKit& kit, GameObject& spot) {
    GameObject& g = spot.create_child("Antenna");
    kit.part(g, "Mast", Shape::Cylinder, {0.06f, 1.8f, 0.06f}, {-1.2f, 0.9f, 0.8f}, kMetal);
    for (int i = 0; i < 3; ++i)
        kit.part(g, "Bar_" + std::to_string(i), Shape::Box, {0.9f - 0.2f * static_cast<float>(i), 0.04f, 0.04f},
                 {-1.2f, 1.2f + 0.25f * static_cast<float>(i), 0.8f}, kMetal);
    return g;
}

GameObject& water_tank(WorldKit& kit, GameObject& spot) {
    GameObject& g = spot.create_child("Water_Tank");
    for (float x : {-0.4f, 0.4f})
        for (float z : {-0.4f, 0.4f}) kit.part(g, "Leg", Shape::Box, {0.08f, 0.6f, 0.08f}, {x, 0.3f, z}, kDark);
    kit.part(g, "Tank", Shape::Cylinder, {1.3f, 1.0f, 1.3f}, {0, 1.1f, 0}, kTank);
    kit.part(g, "Lid", Shape::Cylinder, {1.4f, 0.1f, 1.4f}, {0, 1.65f, 0}, kDark);
    return g;
}

GameObject& wind_turbine(WorldKit& kit, GameObject& spot) {
    GameObject& g = spot.create_child("Wind_Turbine");
    kit.part(g, "Pole", Shape::Cylinder, {0.1f, 1.6f, 0.1f}, {0, 0.8f, 0}, kWhite);
    GameObject& hub = g.create_child("Hub");
    hub.transform().set_local_position({0, 1.6f, -0.1f});
    kit.part(hub, "Nose", Shape::Sphere, glm::vec3(0.18f), {0, 0, 0}, kWhite);
    for (int i = 0; i < 3; ++i) {
        const float a = glm::radians(120.0f * static_cast<float>(i));
        kit.part(hub, "Blade_" + std::to_string(i), Shape::Box, {0.12f, 0.7f, 0.03f},
                 {0.35f * std::sin(a), 0.35f * std::cos(a), 0}, kWhite, {0, 0, -120.0f * static_cast<float>(i)});
    }
    auto& turn = hub.add_component<Rotate>();
    turn.rot = {0, 0, 150};  // about the hub's own axis, facing the street
    turn.speed = 1;
    return g;
}

// Each house gets one of four things on its roof, chosen anew each time the scene starts.
void rooftops(Scene& scene, WorldKit& kit) {
    GameObject* town = scene.find_root("Town");
    if (!town) return;
    GameObject& roofs = scene.create_object("Rooftops");
    for (const auto& house : town->children()) {
        if (!house->name().starts_with("House_")) continue;
        const Transform& t = house->transform();  // at the house's centre, scaled to its size
        GameObject& spot = roofs.create_child("Roof_" + house->name().substr(6));
        spot.transform().set_position(t.position() + glm::vec3(0, kRoofTop * t.local_scale().y, 0));
        auto& pick = spot.add_component<enableRondomObject>();
        for (GameObject* variant : {&chimney(kit, spot), &antenna(kit, spot), &water_tank(kit, spot), &wind_turbine(kit, spot)})
            pick.enablerandomobject.emplace_back(variant);
    }
}
}  // namespace

void build_timed_effects(Scene& scene, Gameplay_Script_Handler& gsh, WorldKit& kit) {
    if (gsh.Slogans)
        self_hiding_popup(gsh.Slogans->game_object(),
                          {{"slogan_woof", {460, 110}}, {"wao_popup", {420, 110}}, {"quest_completed", {480, 120}}});
    if (gsh.Hurt_Slogan) self_hiding_popup(gsh.Hurt_Slogan->game_object(), {{"slogan_ouch", {400, 90}}});
    if (gsh.level_complete)
        if (GameObject* window = gsh.level_complete->find_child("Window")) popping_stars(Ui(*window), {0, -192}, 3, 0.5f, 0.4f);
    rooftops(scene, kit);
    // Behind the pause, fail and complete panels the town stands still, dimmed.
    for (const Ref<GameObject>& panel : {gsh.pause_dailoug, gsh.level_fail, gsh.level_complete})
        if (panel) panel->add_component<HoldWorldBehindPanel>();
}

}  // namespace bt::build::destruction
