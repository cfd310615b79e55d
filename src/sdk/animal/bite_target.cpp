/*
 * Places a target's footprint in the world and tells from the present state, with nothing cached,
 * whether a bite may still aim at it.
 */
#include "sdk/animal/bite_target.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "sdk/animal/damage_receiver.h"

namespace bt {

BT_REFLECT(BiteTarget) {
    t.field("center", &BiteTarget::center)
        .field("radius", &BiteTarget::radius)
        .field("collider", &BiteTarget::collider)
        .computed<bool>("aimable", [](const BiteTarget& b) { return b.aimable(); });
}

glm::vec3 BiteTarget::world_center() const { return transform().transform_point(center); }

bool BiteTarget::aimable() const {
    if (!is_active_and_enabled()) return false;
    if (collider && !collider->is_active_and_enabled()) return false;
    const DamageReceiver* rx = game_object().get_component<DamageReceiver>();
    // A target without a DamageReceiver, such as a prop, has no death to check.
    return !rx || !rx->dead();
}

}  // namespace bt
