// The animal's animation contract: the Animator parameters the controller drives and the
// states table a renderer poses the model from.
//
//   Idle  <-> Walk <-> Run     by "Speed" (m/s): above 0.1 walks, above halfway between the
//                              walk and run speeds runs
//   any   ->  Jump             on the "Jump" trigger, or when "Grounded" goes false (a fall);
//                              back to Idle once grounded and its 0.3 s have run
//   any   ->  Attack           on the "Attack" trigger; back to the state it left after its
//                              duration
//   Death                      played by the damage receiver ("Dead" keeps the others out)
#pragma once

#include "engine/anim/animator.h"

namespace bt {

struct AnimalAnim {
    static constexpr const char* kSpeed = "Speed";        // float, horizontal m/s
    static constexpr const char* kGrounded = "Grounded";  // bool
    static constexpr const char* kJump = "Jump";          // trigger
    static constexpr const char* kAttack = "Attack";      // trigger
    static constexpr const char* kDead = "Dead";          // bool

    static constexpr const char* kIdleState = "Idle";
    static constexpr const char* kWalkState = "Walk";
    static constexpr const char* kRunState = "Run";
    static constexpr const char* kJumpState = "Jump";
    static constexpr const char* kAttackState = "Attack";
    static constexpr const char* kDeathState = "Death";

    static constexpr float kWalkThreshold = 0.1f;
    static constexpr float kJumpDuration = 0.3f;

    // Declares the parameters and puts in the states table (replacing nothing: an animator that
    // already has an "Idle" state is left as it is). Returns whether the table was added.
    static bool setup(Animator& animator, float walk_speed, float run_speed, float attack_duration);
};

}  // namespace bt
