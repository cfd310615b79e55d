// AnimalFollowCamera: a plain chase camera. After everything has moved (late_update) it puts
// its object at `offset` from the target, turned with the target's heading (so behind it,
// whatever way it faces), and looks at the point `look_height` above the target.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"

namespace bt {

class AnimalFollowCamera : public Component {
    BT_COMPONENT(AnimalFollowCamera, Component)
public:
    Ref<GameObject> target;
    glm::vec3 offset{0.0f, 2.2f, -4.0f};  // metres in the target's heading frame (-z: behind)
    float look_height = 0.6f;             // metres above the target's origin

    // Puts the camera in place at once (done every late_update).
    void snap();

protected:
    void late_update() override { snap(); }
};

}  // namespace bt
