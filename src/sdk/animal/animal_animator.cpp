/*
 * Builds the animal's state machine in one pass: parameters first, then states, then the links
 * whose conditions name them. The any-state links cover attack and jump, while the rest move
 * between the ground states by speed and bring the animal back afterwards.
 */
#include "sdk/animal/animal_animator.h"

namespace bt {

namespace {

using Test = AnimatorCondition::Test;

AnimatorTransition link(const char* from, const char* to, std::vector<AnimatorCondition> conditions,
                        bool after_duration = false) {
    return AnimatorTransition{from, to, std::move(conditions), after_duration};
}

}  // namespace

bool AnimalAnim::setup(Animator& a, float walk_speed, float run_speed, float attack_duration) {
    // The Idle state marks a table as present, so a second setup changes nothing.
    if (a.has_state(kIdleState)) return false;
    a.add_parameter(kSpeed, AnimatorParamKind::Float);
    a.add_parameter(kGrounded, AnimatorParamKind::Bool);
    a.add_parameter(kJump, AnimatorParamKind::Trigger);
    a.add_parameter(kAttack, AnimatorParamKind::Trigger);
    a.add_parameter(kDead, AnimatorParamKind::Bool);
    a.set_bool(kGrounded, true);  // until the first ground check says otherwise

    a.add_state(kIdleState);
    a.add_state(kWalkState);
    a.add_state(kRunState);
    a.add_state(kJumpState, kJumpDuration);
    a.add_state(kAttackState, attack_duration);
    a.add_state(kDeathState);

    // Walking at 2 m/s and running at 6 gives a threshold of 4.
    const float run = 0.5f * (walk_speed + run_speed);
    const AnimatorCondition alive{kDead, Test::IfNot, 0};
    const char* any = AnimatorTransition::kAnyState;
    a.add_transition(link(any, kAttackState, {{kAttack, Test::If, 0}, alive}));
    a.add_transition(link(any, kJumpState, {{kJump, Test::If, 0}, alive}));
    a.add_transition(link(kAttackState, AnimatorTransition::kPreviousState, {}, true));
    // Both the duration and the ground are needed, so a long fall stays in Jump until landing.
    // Idle then hands over to Walk or Run by speed.
    a.add_transition(link(kJumpState, kIdleState, {{kGrounded, Test::If, 0}}, true));
    for (const char* ground : {kIdleState, kWalkState, kRunState})
        a.add_transition(link(ground, kJumpState, {{kGrounded, Test::IfNot, 0}}));
    // Above the run threshold both Idle links hold, and the Run link stands ahead of the Walk one.
    // A speed exactly on a threshold meets neither Greater nor Less, so it causes no change.
    a.add_transition(link(kIdleState, kRunState, {{kSpeed, Test::Greater, run}}));
    a.add_transition(link(kIdleState, kWalkState, {{kSpeed, Test::Greater, kWalkThreshold}}));
    a.add_transition(link(kWalkState, kRunState, {{kSpeed, Test::Greater, run}}));
    a.add_transition(link(kWalkState, kIdleState, {{kSpeed, Test::Less, kWalkThreshold}}));
    a.add_transition(link(kRunState, kIdleState, {{kSpeed, Test::Less, kWalkThreshold}}));
    a.add_transition(link(kRunState, kWalkState, {{kSpeed, Test::Less, run}}));
    // An animator that is already in some state is left there.
    if (a.current_state().empty()) a.play(kIdleState);
    return true;
}

}  // namespace bt
