// CameraManager: the third-person follow camera rig of a game scene, on the rig's root. The
// root takes the follow position and the yaw, its child `pivot` the tilt and a local offset,
// and the pivot's child `cameraTrans` (the parent of the main camera) the camera distance as
// its local z. Smooth follow rides on the target and turns with its heading; free follow
// trails it with a yaw and tilt of its own turned by `x` and `y`. Named CameraStates give the
// framing; rays pull the camera in front of walls behind the target.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "game/camera/CameraState.h"

namespace bt {
class Camera;
}

class CameraManager : public bt::Component {
    BT_COMPONENT(CameraManager, bt::Component)
public:
    static inline bt::Ref<CameraManager> singelton;  // the rig of the loaded scene

    // The far clip for the camera below the rig, run when a rig is created right after it
    // registers as singelton: the memory rule QualityRules::apply_follow_camera (M x 0.015).
    // Empty: the camera keeps the far clip the scene gave it.
    static std::function<void(bt::Camera&)> farClipRule;

    bool holdCamera = false;                  // free follow does not turn
    bool addDefualtAsNormal = false;          // the default state joins cameraStates as "Normal"
    bt::Ref<bt::GameObject> target;           // the point followed
    bt::Ref<bt::GameObject> main_Target;      // the follow points the camera buttons choose
    bt::Ref<bt::GameObject> left_Target;
    bt::Ref<bt::GameObject> right_Target;
    std::string activeStateID;
    float moveSpeed = 5;                      // free follow closes Δ × moveSpeed of the way per step
    float turnSpeed = 1.5f;                   // turn factor without a controller
    float turnSpeedController = 5.5f;         // turn factor with one
    float turnSmooth = 0.1f;                  // seconds; 0 or less: the turn inputs are taken raw
    bool isController = false;                // set when enabled
    bool isSmoothFollow = true;
    bt::Ref<bt::GameObject> l_CamButton;
    bt::Ref<bt::GameObject> r_CamButton;
    bt::Ref<bt::GameObject> m_CamButton;
    bt::Ref<bt::GameObject> pivot;            // the parent of cameraTrans, found when enabled
    bt::Ref<bt::GameObject> cameraTrans;      // the parent of the main camera, found when created
    uint32_t ignoreLayers = 0;                // the layers the wall rays hit (bit n = layer n)
    glm::vec3 targetPosition{0.0f};           // free-follow goal
    glm::vec3 targetPosOffset{0.0f};
    float x = 0;                              // turn inputs: yaw, tilt
    float y = 0;
    float lookAngle = 0;                      // degrees, free-follow yaw
    float tiltAngle = 0;                      // degrees, free-follow pitch
    float smoothX = 0;
    float smoothY = 0;
    float smoothXvelocity = 0;
    float smoothYvelocity = 0;
    std::vector<CameraState> cameraStates;
    CameraState activeState;
    CameraState defualtState;

    void LeftCameraON();
    void RightCameraON();
    void MainCameraON();
    void ChangeState(const std::string& id);
    void ChangeState(const std::string& id, bool doSmoothCam);  // doSmoothCam changes nothing
    void ChangeState(const std::string& id, bool doSmoothCam, bool iscontroller);

    // False while the rig waits, with no main camera, for its next enabling.
    bool is_driving() const { return !idle_; }

protected:
    void awake() override;
    void on_enable() override;
    void fixed_update() override;
    void update() override;
    void late_update() override;

private:
    void retarget();
    void drive(float dt);
    void smooth_follow(float dt);
    void free_follow(float dt);
    void turn(float dt);
    void frame_camera(float dt);
    // The camera's local z once walls behind the pivot are allowed for.
    float clear_of_walls(float z) const;

    bt::Ref<bt::Camera> camera_;  // the main camera found when enabled
    bool idle_ = true;
};
