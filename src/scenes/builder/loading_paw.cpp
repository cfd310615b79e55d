/*
 * Builds a paw image and sets its TweenManager to loop the scale between 0.8 and 1.15. Position
 * tweening is off, so the paw stays where it is placed.
 */
#include "scenes/builder/loading_paw.h"

#include "game/effects/TweenManager.h"

namespace bt::build {

Ui loading_paw(const Ui& overlay, glm::vec2 anchor, glm::vec2 position) {
    Ui paw = overlay.child("Loading_Paw");
    paw.at(anchor, position, {96, 96}).image("icon_paw");
    auto& pulse = paw.add<::TweenManager>();
    pulse.isPosition = false;
    pulse.isScale = true;
    pulse.isScaleLoop = true;
    pulse.startScale = 0.8f;
    pulse.endScale = 1.15f;
    pulse.duration = 0.5f;
    return paw;
}

}  // namespace bt::build
