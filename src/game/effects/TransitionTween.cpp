/*
 * Makes the record's two fields reachable by name through reflection.
 */
#include "game/effects/TransitionTween.h"

BT_REFLECT(TransitionTween) {
    t.field("endingTransform", &TransitionTween::endingTransform).field("tweenDuration", &TransitionTween::tweenDuration);
}
