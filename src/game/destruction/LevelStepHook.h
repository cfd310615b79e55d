// LevelStepHook: the scene's hook on a checkpoint's trigger volume. The dog's first entry shows
// the level's next secondary objective, or counts one step of the controller's step counter
// with the hook's task number (whose dialog tells the step's text), or both if both are set.
// Put it before the checkpoint's LevelTaskHandler on the same object: that one switches the
// volume off, which ends the report for the components after it.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_listener.h"

class LevelStepHook : public bt::Component, public bt::PhysicsListener {
    BT_COMPONENT(LevelStepHook, bt::Component)
public:
    bool showSecondaryObjective = false;  // Level_Model_Destruction::ShowSecondaryObjective()
    int32_t taskNumber = 0;               // Gameplay_Script_Handler::taskHandler(taskNumber); 0: none
    bool fired = false;                   // set by the dog's first entry (read-only to scripts)

    void on_trigger_enter(bt::Collider& other) override;
};
