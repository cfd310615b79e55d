/*
 * Runs a hostile character as a state machine stepped by physics. Each fixed_update() first lets
 * decide() change AIState from the distance to the dog, then lets FindState() steer the agent for
 * the state that results, so a change takes effect in the same step. Hits arrive separately
 * through OnHit(), which hands over to die() once health is used up; die() sets isDead, and that
 * stops the stepping. Death() is another ending, offered as an operation, and die() does not go
 * through it.
 */
#include "game/actors/Patrol.h"

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "game/actors/GunScript.h"
#include "game/core/AnimalType.h"
#include "game/core/SoundManager_Script.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/quest/Quest.h"
#include "game/quest/QuestManager.h"

namespace {
constexpr const char* kWalk = "Walk";
constexpr const char* kRun = "Run";
constexpr const char* kShoot = "Shoot";
constexpr const char* kReload = "Reload";
constexpr const char* kDie = "Die";
constexpr const char* kDeathState = "Death";
}  // namespace

BT_REFLECT(Patrol) {
    t.field("points", &Patrol::points)
        .field("destPoint", &Patrol::destPoint)
        .field("agent", &Patrol::agent)
        .readonly("navPath", &Patrol::navPath)
        .field("StartChaseDistance", &Patrol::StartChaseDistance)
        .field("LoseDistance", &Patrol::LoseDistance)
        .field("AttackRange", &Patrol::AttackRange)
        .field("health", &Patrol::health)
        .field("WalkSpeed", &Patrol::WalkSpeed)
        .field("ChaseSpeed", &Patrol::ChaseSpeed)
        .field("isGrounded", &Patrol::isGrounded)
        .field("enemytype", &Patrol::enemytype)
        .field("AIState", &Patrol::AIState)
        .field("Anim", &Patrol::Anim)
        .field("map", &Patrol::map)
        .field("DeathAnimation", &Patrol::DeathAnimation)
        .field("EnemyMesh", &Patrol::EnemyMesh)
        .field("isIdleOnly", &Patrol::isIdleOnly)
        .field("isDead", &Patrol::isDead)
        .field("RayColor", &Patrol::RayColor)
        .op("OnHit", &Patrol::OnHitHere)
        .op("Death", &Patrol::Death)
        .op("FindState", &Patrol::FindState)
        .op("Chase", &Patrol::Chase)
        .op("Retrieve", &Patrol::Retrieve)
        .op("RangeAttacks", &Patrol::RangeAttacks)
        .op("MeleeAttacks", &Patrol::MeleeAttacks);
}

void Patrol::on_enable() { navPath = bt::NavMeshPath{}; }

void Patrol::start() {
    agent = game_object().get_component<bt::NavMeshAgent>();
    Anim = game_object().get_component<bt::Animator>();
    if (agent) {
        agent->auto_braking = false;
        agent->speed = WalkSpeed;
        agent->stopping_distance = AttackRange;
    } else {
        bt::log("Patrol: ", game_object().name(), " has no NavMeshAgent; it stands still");
    }
    // Starting in Chase lets the first step sort things out: with the default distances a dog 25
    // units away sends the character to its waypoints, while one at 15 is chased at once, although
    // a patrolling character would ignore it until 10.
    AIState = isIdleOnly ? State::Idle : State::Chase;
    // An animal's own source carries its kind's call, for its death; armed people keep the gun's.
    if (const SoundEffect* call = animal_call()) {
        auto* sound = game_object().get_component<bt::AudioSource>();
        if (!sound) {
            sound = &game_object().add_component<bt::AudioSource>();
            sound->play_on_awake = false;
        }
        sound->clip = call->clip;
    }
}

// Builds the effect's key from the kind's name. The result points at the sound manager's own
// entry, so callers must not delete it, and they have to expect null for humans, footballs and
// objects without an AnimalType.
const SoundEffect* Patrol::animal_call() const {
    const auto* type = game_object().get_component<AnimalType>();
    if (!type || type->Animtype == Animals::Human || type->Animtype == Animals::FootBall) return nullptr;
    return &SoundManager_Script::effect("call_" + std::string(animals_name(type->Animtype)));
}

