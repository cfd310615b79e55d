// nextTaskupdate: the quest HUD's animated hint ("Good job! Now find the rest 2" and the like).
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"

class nextTaskupdate : public bt::Component {
    BT_COMPONENT(nextTaskupdate, bt::Component)
public:
    bt::Ref<bt::Text> msg;
    bt::Ref<bt::Animator> animator;

    // Shows `txt` and restarts the hint's animation from its first state.
    void setText(const std::string& txt);
};
