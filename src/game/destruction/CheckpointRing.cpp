/*
 * Animates a checkpoint ring from its trigger's state, read anew every frame. The built scales and
 * pose are captured on waking, and each frame's values are computed from those, so errors do not
 * pile up. Once the trigger is off, a timer drives the vanishing until the objects are hidden.
 */
#include "game/destruction/CheckpointRing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

BT_REFLECT(CheckpointRing) {
    t.field("spinSpeed", &CheckpointRing::spinSpeed)
        .field("breath", &CheckpointRing::breath)
        .field("vanishSeconds", &CheckpointRing::vanishSeconds)
        .field("look", &CheckpointRing::look)
        .field("glow", &CheckpointRing::glow)
        .field("trail", &CheckpointRing::trail)
        .field("trigger", &CheckpointRing::trigger)
        .property("spent", &CheckpointRing::spent);
}

void CheckpointRing::awake() {
    if (look) {
        look_scale_ = look->transform().local_scale();
        look_pose_ = look->transform().local_rotation();
    }
    if (glow) glow_scale_ = glow->transform().local_scale();
}

// With vanishSeconds 0.6, the first 0.18 s grow the ring from 1 to 1.35, and the rest shrink it: t
// = 0.39 gives k = 0.65 and 1.35 * 0.5 = 0.675. A zero or negative duration returns 0 at once,
// which also avoids dividing by it.
float CheckpointRing::vanish_scale(float t) const {
    if (vanishSeconds <= 0 || t >= vanishSeconds) return 0;
    const float k = std::max(t, 0.0f) / vanishSeconds;
    constexpr float kSwellShare = 0.3f;  // of the time spent growing; the rest shrinking
    if (k < kSwellShare) return 1 + kSwell * k / kSwellShare;
    return (1 + kSwell) * (1 - (k - kSwellShare) / (1 - kSwellShare));
}

void CheckpointRing::update() {
    const float dt = bt::game_time().delta_time();
    clock_ += dt;
    // Wrapped to one turn so the float keeps its precision over a long session.
    angle_ = std::fmod(angle_ + spinSpeed * dt, 360.0f);
    if (look)
        look->transform().set_local_rotation(look_pose_ * glm::angleAxis(glm::radians(angle_), glm::vec3(0, 0, 1)));

    if (!spent()) {
        const float s = 1 + breath * std::sin(clock_ * 2 * glm::pi<float>() / kBreathSeconds);
        if (glow) glow->transform().set_local_scale(glow_scale_ * glm::vec3(s, 1, s));
        return;
    }
    // The first spent frame starts the timer at 0, so the ring begins vanishing at its full built
    // size.
    if (vanished_ < 0) {
        vanished_ = 0;
        if (trail) trail->set_active(false);
    } else {
        vanished_ += dt;
    }
    const float s = vanish_scale(vanished_);
    if (s <= 0) {
        if (look) look->set_active(false);
        if (glow) glow->set_active(false);
        return;
    }
    if (look) look->transform().set_local_scale(look_scale_ * s);
    if (glow) glow->transform().set_local_scale(glow_scale_ * glm::vec3(s, 1, s));
}
