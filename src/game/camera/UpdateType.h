// UpdateType: the moment of the frame at which the follow camera rig is driven.
#pragma once

#include <cstdint>

enum class UpdateType : int32_t {
    PerFrame = 0,        // in update
    AfterFrame = 1,      // in late_update, once everything else has moved
    PerPhysicsStep = 2,  // in fixed_update, once per physics step
};
