// OnParticleBulletCollision: on the emitter of an enemy gun's bullets, beside the bullets'
// AttackTrigger. Every bullet that hits something (a particle hit, or the emitter's object
// bumping into a solid body) leaves the optional impact effect on what it hit and hurts the
// quest's dog, whatever was hit: the aim is settled by the gun, not by the bullet.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics_listener.h"

class OnParticleBulletCollision : public bt::Component, public bt::PhysicsListener {
    BT_COMPONENT(OnParticleBulletCollision, bt::Component)
public:
    static constexpr float kImpactLowest = 0.05f;  // impact height above the hit object's origin
    static constexpr float kImpactHighest = 2.0f;

    bt::Ref<bt::GameObject> hitImpact;  // optional impact effect template

    void on_particle_collision(bt::GameObject& other) override;
    void on_collision_enter(const bt::Collision& collision) override;

private:
    void hit(bt::GameObject& what);
};