// Looked up afresh on each call, so a manager or dog that has gone is noticed instead of being
// used through an old pointer.
bt::GameObject* Patrol::player() const {
    QuestManager* manager = QuestManager::instance.get();
    return manager ? manager->player.get() : nullptr;
}

void Patrol::set_anim(const char* parameter, bool value) {
    if (Anim) Anim->set_bool(parameter, value);
}

void Patrol::fixed_update() {
    if (isDead || isIdleOnly || !agent) return;
    bt::GameObject* dog = player();
    if (!dog) return;
    decide(dog->transform().position());
    FindState();
}

// The limits for entering and leaving a state differ, so a dog on the edge does not make it
// flicker. With the defaults a chase starts below 10 and ends above 20, and an attack starts below
// 3 and ends above 4; at 3.5 an attacker stays in Attack but does not shoot.
void Patrol::decide(const glm::vec3& target) {
    const float d = glm::distance(transform().position(), target);
    switch (AIState) {
        case State::Chase: {
            const float stop = agent->stopping_distance;
            if (d > LoseDistance) {
                // The agent is still heading for the dog's last position, so it needs a waypoint
                // now. Its speed is left alone until FindState() sees it arrive and sets
                // kPatrolSpeed.
                GotoNextPoint();
                AIState = State::Run;
            } else if (d < stop) {
                AIState = State::Attack;
                set_anim(kShoot, true);
                set_anim(kRun, false);
            } else if (d > stop) {
                // The path is asked for first so that navPath is refreshed on each such step, even
                // for a grounded character, which keeps chasing when no path is found.
                if (!agent->calculate_path(target, navPath) && !isGrounded) {
                    AIState = State::Attack;
                    set_anim(kShoot, true);
                    set_anim(kRun, false);
                }
            }
            break;
        }
        case State::Run:
            if (d < StartChaseDistance) {
                AIState = State::Chase;
                if (const SoundEffect* call = animal_call())
                    if (auto* sound = game_object().get_component<bt::AudioSource>()) call->play_one_shot(*sound);
                agent->speed = ChaseSpeed;
            }
            break;
        // An isIdleOnly character returns from fixed_update() before this point, so this case
        // serves one whose state or flag was changed after start().
        case State::Idle: AIState = State::Run; break;
        case State::Attack:
            if (d < AttackRange) {
                if (enemytype == EnemyType::Range) RangeAttacks();
            } else if (d > AttackRange + 1) {
                AIState = State::Chase;
                set_anim(kReload, false);
                set_anim(kShoot, false);
                set_anim(kRun, true);
                Chase();
            }
            break;
        default: break;
    }
}

void Patrol::FindState() {
    if (!agent) return;
    switch (AIState) {
        case State::Retrieve: GotoNextPoint(); break;
        case State::Chase:
            // Sent again on each step because the dog moves.
            if (bt::GameObject* dog = player()) agent->set_destination(dog->transform().position());
            Chase();
            break;
        case State::Run:
            // While a path is still being worked out the remaining distance says nothing about
            // arrival, and trusting it could skip a waypoint.
            if (!agent->path_pending() && agent->remaining_distance() < kArrivedDistance) {
                agent->speed = kPatrolSpeed;
                set_anim(kWalk, true);
                set_anim(kRun, false);
                GotoNextPoint();
            }
            break;
        default: break;
    }
}

// Heads for points[destPoint] and then moves the index on, wrapping at the end: with three points,
// index 2 is visited and destPoint becomes 0. An index out of range restarts at 0. An empty entry
// leaves the agent's destination unchanged but still advances the index.
void Patrol::GotoNextPoint() {
    if (points.empty() || !agent) return;
    if (destPoint < 0 || static_cast<std::size_t>(destPoint) >= points.size()) destPoint = 0;
    const bt::Ref<bt::GameObject>& point = points[static_cast<std::size_t>(destPoint)];
    if (point) agent->set_destination(point->transform().position());
    destPoint = static_cast<int32_t>((static_cast<std::size_t>(destPoint) + 1) % points.size());
}

