/*
 * Drives the follow camera from the component callbacks. Creation registers the rig and enabling
 * finds its parts and records a default state; until that succeeds idle_ keeps the rig still.
 * Every tick callback refreshes the target, but just the one matching the active state's
 * updateType calls drive, so the rig moves at one moment of the frame. drive places the root by
 * smooth or free follow, then eases pivot, distance and field of view toward the active state.
 * That order matters, because the wall rays start from the pivot where the follow step has just
 * left it.
 */
#include "game/camera/CameraManager.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/camera/SmoothDamp.h"
#include "game/core/QualityRules.h"

using bt::GameObject;
using bt::Transform;

// awake reads this once per rig, so assigning another rule later leaves the cameras of existing
// rigs as they are.
std::function<void(bt::Camera&)> CameraManager::farClipRule = &QualityRules::apply_follow_camera;

// ChangeState is overloaded, so the cast picks the one-argument form. camera_ and idle_ are not
// listed; on_enable works them out.
BT_REFLECT(CameraManager) {
    using C = CameraManager;
    t.static_field("singelton", &C::singelton)
        .field("holdCamera", &C::holdCamera)
        .field("addDefualtAsNormal", &C::addDefualtAsNormal)
        .field("target", &C::target)
        .field("main_Target", &C::main_Target)
        .field("left_Target", &C::left_Target)
        .field("right_Target", &C::right_Target)
        .field("activeStateID", &C::activeStateID)
        .field("moveSpeed", &C::moveSpeed)
        .field("turnSpeed", &C::turnSpeed)
        .field("turnSpeedController", &C::turnSpeedController)
        .field("turnSmooth", &C::turnSmooth)
        .field("isController", &C::isController)
        .field("isSmoothFollow", &C::isSmoothFollow)
        .field("l_CamButton", &C::l_CamButton)
        .field("r_CamButton", &C::r_CamButton)
        .field("m_CamButton", &C::m_CamButton)
        .field("pivot", &C::pivot)
        .field("cameraTrans", &C::cameraTrans)
        .field("ignoreLayers", &C::ignoreLayers)
        .field("targetPosition", &C::targetPosition)
        .field("targetPosOffset", &C::targetPosOffset)
        .field("x", &C::x)
        .field("y", &C::y)
        .field("lookAngle", &C::lookAngle)
        .field("tiltAngle", &C::tiltAngle)
        .field("smoothX", &C::smoothX)
        .field("smoothY", &C::smoothY)
        .field("smoothXvelocity", &C::smoothXvelocity)
        .field("smoothYvelocity", &C::smoothYvelocity)
        .field("cameraStates", &C::cameraStates)
        .field("activeState", &C::activeState)
        .field("defualtState", &C::defualtState)
        .op("LeftCameraON", &C::LeftCameraON)
        .op("RightCameraON", &C::RightCameraON)
        .op("MainCameraON", &C::MainCameraON)
        .op("ChangeState", static_cast<void (C::*)(const std::string&)>(&C::ChangeState));
}

namespace {

constexpr float kEase = 5;               // rate of every easing of the rig, per second of Δ
constexpr float kSmoothFollowPitch = 10; // degrees
constexpr float kZoomIn = 1.5f;          // a wall at distance d puts the camera at -d / 1.5
// Tied to the 0.25 step in clear_of_walls: points 0 to 4 cover the whole distance from pivot to
// camera, so the two numbers must change together.
constexpr int kSamplePoints = 5;
constexpr float kSideRay = 1;            // metres

// The share of the remaining way to cover in this step: 0.02 s at rate 5 gives 0.1. The clamp
// matters on long frames, where 0.3 s would give 1.5 and throw an interpolation past its goal.
float fraction(float dt, float rate) { return std::clamp(dt * rate, 0.0f, 1.0f); }

void show(const bt::Ref<GameObject>& o, bool on) {
    if (o) o->set_active(on);
}

}  // namespace

void CameraManager::awake() {
    // The newest rig takes the slot, and does so before the rule runs, so a rule can reach the rig
    // through singelton.
    singelton = bt::Ref<CameraManager>(this);
    if (farClipRule)
        if (bt::Camera* below = game_object().get_component_in_children<bt::Camera>(true)) farClipRule(*below);
    if (bt::Camera* main = bt::Camera::main())
        if (GameObject* holder = main->game_object().parent()) cameraTrans = bt::Ref<GameObject>(holder);
}

