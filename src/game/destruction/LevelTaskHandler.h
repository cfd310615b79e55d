// LevelTaskHandler: a checkpoint of a destruction level, on an object with a box trigger. The
// dog's first entry spends it (its box is switched off) and, unless it is the last of its
// chain, hides it and hands over to the next one: the next checkpoint and an extra object are
// shown, an earlier object is hidden. Anything else entering is ignored.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_listener.h"

class LevelTaskHandler : public bt::Component, public bt::PhysicsListener {
    BT_COMPONENT(LevelTaskHandler, bt::Component)
public:
    static constexpr float kCompleteWait = 2;   // scaled seconds from hiding the controls to the panel

    bool finalSpot = false;                     // the last checkpoint of its chain
    bt::Ref<bt::GameObject> spawnNextTrigger;   // the next checkpoint; may be absent
    bt::Ref<bt::GameObject> NextobjEnable;      // shown when this one is reached; may be absent
    bt::Ref<bt::GameObject> PreviousDisable;    // hidden when this one is reached; may be absent

    // The completion sequence: the first cutscene, `delay_cutscene` scaled seconds, the
    // controls hidden, 2 more seconds, then the level complete dialog. Only a final spot with
    // `completesLevel` set starts it; the shipped levels are won by their tasks instead.
    std::vector<bt::Ref<bt::GameObject>> CutScenes;
    float delay_cutscene = 0;
    bool levelCompleted = false;
    bool completesLevel = false;

    void on_trigger_enter(bt::Collider& other) override;

private:
    bt::Routine completion();
};