void Patrol::Chase() {
    set_anim(kWalk, false);
    set_anim(kRun, true);
}

void Patrol::Retrieve() { GotoNextPoint(); }

// Called on each physics step while the dog is in range; the gun itself decides whether a shot is
// due.
void Patrol::RangeAttacks() {
    if (bt::GameObject* dog = player()) transform().look_at(dog->transform().position());
    if (GunScript* gun = game_object().get_component<GunScript>()) gun->Shoot();
}

void Patrol::MeleeAttacks() {}

void Patrol::OnHitHere(int32_t damage) { OnHit(transform().position(), damage); }

// Each hit costs a fixed 100 health, whatever the arguments say: 100 dies at the first hit, 250 at
// the third (150, 50, -50). The check at the top makes hits on a dead character do nothing, so
// die() reports the kill and drops the reward once.
void Patrol::OnHit(glm::vec3 /*hitPosition*/, int32_t /*damage*/) {
    if (health <= 0) return;
    if (const SoundEffect* call = animal_call())
        if (auto* sound = game_object().get_component<bt::AudioSource>()) call->play_one_shot(*sound);
    health -= 100;
    if (health > 0) return;
    die();
}

void Patrol::die() {
    if (map) map->set_active(false);
    isDead = true;
    if (bt::BoxCollider* box = game_object().get_component<bt::BoxCollider>()) box->set_enabled(false);

    // Cleared before the trigger so that no movement or attack flag is left set during the death
    // animation.
    for (const char* flag : {kReload, kShoot, kRun, kWalk}) set_anim(flag, false);
    if (Anim) Anim->set_trigger(kDie);

    // Reported now, while the object still exists; its removal follows kRemoveAfter seconds later.
    if (QuestManager* manager = QuestManager::instance.get(); manager && manager->currentQuest)
        manager->currentQuest->OnTargetAchieved(game_object());

    GamePlayUIHandler* hud = GamePlayUIHandler::GPH.get();
    if (hud) {
        if (bt::GameObject* reward = hud->reward_on_death(bt::Random::range(0, 2))) {
            const glm::vec3 euler = transform().euler_angles() + glm::vec3(0, kRewardYaw, 0);
            // Templates are kept hidden; the copy is shown.
            bt::Engine::get().instantiate(*reward, transform().position(), bt::Transform::from_euler(euler)).set_active(true);
        }
        if (hud->Shooter_Health) hud->Shooter_Health->set_active(false);
    }
    bt::destroy(game_object(), kRemoveAfter);
}

// Shows the death effect in place of the body, or plays the animator's death state when there is
// no effect. The parent object is destroyed after the same delay as the effect, while this
// component goes at once, which ends its stepping without isDead being set.
void Patrol::Death() {
    bt::Engine& engine = bt::Engine::get();
    bt::GameObject* effect = nullptr;
    if (DeathAnimation) {
        if (EnemyMesh) EnemyMesh->set_active(false);
        effect = &engine.instantiate(*DeathAnimation, transform().position(), transform().rotation());
        effect->set_active(true);
    } else if (Anim) {
        Anim->play(kDeathState);
    }
    if (bt::AudioSource* sound = game_object().get_component<bt::AudioSource>()) {
        if (const SoundEffect* call = animal_call()) call->play(*sound);
        else sound->play();
    }
    if (EnemyMesh) EnemyMesh->set_active(false);
    if (effect) bt::destroy(*effect, kDeathEffectSeconds);
    if (bt::GameObject* parent = game_object().parent()) bt::destroy(*parent, kDeathEffectSeconds);
    bt::destroy(*this);
}