void CameraManager::on_enable() {
    // Set first so that each early return below leaves the rig undriven; it is cleared only once
    // pivot, camera and states are all in place.
    idle_ = true;
    bt::Camera* main = bt::Camera::main();
    if (!main) {
        bt::log("There is No Camera Taged as Main Camera");
        return;
    }
    // A rig created before its camera was about finds the camera's holder now.
    if (!cameraTrans)
        if (GameObject* holder = main->game_object().parent()) cameraTrans = bt::Ref<GameObject>(holder);
    GameObject* pivot_object = cameraTrans ? cameraTrans->parent() : nullptr;
    if (!pivot_object) {
        bt::log("CameraManager on \"", game_object().name(), "\": the main camera \"", main->game_object().name(),
                "\" needs a holder (cameraTrans) under a pivot; the rig stays still");
        return;
    }
    pivot = bt::Ref<GameObject>(pivot_object);
    camera_ = bt::Ref<bt::Camera>(main);

    // The default framing is taken from the camera as it stands at this enabling: its current
    // field of view and local z. The pivot offset is zero instead of the pivot's present position,
    // so the pivot eases to the root's origin under this state.
    CameraState d;
    d.id = "defualt";
    d.minAngle = -5;
    d.maxAngle = 60;
    d.cameraFov = main->field_of_view;
    d.cameraZ = cameraTrans->transform().local_position().z;
    d.pivotPosition = glm::vec3(0.0f);
    d.updateType = UpdateType::PerFrame;
    if (addDefualtAsNormal) {
        d.id = "Normal";
        cameraStates.push_back(d);
    }
    defualtState = d;
    activeState = d;
    activeStateID = d.id;
    isController = true;
    idle_ = false;
    // With addDefualtAsNormal the active id is already "Normal" and this returns at once.
    // Otherwise it moves to a "Normal" entry of cameraStates, and if there is none the default
    // state stays active.
    ChangeState("Normal");
}

// An unknown id leaves the current state untouched, and among duplicates the first entry wins.
// activeState is a copy, so editing an entry of cameraStates has no effect on the framing until
// that state is entered again.
void CameraManager::ChangeState(const std::string& id) {
    if (activeState.id == id) return;
    auto it = std::find_if(cameraStates.begin(), cameraStates.end(), [&id](const CameraState& s) { return s.id == id; });
    if (it == cameraStates.end()) return;
    activeState = *it;
    activeStateID = activeState.id;
}

void CameraManager::ChangeState(const std::string& id, bool) { ChangeState(id); }

// The controller flag is taken even when the id is unknown or already active.
void CameraManager::ChangeState(const std::string& id, bool, bool iscontroller) {
    isController = iscontroller;
    ChangeState(id);
}

// The three button handlers form a ring: left shows the right button, right shows the main one,
// main shows the left one. Each touches two buttons only, so a single button stays visible as long
// as they are called in that order.
void CameraManager::LeftCameraON() {
    show(l_CamButton, false);
    show(r_CamButton, true);
    target = left_Target;
}

void CameraManager::RightCameraON() {
    show(m_CamButton, true);
    show(r_CamButton, false);
    target = right_Target;
}

void CameraManager::MainCameraON() {
    show(l_CamButton, true);
    show(m_CamButton, false);
    target = main_Target;
}

// Runs in all three tick callbacks, ahead of the idle check, so target is kept usable even while
// the rig does not move. An active target returns early, which keeps the tag search to the ticks
// that need it.
void CameraManager::retarget() {
    if (target && target->active_in_hierarchy()) return;
    // The followed object went away (the dog replaced, a follow point hidden): follow the player.
    bt::Engine* engine = bt::Engine::current();
    GameObject* player = engine ? engine->find_with_tag("Player") : nullptr;
    target = player ? bt::Ref<GameObject>(player) : bt::Ref<GameObject>();
}

void CameraManager::fixed_update() {
    retarget();
    if (!idle_ && activeState.updateType == UpdateType::PerPhysicsStep)
        drive(bt::game_time().fixed_delta_time());
}

void CameraManager::update() {
    retarget();
    if (!idle_ && activeState.updateType == UpdateType::PerFrame) drive(bt::game_time().delta_time());
}

void CameraManager::late_update() {
    retarget();
    if (!idle_ && activeState.updateType == UpdateType::AfterFrame) drive(bt::game_time().delta_time());
}

void CameraManager::drive(float dt) {
    if (!pivot || !cameraTrans) return;
    // Without a target the last targetPosition stands, so free follow goes on easing to where the
    // target was last seen.
    if (target) targetPosition = target->transform().position() + targetPosOffset;
    if (isSmoothFollow) smooth_follow(dt);
    else free_follow(dt);
    frame_camera(dt);
}

