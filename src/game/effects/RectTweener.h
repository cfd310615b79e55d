// RectTweener: one tween of a UI element — its scale, anchored 3D position or local rotation —
// set up `delay` seconds of real time after each enable. A move or turn that completes can
// play the element's audio source. Runs in real time, behind a pause too.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_types.h"
#include "engine/ui/rect_transform.h"
#include "game/effects/TweenType.h"

class RectTweener : public bt::Component {
    BT_COMPONENT(RectTweener, bt::Component)
public:
    TweenType tweenType = TweenType::Scale;
    bool isLoop = false;
    bool isSound = false;  // play the element's audio source when a move or rotation completes
    float delay = 0;       // seconds of real time before the setup
    float duration = 1;
    glm::vec3 startVector{0.0f}, endVector{0.0f};  // scale, position or Euler angles in degrees
    bt::LoopType loopType = bt::LoopType::Restart;
    bt::RotateMode rotateMode = bt::RotateMode::Fast;
    bt::Ease ease = bt::Ease::Linear;
    bt::Ref<bt::RectTransform> rect;  // taken when enabled

protected:
    void on_enable() override;

private:
    void setup();
    void play_sound();
};
