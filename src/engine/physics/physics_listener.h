// PhysicsListener: the physics reports a component can receive. A component that wants them
// also derives from this class and overrides what it needs:
//
//   class Spikes : public bt::Component, public bt::PhysicsListener {
//       BT_COMPONENT(Spikes, bt::Component)
//   public:
//       void on_trigger_enter(bt::Collider& other) override;
//   };
//
// Reports go to the live components of the object carrying the collider and, when that
// collider belongs to a Rigidbody on a parent object, to the Rigidbody's object too.
#pragma once

namespace bt {

class Collider;
class GameObject;
struct Collision;

class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;

    // A trigger contact: at least one of the two colliders is a trigger.
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_stay(Collider& /*other*/) {}  // every physics step while overlapping
    virtual void on_trigger_leave(Collider& /*other*/) {}

    // A solid contact with at least one moving (non-kinematic) body.
    virtual void on_collision_enter(const Collision& /*collision*/) {}
    virtual void on_collision_stay(const Collision& /*collision*/) {}
    virtual void on_collision_leave(const Collision& /*collision*/) {}

    // A particle of a ParticleSystem hit something. On the emitter's object `other` is the object
    // hit; on the object hit, it is the emitter's object.
    virtual void on_particle_collision(GameObject& /*other*/) {}
};

}  // namespace bt
