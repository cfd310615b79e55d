// TransitionTween: one camera stand of the dog carousel — where the camera goes and how long
// the glide there takes.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"

struct TransitionTween {
    BT_RECORD(TransitionTween)

    bt::Ref<bt::GameObject> endingTransform;  // its position and rotation are the destination
    float tweenDuration = 3;                  // seconds
};
