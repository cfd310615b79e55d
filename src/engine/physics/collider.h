// Collider: the base of every collision shape component (box, sphere, capsule, mesh). A collider
// on an object with a Rigidbody (on itself or a parent) moves with that body; one without is a
// static collider, which the navigation bake also reads through world_triangles().
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"

class btCollisionShape;

namespace bt {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

class Collider : public Component {
public:
    using Super = Component;
    static const TypeInfo& static_type();
    const TypeInfo& type() const override { return static_type(); }

    Collider() = default;
    Collider(const Collider& other);  // a template's copy: settings only
    ~Collider() override;

    // Overlaps are reported (on_trigger_*) but nothing is pushed.
    bool is_trigger = false;

    // The nearest enabled Rigidbody on this object or one of its parents.
    Rigidbody* attached_rigidbody() const;
    bool is_static() const { return attached_rigidbody() == nullptr; }
    // Registered with a physics world and holding a valid shape.
    bool in_world() const;

    // The collider's surface as world-space triangles, three points each, appended to `out`.
    virtual void world_triangles(std::vector<glm::vec3>& out) const = 0;

    // Shape settings changed in place (a mesh edited, the object moved to another parent):
    // the world rebuilds this collider before the next step or ray cast. Changes of the
    // plain fields (size, radius, center...) and of the scale are noticed without this.
    void refresh();

    // --- used by the physics world
    using ShapeKey = std::array<float, 8>;
    virtual ShapeKey shape_key() const = 0;
    // Builds the Bullet shape for the given lossy scale; null with `problem` set when the
    // settings describe no usable shape.
    virtual std::unique_ptr<btCollisionShape> build_shape(const glm::vec3& scale, std::string& problem) const = 0;
    virtual glm::vec3 shape_center() const { return glm::vec3(0.0f); }  // local, before scale
    virtual bool is_concave() const { return false; }                     // only static or kinematic

protected:
    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    PhysicsWorld* world_ = nullptr;
    ColliderProxy* proxy_ = nullptr;
};

}  // namespace bt
