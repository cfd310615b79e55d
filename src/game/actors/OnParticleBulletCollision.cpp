/*
 * Particle hits and solid collisions share one step, which places the impact effect and then
 * applies the damage of the AttackTrigger on this object. What was struck decides only where the
 * effect appears.
 */
#include "game/actors/OnParticleBulletCollision.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/collision.h"
#include "game/quest/QuestManager.h"
#include "sdk/animal/attack_trigger.h"

BT_REFLECT(OnParticleBulletCollision) { t.field("hitImpact", &OnParticleBulletCollision::hitImpact); }

void OnParticleBulletCollision::on_particle_collision(bt::GameObject& other) { hit(other); }

void OnParticleBulletCollision::on_collision_enter(const bt::Collision& collision) {
    // A collision without an object is ignored entirely, damage included.
    if (collision.game_object) hit(*collision.game_object);
}

void OnParticleBulletCollision::hit(bt::GameObject& what) {
    if (hitImpact) {
        const glm::vec3 at = what.transform().position() + glm::vec3(0, bt::Random::range(kImpactLowest, kImpactHighest), 0);
        bt::GameObject& impact = bt::Engine::get().instantiate(*hitImpact, at, what.transform().rotation());
        // As a child, the effect moves along with the object it was left on.
        impact.set_parent(&what, true);
        impact.set_active(true);  // templates are kept hidden
    }
    // The effect does not depend on the trigger: without one, a hit is shown but hurts nobody.
    bt::AttackTrigger* bullet = game_object().get_component<bt::AttackTrigger>();
    if (!bullet) return;
    // The quest's dog when the quest manager knows it; otherwise the trigger's own target (by
    // default the object tagged "Player").
    QuestManager* manager = QuestManager::instance.get();
    if (bt::GameObject* dog = manager ? manager->player.get() : nullptr)
        bullet->apply_damage_to(*dog);
    else
        bullet->apply_damage();
}