// The position is copied outright and only the heading is eased. targetPosOffset, holdCamera and
// the turn inputs play no part in this mode.
void CameraManager::smooth_follow(float dt) {
    if (!target) return;
    const Transform& t = target->transform();
    glm::vec3 d = t.forward();
    d.y = 0;
    // A target facing straight up or down has no heading; rounding must not invent one.
    d = glm::length(d) > 1e-4f ? glm::normalize(d) : glm::vec3(0, 0, 1);
    pivot->transform().set_local_euler_angles({kSmoothFollowPitch, 0, 0});
    Transform& root = transform();
    root.set_position(t.position());
    // Yaw is measured from +z toward +x: a target facing (1, 0, 0) gives atan2(1, 0), a quarter
    // turn.
    const glm::quat heading = glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0, 1, 0));
    root.set_rotation(glm::slerp(root.rotation(), heading, fraction(dt, kEase)));
}

void CameraManager::free_follow(float dt) {
    Transform& root = transform();
    root.set_position(glm::mix(root.position(), targetPosition, fraction(dt, moveSpeed)));
    if (!holdCamera) turn(dt);
}

void CameraManager::turn(float dt) {
    const float s = isController ? turnSpeedController : turnSpeed;
    // Each axis keeps its own velocity between calls, as smooth_damp needs; sharing one would mix
    // the two motions.
    if (turnSmooth > 0) {
        smoothX = smooth_damp(smoothX, x, smoothXvelocity, turnSmooth, dt);
        smoothY = smooth_damp(smoothY, y, smoothYvelocity, turnSmooth, dt);
    } else {
        smoothX = x;
        smoothY = y;
    }
    lookAngle += smoothX * s;
    // Beyond a full turn the yaw restarts at 0 and the excess is dropped: 364 becomes 0, not 4.
    // The slerp below takes the short way round and eases over that small step.
    if (lookAngle > 360 || lookAngle < -360) lookAngle = 0;
    Transform& root = transform();
    root.set_rotation(glm::slerp(root.rotation(), Transform::from_euler({0, lookAngle, 0}), fraction(dt, kEase)));
    // Positive input lowers the tilt. The default state's -5 and 60 allow 5 to 60 degrees, and a
    // state must keep -minAngle at or below maxAngle, since std::clamp is undefined otherwise.
    tiltAngle = std::clamp(tiltAngle - smoothY * s, -activeState.minAngle, activeState.maxAngle);
    pivot->transform().set_local_euler_angles({tiltAngle, 0, 0});
}

void CameraManager::frame_camera(float dt) {
    const float f = fraction(dt, kEase);
    Transform& p = pivot->transform();
    const glm::vec3 goal = activeState.useDefualtPosition ? defualtState.pivotPosition : activeState.pivotPosition;
    p.set_local_position(glm::mix(p.local_position(), goal, f));

    const float z = activeState.useDefualtCameraZ ? defualtState.cameraZ : activeState.cameraZ;
    const float actualZ = clear_of_walls(z);
    Transform& c = cameraTrans->transform();
    glm::vec3 local = c.local_position();
    // The wall distance is a goal, not a jump: from -6 toward -2 with f at 0.1, the camera moves
    // to -5.6 in this step.
    local.z = glm::mix(local.z, actualZ, f);
    c.set_local_position(local);

    float fov = activeState.useDefualtFov ? defualtState.cameraFov : activeState.cameraFov;
    if (fov < 1) fov = 2;
    if (camera_) camera_->field_of_view = glm::mix(camera_->field_of_view, fov, f);
}

// A ray straight back decides first: with z at -6 and a wall 3 m behind the pivot the result is
// -2. If it is clear, short rays go out sideways, up and down from points along the same line, and
// a wall beside the point at 4.5 m gives -3. With no hit, or no physics service, z comes back
// unchanged.
float CameraManager::clear_of_walls(float z) const {
    bt::Engine* engine = bt::Engine::current();
    bt::PhysicsWorld* physics = engine ? engine->service<bt::PhysicsWorld>() : nullptr;
    if (!physics) return z;
    const Transform& p = pivot->transform();
    const glm::vec3 origin = p.position();
    const glm::vec3 back = -p.forward();
    const float length = std::abs(z);
    bt::RaycastHit hit;
    if (physics->raycast(origin, back, length, ignoreLayers, hit)) return -glm::distance(origin, hit.point) / kZoomIn;

    const Transform& c = cameraTrans->transform();
    const glm::vec3 sides[] = {c.right(), -c.right(), c.up(), -c.up()};
    float actualZ = z;
    // The farthest sample point with a wall beside it decides.
    for (int i = 0; i < kSamplePoints; ++i) {
        // Later points overwrite earlier results. Point 0 is the pivot itself, so a hit there
        // alone gives a distance of 0.
        const glm::vec3 sample = origin + back * (length * 0.25f * static_cast<float>(i));
        for (const glm::vec3& side : sides)
            if (physics->raycast(sample, side, kSideRay, ignoreLayers, hit))
                actualZ = -glm::distance(origin, sample) / kZoomIn;
    }
    return actualZ;
}
