/*
 * Moves the rig between smooth and free follow by writing its public fields. On each update, turn
 * input resets the idle timer and may trigger take_over(); frames without input add up to
 * returnDelay, after which ease_back() runs until yaw, tilt and position all match. The took_over_
 * flag marks a switch made here, and only then is the rig eased back.
 */
#include "game/camera/FollowCameraLook.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/camera/CameraManager.h"
#include "game/camera/SmoothDamp.h"

BT_REFLECT(FollowCameraLook) {
    t.field("returnDelay", &FollowCameraLook::returnDelay).field("returnRate", &FollowCameraLook::returnRate);
}

namespace {

constexpr float kBackWithin = 0.5f;     // degrees of yaw and tilt that count as back
constexpr float kBackAt = 0.05f;        // metres from the followed point that count as there

// Yaw in degrees, 0 along +z and 90 along +x; a vertical forward has no heading and gives 0.
float yaw_of(const bt::Transform& t) {
    const glm::vec3 f = t.forward();
    if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return 0;
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

void FollowCameraLook::update() {
    CameraManager* rig = game_object().get_component<CameraManager>();
    if (!rig || !rig->is_driving() || !rig->pivot) return;
    if (rig->x != 0 || rig->y != 0) {
        idle_ = 0;
        // With holdCamera set, free follow would not turn, so the rig stays in smooth follow.
        if (rig->isSmoothFollow && !rig->holdCamera) take_over(*rig);
        return;
    }
    if (!took_over_) return;
    const float dt = bt::game_time().delta_time();
    idle_ += dt;
    if (idle_ >= returnDelay) ease_back(*rig, dt);
}

void FollowCameraLook::take_over(CameraManager& rig) {
    // Free follow starts where smooth follow left the view, so the switch does not show.
    rig.lookAngle = yaw_of(transform());
    const float pitch = rig.pivot->transform().local_euler_angles().x;
    // Brings the pitch into signed form: 350 becomes -10, which ease_back() can compare with
    // kSmoothFollowPitch.
    rig.tiltAngle = pitch > 180 ? pitch - 360 : pitch;
    rig.smoothX = rig.smoothY = 0;
    rig.smoothXvelocity = rig.smoothYvelocity = 0;
    rig.isSmoothFollow = false;
    took_over_ = true;
}

void FollowCameraLook::ease_back(CameraManager& rig, float dt) {
    if (!rig.target) return;
    const bt::Transform& target = rig.target->transform();
    const float heading = yaw_of(target);
    // At the default rate a 0.02 s frame closes 0.06 of the remaining gap; the clamp stops a long
    // frame from overshooting.
    const float f = std::clamp(dt * returnRate, 0.0f, 1.0f);
    rig.lookAngle += angle_between(rig.lookAngle, heading) * f;
    rig.tiltAngle += (kSmoothFollowPitch - rig.tiltAngle) * f;
    // The root's actual yaw is tested as well as lookAngle, so smooth follow resumes only once the
    // rig itself has turned.
    const bool facing = std::abs(angle_between(yaw_of(transform()), heading)) < kBackWithin &&
                        std::abs(angle_between(rig.lookAngle, heading)) < kBackWithin;
    const bool level = std::abs(rig.tiltAngle - kSmoothFollowPitch) < kBackWithin;
    const bool there = glm::distance(transform().position(), target.position()) < kBackAt;
    if (facing && level && there) {
        rig.isSmoothFollow = true;
        took_over_ = false;
    }
}
