/*
 * Turns the object a little on every update, scaled by the frame's length so the speed does not
 * depend on the frame rate. With rot (0, 90, 0), speed 2 and a frame of 0.02 seconds it turns 3.6
 * degrees about y.
 */
#include "game/effects/Rotate.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"

BT_REFLECT(Rotate) {
    t.field("rot", &Rotate::rot)
        .field("speed", &Rotate::speed)
        .readonly("stopped", &Rotate::stopped)  // StopRotation() is for good
        .op("StopRotation", &Rotate::StopRotation);
}

void Rotate::update() {
    if (stopped) return;
    const float dt = bt::Engine::get().time().unscaled_delta_time();
    transform().rotate(rot * speed * dt, bt::Space::Self);
}
