/*
 * Runs one endless routine that puts a prop back at its recorded local position. resetobject must
 * be set before the component is enabled, or no routine starts.
 */
#include "game/effects/auto_ResetPosition.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

BT_REFLECT(auto_ResetPosition) {
    using A = auto_ResetPosition;
    t.field("autoResetTime", &A::autoResetTime)
        .field("resetposition", &A::resetposition)
        .field("resetobject", &A::resetobject)
        .field("once", &A::once);
}

void auto_ResetPosition::on_enable() {
    if (!resetobject) {
        bt::log("auto_ResetPosition: ", game_object().name(), " has no resetobject; nothing is put back");
        return;
    }
    start_routine(reset_cycle());
}

bt::Routine auto_ResetPosition::reset_cycle() {
    for (;;) {
        if (!once) {
            co_await bt::wait_seconds(kRecordDelay);
            // The prop may have gone during a wait, so it is tested again after each one.
            if (!resetobject) co_return;
            resetposition = resetobject->transform().local_position();
            once = true;
        }
        // With the default 3 seconds the first reset comes about 3.2 seconds after the first
        // enable and later ones about 3.1 apart, as the float adds 0.1.
        co_await bt::wait_seconds(autoResetTime);
        if (!resetobject) co_return;
        resetobject->set_use_gravity(false);
        bt::Transform& prop = resetobject->transform();
        prop.set_local_position(resetposition);
        prop.set_local_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        co_await bt::wait_seconds(kFloatSeconds);
        if (!resetobject) co_return;
        resetobject->set_use_gravity(true);
    }
}
