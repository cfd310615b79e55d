// hornselection: the horn panel of the quest scene. The HUD opens it with the game stopped;
// a horn button puts that horn set on the dog, resumes the game and shows the attack hint.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

class hornselection : public bt::Component {
    BT_COMPONENT(hornselection, bt::Component)
public:
    static constexpr const char* kHint = "Now attack human with your horns";

    void hornButtonPressed(int32_t index);
};
