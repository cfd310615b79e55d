/*
 * Keeps a body's settings, motion and pending forces, and passes them to its Bullet body while it
 * has one. Without a body, velocities and impulses collect in the fields; with one, velocity reads
 * and changes go to Bullet directly. Setters check their input, store the value, then tell the
 * world whether the body must be made anew or only needs its settings again. Forces and torques
 * accumulate until a physics step rather than acting at the call.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/body_proxy.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_mesh.h"

namespace bt {

// Both velocities are computed entries that go through the getter and setter, so reflected writes
// get the same finite check and wake-up as calls from code.
BT_REFLECT(Rigidbody) {
    t.property("mass", &Rigidbody::mass, &Rigidbody::set_mass)
        .property("is_kinematic", &Rigidbody::is_kinematic, &Rigidbody::set_kinematic)
        .property("use_gravity", &Rigidbody::use_gravity, &Rigidbody::set_use_gravity)
        .property("drag", &Rigidbody::drag, &Rigidbody::set_drag)
        .property("angular_drag", &Rigidbody::angular_drag, &Rigidbody::set_angular_drag)
        .property("constraints", &Rigidbody::constraints, &Rigidbody::set_constraints)
        .computed<glm::vec3>(
            "velocity", [](const Rigidbody& r) { return r.velocity(); },
            [](Rigidbody& r, const glm::vec3& v) { r.set_velocity(v); })
        .computed<glm::vec3>(
            "angular_velocity", [](const Rigidbody& r) { return r.angular_velocity(); },
            [](Rigidbody& r, const glm::vec3& v) { r.set_angular_velocity(v); })
        .op("wake_up", &Rigidbody::wake_up);
}

// The fields not listed take their header defaults: null world and proxy, zero velocities and
// pending forces. The copy must not share the source's proxy, since its own destructor would then
// ask the world to remove a body it never added.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angular_drag_(other.angular_drag_),
      kinematic_(other.kinematic_),
      gravity_(other.gravity_),
      constraints_(other.constraints_) {}

Rigidbody::~Rigidbody() {
    if (world_ && proxy_) world_->remove_body(*this);
}

void Rigidbody::on_enable() {
    PhysicsWorld* world = Engine::get().service<PhysicsWorld>();
    if (!world) {
        // The flag is shared by all Rigidbody objects, so the message appears once per run, naming
        // the first object affected. Without the service, the component goes on working on its
        // stored values.
        static bool told = false;
        if (!told) log("Physics: ", game_object().name(), " has a Rigidbody but the engine has no PhysicsWorld");
        told = true;
        return;
    }
    world->add_body(*this);
}

void Rigidbody::on_disable() {
    if (world_ && proxy_) world_->remove_body(*this);
}

// Returns true when the value is bad, so callers stop on true and nothing non-finite gets into a
// sum, where it would spoil every later addition.
bool Rigidbody::refuse(const glm::vec3& v, const char* what) const {
    if (is_finite(v)) return false;
    log("Physics: refused a non-finite ", what, " ", shape_mesh::describe(v), " for ", game_object().name());
    return true;
}

void Rigidbody::set_mass(float kg) {
    // The finite test is needed beside the comparison, because NaN <= 0 is false. Impulses divide
    // by the mass, so zero must not get in.
    if (!std::isfinite(kg) || kg <= 0) {
        log("Physics: mass ", kg, " of ", game_object().name(), " must be above zero; kept ", mass_);
        return;
    }
    mass_ = kg;
    // Testing proxy_ alone relies on world_ being set whenever proxy_ is.
    if (proxy_) world_->body_changed(*this, true);
}

void Rigidbody::set_kinematic(bool on) {
    // An unchanged value returns early, which spares a needless rebuild of the Bullet body.
    if (kinematic_ == on) return;
    kinematic_ = on;
    if (proxy_) world_->body_changed(*this, true);
}

void Rigidbody::set_use_gravity(bool on) {
    gravity_ = on;
    if (proxy_) world_->body_changed(*this, false);
}

void Rigidbody::set_drag(float d) {
    if (!std::isfinite(d) || d < 0) {
        log("Physics: drag ", d, " of ", game_object().name(), " must be zero or more; kept ", drag_);
        return;
    }
    drag_ = d;
    if (proxy_) world_->body_changed(*this, false);
}

void Rigidbody::set_angular_drag(float d) {
    if (!std::isfinite(d) || d < 0) {
        log("Physics: angular drag ", d, " of ", game_object().name(), " must be zero or more; kept ", angular_drag_);
        return;
    }
    angular_drag_ = d;
    if (proxy_) world_->body_changed(*this, false);
}

void Rigidbody::set_constraints(int flags) {
    // Drops bits that are no constraint: FreezeAll is 63, so 71 (64 + 7) is stored as 7,
    // FreezePosition.
    constraints_ = flags & RigidbodyConstraints::FreezeAll;
    if (proxy_) world_->body_changed(*this, false);
}

glm::vec3 Rigidbody::velocity() const {
    // The stored velocity_ isn't updated from Bullet here, so the live body has to be asked first.
    if (proxy_ && proxy_->body) return to_glm(proxy_->body->getLinearVelocity());
    return velocity_;
}

glm::vec3 Rigidbody::angular_velocity() const {
    if (proxy_ && proxy_->body) return to_glm(proxy_->body->getAngularVelocity());
    return angular_velocity_;
}

void Rigidbody::set_velocity(const glm::vec3& v) {
    if (refuse(v, "velocity")) return;
    velocity_ = v;
    if (proxy_ && proxy_->body && !kinematic_) {
        // The factor multiplies per axis: (3, 4, 0) with factor (1, 0, 1) becomes (3, 0, 0), so a
        // locked axis gains no speed.
        proxy_->body->setLinearVelocity(to_bt(v) * proxy_->body->getLinearFactor());
        // Setting a velocity doesn't wake a sleeping Bullet body, which would otherwise stay where
        // it is.
        proxy_->body->activate(true);
    }
}

void Rigidbody::set_angular_velocity(const glm::vec3& w) {
    if (refuse(w, "angular velocity")) return;
    angular_velocity_ = w;
    if (proxy_ && proxy_->body && !kinematic_) {
        proxy_->body->setAngularVelocity(to_bt(w) * proxy_->body->getAngularFactor());
        proxy_->body->activate(true);
    }
}

void Rigidbody::add_force(const glm::vec3& force, ForceMode mode) {
    if (!refuse(force, "force")) apply(force, mode, false);
}

void Rigidbody::add_relative_force(const glm::vec3& force, ForceMode mode) {
    // Turned into world axes with the rotation at the time of the call; if the object turns before
    // the step, the waiting force doesn't turn with it.
    if (!refuse(force, "force")) apply(transform().rotation() * force, mode, false);
}

void Rigidbody::add_torque(const glm::vec3& torque, ForceMode mode) {
    if (!refuse(torque, "torque")) apply(torque, mode, true);
}

void Rigidbody::add_relative_torque(const glm::vec3& torque, ForceMode mode) {
    if (!refuse(torque, "torque")) apply(transform().rotation() * torque, mode, true);
}

// Force and Acceleration add to sums for the next step; Impulse and VelocityChange act at once.
// With mass 2, a linear Acceleration of 3 adds a force of 6, and an Impulse of 10 adds 5 m/s.
void Rigidbody::apply(glm::vec3 v, ForceMode mode, bool angular) {
    if (kinematic_) return;  // a kinematic body moves only with its transform
    btRigidBody* body = proxy_ ? proxy_->body.get() : nullptr;
    if (!angular) {
        switch (mode) {
            case ForceMode::Force: force_ += v; return;
            case ForceMode::Acceleration: force_ += v * mass_; return;
            case ForceMode::Impulse: v /= mass_; break;
            case ForceMode::VelocityChange: break;
        }
        if (body) {
            body->setLinearVelocity(body->getLinearVelocity() + to_bt(v) * body->getLinearFactor());
            body->activate(true);
        } else {
            velocity_ += v;
        }
        return;
    }
    switch (mode) {
        case ForceMode::Force: torque_ += v; return;
        // Kept apart from torque_, because turning it into a torque takes the body's inertia, not
        // just mass_.
        case ForceMode::Acceleration: angular_acceleration_ += v; return;
        case ForceMode::Impulse:
            if (body) {
                body->applyTorqueImpulse(to_bt(v));
                body->activate(true);
            } else {
                // An angular impulse becomes spin only through the inertia of a Bullet body, so it
                // can't be added to angular_velocity_ here.
                torque_impulse_ += v;
            }
            return;
        case ForceMode::VelocityChange:
            if (body) {
                body->setAngularVelocity(body->getAngularVelocity() + to_bt(v) * body->getAngularFactor());
                body->activate(true);
            } else {
                angular_velocity_ += v;
            }
            return;
    }
}

void Rigidbody::move_to(const glm::vec3& position) {
    if (world_ && proxy_)
        world_->teleport(game_object(), position);
    else if (!refuse(position, "position"))
        transform().set_position(position);
}

bool Rigidbody::is_sleeping() const {
    // Bullet's state for a body that merely wants to sleep doesn't count, and without a body the
    // answer is false.
    return proxy_ && proxy_->body && proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wake_up() {
    if (proxy_ && proxy_->body) proxy_->body->activate(true);
}

}  // namespace bt
