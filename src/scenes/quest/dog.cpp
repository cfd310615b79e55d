// The quest scene's dog: the shared dog prefab in the chosen coat, with the pickup display in
// its mouth (a carried football, food bowl or golden ticket, the tongue and its line), three
// horn sets on its head, the demo's pilot, and the follow camera rig whose three buttons
// pick the follow point. The on-screen jump and attack buttons drive its controller.
#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/button.h"
#include "game/actors/CharacterPickup.h"
#include "game/camera/CameraManager.h"
#include "game/core/GameLayers.h"
#include "game/menu/Dog_material_set.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/quest/QuestAutopilot.h"
#include "scenes/builder/dog_textures.h"
#include "scenes/builder/layers.h"
#include "scenes/prefabs/camera_rig.h"
#include "scenes/prefabs/dog_prefab.h"
#include "scenes/prefabs/quest_models.h"
#include "scenes/quest/quest_parts.h"
#include "sdk/animal/animal_controller.h"

namespace bt::build::quest {

namespace {
void wire(GameObject* button_object, Component& target, std::string_view operation) {
    if (!button_object) return;
    Button* b = button_object->get_component<Button>();
    if (!b) b = &button_object->add_component<Button>();
    b->add_handler(target, operation);
}

// The mouth under the dog's head: the carried displays (0 football, 1 food, 2 ticket), the
// tongue shown in the football quest, the tongue's lick and the line to what it holds.
void mouth(GameObject& dog, WorldKit& kit, CharacterPickup& pickup) {
    GameObject* head = dog.find_child("Model/Head");
    GameObject& m = (head ? *head : dog).create_child("Mouth");
    m.transform().set_local_position(head ? glm::vec3(0, -0.12f, 0.3f) : glm::vec3(0, 0.62f, 0.82f));

    GameObject& football = m.create_child("Carried_Football");
    build_football_model(kit, football);
    GameObject& food = m.create_child("Carried_Food");
    build_food_model(kit, food);
    GameObject& ticket = m.create_child("Carried_Ticket");
    build_ticket_model(kit, ticket);
    // Held out in front of the snout, where the follow camera sees it past the dog's head.
    for (GameObject* shown : {&football, &food, &ticket}) {
        shown->transform().set_local_position({0, 0.04f, 0.26f});
        shown->transform().set_local_scale(glm::vec3(0.8f));
        pickup.pickupcharacter.emplace_back(shown);
    }

    GameObject& tongue = kit.part(m, "toungs", Shape::Box, {0.1f, 0.02f, 0.18f}, {0, -0.06f, 0.1f}, 0xF06292);
    pickup.toungs = Ref<GameObject>(&tongue);

    auto& lick = m.add_component<Animator>();
    lick.add_state("Lick", 0.5f);
    lick.add_state("Hold");
    lick.add_transition({"Lick", "Hold", {}, true});
    pickup.animatorfortounge = Ref<Animator>(&lick);

    auto& line = m.add_component<LineRenderer>();
    line.width = 0.05f;
    line.color = {0.94f, 0.38f, 0.57f, 1};
    line.set_enabled(false);
    pickup.tongueLine = Ref<LineRenderer>(&line);
}
}  // namespace

GameObject& build_quest_dog(Scene& scene, const GameContent& content, GamePlayUIHandler& gph, WorldKit& kit,
                            const Hud& hud) {
    MaterialPtr coat = make_dog_material();
    GameObject& dog = ::build_dog(scene, coat);
    dog.transform().set_position(kDogStart);
    auto& coat_set = dog.add_component<Dog_material_set>();
    coat_set.Dog_mat = coat;
    coat_set.Dog_textures = make_dog_textures(content);
    dog.add_component<QuestAutopilot>();  // idle until the demo asks it to play

    auto& pickup = dog.add_component<CharacterPickup>();
    mouth(dog, kit, pickup);
    // Under the drawn model, so the horns fall with the dog when it goes down.
    GameObject* model = dog.find_child("Model");
    for (int set = 0; set < 3; ++set) pickup.horns.emplace_back(&build_horn_model(kit, model ? *model : dog, set));
    gph.charpickup = Ref<CharacterPickup>(&pickup);

    if (auto* controller = dog.get_component<AnimalController>()) {
        wire(hud.jump_control, *controller, "jump");
        wire(hud.attack_control, *controller, "attack");
    }

    put_on_layer(dog, GameLayers::Actors);  // out of the camera's wall rays
    GameObject& rig = build_camera_rig(scene, dog);
    if (auto* cameras = rig.get_component<CameraManager>()) {
        cameras->l_CamButton = Ref<GameObject>(hud.cam_left);
        cameras->r_CamButton = Ref<GameObject>(hud.cam_right);
        cameras->m_CamButton = Ref<GameObject>(hud.cam_main);
        wire(hud.cam_left, *cameras, "LeftCameraON");
        wire(hud.cam_right, *cameras, "RightCameraON");
        wire(hud.cam_main, *cameras, "MainCameraON");
    }
    gph.MainCamera = Ref<Camera>(camera_rig_camera(rig));
    if (gph.MainCamera) gph.MainCamera->culling_mask = GameLayers::PlayerView;
    return dog;
}

}  // namespace bt::build::quest
