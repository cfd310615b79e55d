#include "scenes/prefabs/camera_rig.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/camera/CameraManager.h"
#include "game/camera/FollowCameraLook.h"
#include "game/camera/HeadingFollowPoint.h"
#include "game/core/GameLayers.h"

using namespace bt;

namespace {

constexpr float kSideOffset = 1.2f;                  // metres from the dog to a side follow point
constexpr glm::vec3 kPivotAt{0.0f, 1.8f, 0.0f};
constexpr float kCameraZ = -6;
constexpr float kFov = 60;

GameObject& follow_point(GameObject& heading, const char* name, float x) {
    if (GameObject* existing = heading.find_child(name)) return *existing;
    GameObject& p = heading.create_child(name);
    p.transform().set_local_position({x, 0, 0});
    return p;
}

}  // namespace

GameObject& build_camera_rig(Scene& scene, GameObject& dog) {
    // A batch lets the rig see its settings before it wakes.
    Engine::get().begin_batch();
    GameObject& root = scene.create_object("Dog_cam");
    const glm::vec3 f = dog.transform().forward();
    root.transform().set_position(dog.transform().position());
    if (f.x != 0 || f.z != 0) root.transform().set_rotation(glm::angleAxis(std::atan2(f.x, f.z), glm::vec3(0, 1, 0)));

    GameObject& pivot = root.create_child("Pivot");
    pivot.transform().set_local_position(kPivotAt);
    pivot.transform().set_local_euler_angles({10, 0, 0});
    GameObject& holder = pivot.create_child("CameraTrans");
    holder.transform().set_local_position({0, 0, kCameraZ});
    GameObject& eye = holder.create_child("Main Camera");
    eye.set_tag(Camera::kMainCameraTag);
    eye.add_component<Camera>().field_of_view = kFov;

    // The follow points turn after the dog along a spring, so the rig's swing eases in and out.
    GameObject* heading = dog.find_child("Cam_Heading");
    if (!heading) {
        heading = &dog.create_child("Cam_Heading");
        heading->add_component<HeadingFollowPoint>();
    }
    auto& rig = root.add_component<CameraManager>();
    rig.main_Target = Ref<GameObject>(&follow_point(*heading, "Cam_Main", 0));
    rig.left_Target = Ref<GameObject>(&follow_point(*heading, "Cam_Left", -kSideOffset));
    rig.right_Target = Ref<GameObject>(&follow_point(*heading, "Cam_Right", kSideOffset));
    rig.target = rig.main_Target;
    rig.ignoreLayers = GameLayers::CameraWalls;
    rig.isSmoothFollow = true;

    CameraState normal;
    normal.id = "Normal";
    normal.minAngle = -5;
    normal.maxAngle = 60;
    normal.pivotPosition = kPivotAt;
    normal.cameraZ = kCameraZ;
    normal.cameraFov = kFov;
    normal.updateType = UpdateType::AfterFrame;  // once the dog has moved this frame
    rig.cameraStates = {normal};
    root.add_component<FollowCameraLook>();  // the player turns the camera; it comes back behind the dog
    Engine::get().end_batch();
    return root;
}

Camera* camera_rig_camera(const GameObject& rig) {
    if (!rig.get_component<CameraManager>()) return nullptr;
    return rig.get_component_in_children<Camera>(true);
}
