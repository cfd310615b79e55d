// TweenManager: plays a UI element's entrance every time it is enabled — a move of its anchored
// position, a uniform scale and a fade of its canvas group, any of them at once. All run in
// real time, so a panel animates behind a pause too. Disabling the component leaves its
// tweens running; the next enable replaces them.
//
// Not to be confused with the engine's tween service bt::TweenManager, which runs the tweens.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/tween/ease.h"
#include "engine/ui/rect_transform.h"

class TweenManager : public bt::Component {
    BT_COMPONENT(TweenManager, bt::Component)
public:
    // Move of the anchored position.
    bool isPosition = true;
    bool isX = false;  // animate the horizontal position (else it stays where it is)
    float startX = 0, endX = 0;
    bool isY = true;   // animate the vertical position
    float startY = 0, endY = 0;
    float positionDelay = 0;  // seconds
    bool isLoopable = false;  // the move loops forever

    // Uniform scale.
    bool isScale = false;
    float startScale = 2, endScale = 1;
    float delayDuration = 0;
    bool isScaleLoop = false;

    // Fade of the canvas group on the same element.
    bool isFade = false;
    float startFadeVal = 1, endFadeVal = 0;
    float fadeDelay = 0;
    bool isLoop = false;

    float duration = 1;             // seconds per run of each kind
    bt::Ease ease = bt::Ease::Linear;  // of the move and the fade; the scale uses the library's default
    bt::Ref<bt::RectTransform> rect;  // taken when enabled

protected:
    void on_enable() override;
};
