// Patrol: a hostile character of the quest scene (an armed human). It walks its waypoint loop on
// the navigation mesh, chases the dog when it comes near, attacks it in reach (a ranged one
// shoots with the GunScript beside it) and, killed by the dog, counts as a quest target and
// drops a reward. It acts only while the quest manager knows the dog.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_path.h"
#include "engine/render/color.h"

class Patrol : public bt::Component {
    BT_COMPONENT(Patrol, bt::Component)
public:
    enum class State : int32_t { Idle = 0, walk = 1, Run = 2, Attack = 3, Die = 4, Chase = 5, Retrieve = 6 };
    enum class EnemyType : int32_t { Melee = 0, Range = 1 };

    static constexpr float kPatrolSpeed = 2.5f;      // speed on reaching a waypoint
    static constexpr float kArrivedDistance = 0.5f;  // a waypoint closer than this is reached
    static constexpr float kRewardYaw = 30.0f;       // degrees added to the reward's heading
    static constexpr float kRemoveAfter = 5.0f;      // seconds from the kill to the removal
    static constexpr float kDeathEffectSeconds = 2.0f;

    std::vector<bt::Ref<bt::GameObject>> points;  // the waypoint loop, in visiting order
    int32_t destPoint = 0;                        // the next waypoint to head for
    bt::Ref<bt::NavMeshAgent> agent;
    bt::NavMeshPath navPath;                      // the last path asked for towards the dog
    float StartChaseDistance = 10.0f;
    float LoseDistance = 20.0f;
    float AttackRange = 3.0f;                     // also the agent's stopping distance
    int32_t health = 100;
    float WalkSpeed = 2.5f;
    float ChaseSpeed = 5.0f;
    bool isGrounded = true;                       // false: with no path to the dog, attack from here
    EnemyType enemytype = EnemyType::Melee;
    State AIState = State::Idle;
    bt::Ref<bt::Animator> Anim;
    bt::Ref<bt::GameObject> map;                  // the marker, hidden at death
    bt::Ref<bt::GameObject> DeathAnimation;       // optional death effect template
    bt::Ref<bt::GameObject> EnemyMesh;            // the visible body
    bool isIdleOnly = false;
    bool isDead = false;
    bt::Color RayColor = bt::Color::white();      // waypoint drawing in the editor only

    void OnHit(glm::vec3 hitPosition, int32_t damage);
    void OnHitHere(int32_t damage);  // OnHit at the character's own position (scripts, bindings)
    void Death();
    void FindState();
    void Chase();
    void Retrieve();
    void RangeAttacks();
    void MeleeAttacks();

protected:
    void on_enable() override;
    void start() override;
    void fixed_update() override;

private:
    // The call of the animal's kind; none for armed people.
    const struct SoundEffect* animal_call() const;
    void GotoNextPoint();
    void decide(const glm::vec3& player);
    void die();
    void set_anim(const char* parameter, bool value);
    bt::GameObject* player() const;  // the dog, or null without a quest manager
};
