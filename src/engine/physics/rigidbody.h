// Rigidbody: puts an object under the physics simulation. The colliders on the object and on
// its children (those without a Rigidbody of their own) form its shape; its centre of mass is
// the object's origin. A kinematic body follows its transform and pushes others; a dynamic one
// writes its pose to the transform after every physics step.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/physics/force_mode.h"
#include "engine/physics/rigidbody_constraints.h"

namespace bt {

class PhysicsWorld;
struct BodyProxy;

class Rigidbody : public Component {
    BT_COMPONENT(Rigidbody, Component)
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);  // a template's copy: settings only, at rest
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void set_mass(float kg);  // refused unless finite and above zero
    bool is_kinematic() const { return kinematic_; }
    void set_kinematic(bool on);
    bool use_gravity() const { return gravity_; }
    void set_use_gravity(bool on);
    // Drag slows the body by v / (1 + drag * dt) per step; angular drag likewise the spin.
    float drag() const { return drag_; }
    void set_drag(float d);
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float d);
    int constraints() const { return constraints_; }  // RigidbodyConstraints flags
    void set_constraints(int flags);

    glm::vec3 velocity() const;  // m/s
    void set_velocity(const glm::vec3& v);
    glm::vec3 angular_velocity() const;  // rad/s, world axes
    void set_angular_velocity(const glm::vec3& w);

    void add_force(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void add_relative_force(const glm::vec3& force, ForceMode mode = ForceMode::Force);  // object axes
    void add_torque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void add_relative_torque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // Teleports the object and its body (no velocity is made up from the jump).
    void move_to(const glm::vec3& position);

    bool is_sleeping() const;
    void wake_up();
    bool in_world() const { return proxy_ != nullptr; }

    // Force and torque waiting for the next step (N, N·m).
    const glm::vec3& pending_force() const { return force_; }
    const glm::vec3& pending_torque() const { return torque_; }

protected:
    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsWorld;
    bool refuse(const glm::vec3& v, const char* what) const;
    void apply(glm::vec3 v, ForceMode mode, bool angular);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angular_drag_ = 0.05f;
    bool kinematic_ = false;
    bool gravity_ = true;
    int constraints_ = RigidbodyConstraints::None;

    // Held here while outside a world, handed to the body when it enters.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angular_velocity_{0.0f};
    glm::vec3 force_{0.0f};                 // N, for the next step
    glm::vec3 torque_{0.0f};                // N·m, for the next step
    glm::vec3 angular_acceleration_{0.0f};  // rad/s², for the next step
    glm::vec3 torque_impulse_{0.0f};        // N·m·s, waiting for the body to exist

    PhysicsWorld* world_ = nullptr;
    BodyProxy* proxy_ = nullptr;
};

}  // namespace bt
