// auto_ResetPosition: a physics prop that snaps back to its place. 0.2 seconds after it is
// first enabled it records the prop's local position; then, every autoResetTime seconds, it
// puts the prop back there upright with gravity off for 0.1 seconds. The prop keeps its
// velocity, so a ball rolling when it is put back rolls on from its spot. Game time throughout.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/physics/rigidbody.h"

class auto_ResetPosition : public bt::Component {
    BT_COMPONENT(auto_ResetPosition, bt::Component)
public:
    static constexpr float kRecordDelay = 0.2f;   // game seconds before the first recording
    static constexpr float kFloatSeconds = 0.1f;  // gravity stays off this long after a reset

    float autoResetTime = 3.0f;          // game seconds from a recording or a reset to the next reset
    glm::vec3 resetposition{0.0f};       // the recorded local position
    bt::Ref<bt::Rigidbody> resetobject;  // the prop
    bool once = false;                   // the position has been recorded (kept across enables)

protected:
    void on_enable() override;

private:
    bt::Routine reset_cycle();
};
