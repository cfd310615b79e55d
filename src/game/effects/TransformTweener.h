// TransformTweener: one tween of any object — its local scale, local position or local
// rotation — started at each enable after `delay` seconds of real time, and raising the
// OnCompleted list when a run completes. Runs in real time, behind a pause too.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_types.h"
#include "engine/ui/click_handler.h"
#include "game/effects/TweenType.h"

class TransformTweener : public bt::Component {
    BT_COMPONENT(TransformTweener, bt::Component)
public:
    TweenType tweenType = TweenType::Scale;
    bool isLoop = false;
    float delay = 0;      // seconds of real time, as a tween delay
    float duration = 0;   // 0: jumps to the end (after the delay) and completes
    glm::vec3 startVector{0.0f}, endVector{0.0f};  // scale, local position or Euler angles in degrees
    bt::RotateMode rotateMode = bt::RotateMode::Fast;
    bt::Ease ease = bt::Ease::Linear;  // of the move and the rotation
    // Raised when a run completes: operations by name, as a button's click list.
    std::vector<bt::ClickHandler> OnCompleted;

protected:
    void on_enable() override;

private:
    void raise_completed();
};
