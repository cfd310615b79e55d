// The destruction scene's dog: the shared dog prefab with the hit handler and the chosen coat
// added, hidden with its follow camera rig until the level spawns it; the on-screen jump and attack
// buttons drive its controller. An overview camera shows the town until then.
#include "engine/physics/capsule_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/camera/CameraManager.h"
#include "game/core/GameLayers.h"
#include "game/destruction/CollisionHandler.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/destruction/TaskAutopilot.h"
#include "game/menu/Dog_material_set.h"
#include "scenes/builder/dog_textures.h"
#include "scenes/builder/layers.h"
#include "scenes/destruction/destruction_parts.h"
#include "scenes/prefabs/camera_rig.h"
#include "scenes/prefabs/dog_prefab.h"
#include "sdk/animal/animal_controller.h"

namespace bt::build::destruction {

namespace {
void wire(GameObject* button_object, Component& target, std::string_view operation) {
    if (!button_object) return;
    Button* b = button_object->get_component<Button>();
    if (!b) b = &button_object->add_component<Button>();
    b->add_handler(target, operation);
}

// Above the jump and attack buttons, one camera button at a time; each moves the camera on
// to the next follow point (main, left, right, main) and shows the button for the one after.
void build_camera_buttons(GameObject& controls, CameraManager& rig) {
    struct CamButton {
        const char* name;
        float arrow_degrees;  // the arrow under the camera: left, right or back behind the dog
        const char* operation;
        Ref<GameObject> CameraManager::*field;
    };
    const CamButton buttons[] = {{"L_CamButton", -90.0f, "LeftCameraON", &CameraManager::l_CamButton},
                          {"R_CamButton", 90.0f, "RightCameraON", &CameraManager::r_CamButton},
                          {"M_CamButton", 180.0f, "MainCameraON", &CameraManager::m_CamButton}};
    Ui parent(controls);
    for (const CamButton& s : buttons) {
        // The camera picture, as on the quest HUD, with an arrow to the follow point it moves to.
        Ui b = parent.child(s.name);
        b.at({0.5f, 1}, {0, 64}, {110, 84}).image("button_camera").button(rig, s.operation);
        Ui arrow = b.child("Arrow").at({0.5f, 0}, {0, 26}, {36, 36}).image("target_arrow", {0.3f, 0.3f, 0.3f, 1});
        arrow.object().get_component<Image>()->rotation = s.arrow_degrees;
        arrow.object().get_component<Image>()->raycast_target = false;
        rig.*s.field = Ref<GameObject>(&b.object());
        b.active(s.field == &CameraManager::l_CamButton);
    }
}
}  // namespace

void build_player(Scene& scene, const GameContent& content, Gameplay_Script_Handler& gsh,
               const CoinEffect& coins) {
    // Seen from above the south road while the loading overlay and the objective are up.
    GameObject& overview = scene.create_object("Town_Camera");
    overview.transform().set_position({0, 18, -40});
    overview.transform().look_at({0, kGroundTop, 0});
    auto& overview_camera = overview.add_component<Camera>();
    overview_camera.depth = -1;

    MaterialPtr coat = make_dog_material();
    GameObject& dog = ::build_dog(scene, coat);
    dog.transform().set_position({0, kGroundTop, -22});
    // The props that are hit rather than broken sound at every bump of an "Animal"; the dog's
    // body is tagged "Player", so a copy of its capsule on a child carries that tag.
    if (auto* capsule = dog.get_component<CapsuleCollider>()) {
        GameObject& body = dog.create_child("Animal_Body");
        body.set_tag("Animal");
        auto& shape = body.add_component<CapsuleCollider>();
        shape.direction = capsule->direction;
        shape.radius = capsule->radius;
        shape.height = capsule->height;
        shape.center = capsule->center;
    }
    auto& hits = dog.add_component<CollisionHandler>();
    hits.Coin_Anim = Ref<GameObject>(coins.coin_anim);
    hits.Coin_Panel = Ref<GameObject>(coins.coin_panel);
    dog.add_component<TaskAutopilot>();  // idle until the demo asks it to walk
    auto& coat_set = dog.add_component<Dog_material_set>();
    coat_set.Dog_mat = coat;
    coat_set.Dog_textures = make_dog_textures(content);

    put_on_layer(dog, GameLayers::Actors);  // out of the camera's wall rays
    GameObject& rig = build_camera_rig(scene, dog);
    Camera* camera = camera_rig_camera(rig);
    camera->far_clip_plane = 250;  // a finished cutscene opens it to 350

    if (auto* controller = dog.get_component<AnimalController>(); controller && gsh.gp_2) {
        wire(gsh.gp_2->find_child("Jump"), *controller, "jump");
        wire(gsh.gp_2->find_child("Attack"), *controller, "attack");
    }
    if (auto* manager = rig.get_component<CameraManager>(); manager && gsh.gp_2) build_camera_buttons(*gsh.gp_2, *manager);

    gsh.TP_Dog_control = Ref<GameObject>(&dog);
    gsh.Dog_cam = Ref<GameObject>(&rig);
    gsh.DogCameraObj = Ref<Camera>(camera);
    dog.set_active(false);
    rig.set_active(false);
}

}  // namespace bt::build::destruction
