// PlayerDeath: what happens when the hunters bring the dog down in the quest scene. The scene
// binds the dog's death (its DamageReceiver) to OnPlayerDied(): the running quest fails, the
// dog lies still whatever the keys or the pilot ask, what it carries in its mouth drops to the
// ground, the HUD's controls go, and a moment later (real time, so the fall is seen) the fail
// panel opens over a stopped game with Restart and Home, as the town's fail panel does. Behind
// a quest level's win panel (the next level runs there already) the dog only lies still.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

class PlayerDeath : public bt::Component {
    BT_COMPONENT(PlayerDeath, bt::Component)
public:
    static constexpr float kStoppedTimeScale = 0.001f;  // as behind the pause panel

    bt::Ref<bt::GameObject> player;     // the dog
    bt::Ref<bt::GameObject> failPanel;  // Restart and Home
    float panelDelay = 2.0f;            // real seconds from the death to the panel
    bool isDead = false;                // read-only to scripts

    void OnPlayerDied();

protected:
    void on_enable() override;

private:
    void hold_still();
    void drop_carried();
    bt::Routine open_panel();
};
