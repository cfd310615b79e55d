// The physics world's step: the components' poses and forces into Bullet, the step, the
// bodies' poses back out; and moving an object at once.
#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/body_proxy.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_mesh.h"

namespace bt {

// ---------------------------------------------------------------- stepping

void PhysicsWorld::set_gravity(const glm::vec3& g) {
    // A refused value leaves the previous gravity in force.
    if (!is_finite(g)) {
        log("Physics: refused the non-finite gravity ", shape_mesh::describe(g));
        return;
    }
    gravity_ = g;
    world_->setGravity(to_bt(g));
    for (auto& b : bodies_)
        if (b->body) apply_settings(*b);  // sleeping bodies too, which Bullet skips
}

// Bullet's callback has no object of its own, so the PhysicsWorld comes from the world's user
// info, which must point to it. Velocities are saved before contacts change them: a ball that hits
// at 10 m/s and bounces off at 4 is still recorded at 10.
void PhysicsWorld::pre_tick(btDynamicsWorld* world, float) {
    auto* self = static_cast<PhysicsWorld*>(world->getWorldUserInfo());
    for (auto& b : self->bodies_)
        if (b->body) b->velocity_before = to_glm(b->body->getLinearVelocity());
}

// Needs p.object to exist. `force` skips both early exits and writes the pose even if nothing
// seems to have changed.
void PhysicsWorld::sync_collider_pose(ColliderProxy& p, bool force) {
    const Transform& t = p.collider->transform();
    if (!force && t.world_stamp() <= p.synced_stamp) return;
    // Takes the latest stamp overall, not the transform's own: everything up to now has been read,
    // so a later change alone can exceed it.
    p.synced_stamp = Transform::latest_stamp();
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    // A newer stamp does not prove a new pose, for instance when an object was moved and put back.
    // Leaving here avoids waking the object for nothing.
    if (!force && pos == p.synced_position && rot == p.synced_rotation) return;
    // The center is scaled, then rotated: center (1,0,0) at scale 2, turned 90 degrees about y,
    // lies at pos + (0,0,-2). built_scale is used so the offset fits the shape as it was built.
    const glm::vec3 origin = pos + rot * (p.collider->shape_center() * p.built_scale);
    p.object->setWorldTransform(btTransform(to_bt(rot), to_bt(origin)));
    p.object->setActivationState(ACTIVE_TAG);  // a static trigger keeps looking for good
    p.moved_step = steps_;
    p.synced_position = pos;
    p.synced_rotation = rot;
}

void PhysicsWorld::sync_in() {
    for (auto& up : bodies_) {
        BodyProxy& b = *up;
        if (!b.in_world) continue;
        Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        const Transform& t = rb.transform();
        if (t.world_stamp() > b.synced_stamp) {
            b.synced_stamp = Transform::latest_stamp();
            const glm::vec3 pos = t.position();
            const glm::quat rot = t.rotation();
            // Exact comparison works because the synced pose holds values read from the transform
            // itself.
            if (pos != b.synced_position || rot != b.synced_rotation) {
                const btTransform x(to_bt(rot), to_bt(pos));
                body.setWorldTransform(x);
                // A kinematic body keeps its previous pose as the start of this step's motion, so
                // Bullet gives it the velocity to push others; a dynamic body is teleported.
                if (!b.kinematic) {
                    body.setInterpolationWorldTransform(x);
                    // A sleeping body would otherwise hang at its new place without being
                    // simulated. Its velocity is kept.
                    body.activate(true);
                }
                b.synced_position = pos;
                b.synced_rotation = rot;
            }
        }
        if (b.kinematic) {
            // Dropped rather than kept, so they can't pile up and act all at once if the body
            // later becomes dynamic.
            rb.force_ = rb.torque_ = rb.angular_acceleration_ = glm::vec3(0.0f);
            continue;
        }
        const glm::vec3 zero(0.0f);
        // Bodies without any input are left alone; activating them every step would never let them
        // fall asleep.
        if (rb.force_ != zero || rb.torque_ != zero || rb.angular_acceleration_ != zero) {
            body.applyCentralForce(to_bt(rb.force_));
            btVector3 torque = to_bt(rb.torque_);
            if (rb.angular_acceleration_ != zero) {
                // τ = I α, with the inertia about world axes.
                const btMatrix3x3& basis = body.getWorldTransform().getBasis();
                const btVector3 inv = body.getInvInertiaDiagLocal();
                btVector3 a_local = basis.transpose() * to_bt(rb.angular_acceleration_);
                // Divides by the inverse inertia, which is multiplying by the inertia: inverse 0.5
                // and acceleration 3 give torque 6. An inverse of 0 means the axis can't turn, so
                // it gets no torque.
                for (int i = 0; i < 3; ++i) a_local[i] = inv[i] != 0 ? a_local[i] / inv[i] : 0;
                torque += basis * a_local;
            }
            body.applyTorque(torque);
            body.activate(true);
            // Cleared once handed over, so each request acts for a single step.
            rb.force_ = rb.torque_ = rb.angular_acceleration_ = zero;
        }
    }
    for (auto& p : colliders_) {
        if (!p->object) continue;
        sync_collider_pose(*p, false);
        // Moved in an earlier step, still since: at rest again.
        btCollisionObject& o = *p->object;
        // steps_ grows after the simulation, so an object moved while steps_ is 7 stays active
        // through that step and is put to sleep here when steps_ is 8.
        if (p->moved_step < steps_ && o.getActivationState() == ACTIVE_TAG) o.setActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorld::sync_out() {
    for (auto& up : bodies_) {
        BodyProxy& b = *up;
        // Kinematic bodies follow their transform, not the reverse, and a sleeping body has not
        // moved.
        if (!b.in_world || b.kinematic || !b.body->isActive()) continue;
        btRigidBody& body = *b.body;
        const btTransform& x = body.getWorldTransform();
        const glm::vec3 pos = to_glm(x.getOrigin());
        const glm::quat rot = to_glm(x.getRotation());
        // The velocity is tested too, since a bad one would spoil the pose in the next step.
        if (!is_finite(pos) || !is_finite(rot) || !is_finite(to_glm(body.getLinearVelocity()))) {
            log("Physics: the body of ", b.rigidbody->game_object().name(),
                " left the finite world; put back at its last pose, at rest");
            // The synced pose is the last one exchanged with the transform. The transform was not
            // written this step, so body and object agree again.
            const btTransform back(to_bt(b.synced_rotation), to_bt(b.synced_position));
            body.setWorldTransform(back);
            body.setInterpolationWorldTransform(back);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        Transform& t = b.rigidbody->transform();
        t.set_position(pos);
        t.set_rotation(rot);
        // Read back instead of storing pos and rot: if the transform rounds them, the difference
        // would look like a move to sync_in.
        b.synced_position = t.position();
        b.synced_rotation = t.rotation();
        b.synced_stamp = Transform::latest_stamp();  // our own write is no move
    }
}

// The order matters. Shapes are rebuilt before poses go in, and poses come out before reports are
// sent, so listeners see the objects where the step left them.
void PhysicsWorld::fixed_step(float dt) {
    notice_changes();
    flush();
    sync_in();
    // With zero substeps Bullet advances by exactly dt in one go, without saving up or
    // interpolating time.
    world_->stepSimulation(dt, 0, dt);
    ++steps_;
    sync_out();
    contacts_->update(*dispatcher_);
}

void PhysicsWorld::scene_unloading(Scene& scene) { contacts_->mute(&scene); }

// Lifts the mute whichever scene was built; the tracker holds one muted scene at a time.
void PhysicsWorld::scene_built(Scene&) { contacts_->mute(nullptr); }

void PhysicsWorld::teleport(GameObject& object, const glm::vec3& position) {
    if (!is_finite(position)) {
        log("Physics: refused to move ", object.name(), " to the non-finite position ", shape_mesh::describe(position));
        return;
    }
    // Written first, as everything below reads the pose back from the transform.
    object.transform().set_position(position);
    if (Rigidbody* rb = object.get_component<Rigidbody>(); rb && rb->proxy_ && rb->proxy_->body) {
        BodyProxy& b = *rb->proxy_;
        const Transform& t = object.transform();
        const btTransform x(to_bt(t.rotation()), to_bt(t.position()));
        b.body->setWorldTransform(x);
        // Set for kinematic bodies too, unlike in sync_in: without it Bullet would read the jump
        // as motion and push others at a huge speed.
        b.body->setInterpolationWorldTransform(x);
        if (!b.kinematic) b.body->activate(true);
        b.synced_position = t.position();
        b.synced_rotation = t.rotation();
        // Marks the move as already synced, so the next sync_in does not repeat it.
        b.synced_stamp = Transform::latest_stamp();
        // Refreshes the broadphase box now, so a ray cast before the next step finds the body at
        // its new place.
        if (b.in_world) world_->updateSingleAabb(b.body.get());
    }
    // Walks the object and all its descendants for colliders with their own Bullet object. Those
    // that are part of a body's shape have none and are skipped.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (Collider* c : o->get_components<Collider>())
            if (c->proxy_ && c->proxy_->object) {
                sync_collider_pose(*c->proxy_, true);
                world_->updateSingleAabb(c->proxy_->object.get());
            }
        for (const auto& child : o->children()) stack.push_back(child.get());
    }
}

}  // namespace bt
