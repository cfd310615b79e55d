// BiteTarget: marks something an animal's bite aims at (a prop to smash, an animal, a hunter).
// Its footprint is a circle of `radius` round `center` (in the object's space). A target whose
// `collider` is set and no longer enabled (spent, dead) is passed over, and so is one whose
// object's DamageReceiver is dead.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

namespace bt {

class BiteTarget : public Component {
    BT_COMPONENT(BiteTarget, Component)
public:
    glm::vec3 center{0.0f};
    float radius = 0.3f;
    Ref<Collider> collider;  // optional: what the bite has to reach; disabled means spent

    glm::vec3 world_center() const;
    // Live, enabled, its collider (when set) enabled and its object not dead.
    bool aimable() const;
};

}  // namespace bt
