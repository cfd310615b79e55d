/*
 * Holds a yaw-only rotation that chases the parent's heading: each update measures the signed gap
 * to it, then either snaps or advances the spring, and both ways end in face(), which stores and
 * applies the yaw.
 */
#include "game/camera/HeadingFollowPoint.h"

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/camera/SmoothDamp.h"

BT_REFLECT(HeadingFollowPoint) {
    t.field("headingSmooth", &HeadingFollowPoint::headingSmooth).field("snapAngle", &HeadingFollowPoint::snapAngle);
}

// Without a parent this returns the current yaw, so the gap is 0 and the point keeps its heading.
float HeadingFollowPoint::parent_yaw() const {
    const bt::GameObject* parent = game_object().parent();
    if (!parent) return yaw_;
    const glm::vec3 f = parent->transform().forward();
    // Facing straight up or down there is no heading to follow: keep the last one.
    if (std::abs(f.x) < 1e-4f && std::abs(f.z) < 1e-4f) return yaw_;
    return glm::degrees(std::atan2(f.x, f.z));
}

void HeadingFollowPoint::face(float yaw) {
    yaw_ = std::fmod(yaw, 360.0f);
    transform().set_rotation(glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0)));
}

void HeadingFollowPoint::on_enable() {
    velocity_ = 0;
    face(parent_yaw());
}

void HeadingFollowPoint::update() {
    const float goal = parent_yaw();
    const float off = angle_between(yaw_, goal);
    if (headingSmooth <= 0 || std::abs(off) > snapAngle) {
        velocity_ = 0;
        face(goal);
        return;
    }
    // The goal is yaw_ plus the signed gap, so the spring takes the short way: from 350 to 10 it
    // aims at 370, and face() wraps the result.
    face(smooth_damp(yaw_, yaw_ + off, velocity_, headingSmooth, bt::game_time().delta_time()));
}
