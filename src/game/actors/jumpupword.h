// jumpupword: the jump-pad mini-game of the quest scene. The dog at the pad sees the jump
// button; the first press starts the game (fade, the jumping character shown), every later
// press makes one jump, and the fifth jump completes the quest.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/physics/physics_listener.h"
#include "engine/physics/rigidbody.h"

class jumpupword : public bt::Component, public bt::PhysicsListener {
    BT_COMPONENT(jumpupword, bt::Component)
public:
    static constexpr int32_t kJumps = 5;  // jumps that complete the quest

    std::vector<float> jumpForece;  // upward speed of jump 1, 2, ... (units per second)
    std::vector<float> waitTime;    // game seconds after jump 1, 2, ... before the button returns
    bool isJump = false;            // a jump is asked for the next frame
    bt::Ref<bt::Rigidbody> rigid;   // the body that jumps
    bt::Ref<bt::Animator> animator; // the jumping character; parameter "jump"
    bt::Ref<bt::GameObject> jumpbtn;
    int32_t temp = 0;               // jumps completed
    bool once = false;              // the mini-game has started
    bt::Ref<bt::GameObject> wao;    // popup after the third and the fourth jump

    void jumpscalingpresed();

    void on_trigger_stay(bt::Collider& other) override;
    void on_trigger_leave(bt::Collider& other) override;

protected:
    void on_enable() override;
    void update() override;

private:
    bt::Routine jump();
    // Entry `temp` of `values` into `out`; false, with a log line naming the field, when there is none.
    bool entry(const std::vector<float>& values, const char* field, float& out) const;

    bool jumping_ = false;  // a jump runs until its button returns
};
