// Rotate: a constant spin about the object's own axes, rot × speed degrees per real second,
// so it turns behind a pause too. StopRotation() stops it for good.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

class Rotate : public bt::Component {
    BT_COMPONENT(Rotate, bt::Component)
public:
    glm::vec3 rot{0.0f};   // degrees per second about x, y and z, before speed
    float speed = 0;       // multiplier of rot
    bool stopped = false;  // set by StopRotation(); nothing starts it again

    void StopRotation() { stopped = true; }

protected:
    void update() override;
};
