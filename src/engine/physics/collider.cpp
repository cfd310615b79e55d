/*
 * Ties a collider component's life to the physics world: enabling registers it, disabling or
 * destroying it removes it, and refresh() asks for a rebuild. Removal and refresh first test
 * world_ and proxy_, so they do nothing on an unregistered collider.
 */
#include "engine/physics/collider.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace bt {

BT_REFLECT(Collider) {
    t.field("is_trigger", &Collider::is_trigger);
    t.property("in_world", &Collider::in_world);
}

// world_ and proxy_ keep their null defaults, so a copy starts unregistered and does not share the
// original's proxy.
Collider::Collider(const Collider& other) : Component(other), is_trigger(other.is_trigger) {}

Collider::~Collider() {
    // Only reached registered when the engine tears down without callbacks.
    if (world_ && proxy_) world_->remove_collider(*this, false);
}

Rigidbody* Collider::attached_rigidbody() const {
    // A disabled Rigidbody is passed over and the search goes on to the parents.
    for (const GameObject* o = &game_object(); o; o = o->parent())
        if (Rigidbody* rb = o->get_component<Rigidbody>(); rb && rb->enabled()) return rb;
    return nullptr;
}

bool Collider::in_world() const { return proxy_ && (proxy_->object || proxy_->body); }

void Collider::refresh() {
    if (world_ && proxy_) world_->collider_changed(*this);
}

void Collider::on_enable() {
    PhysicsWorld* world = Engine::get().service<PhysicsWorld>();
    if (!world) {
        static bool told = false;
        if (!told) log("Physics: ", game_object().name(), " has a collider but the engine has no PhysicsWorld");
        told = true;
        return;
    }
    world->add_collider(*this);
}

void Collider::on_disable() {
    if (world_ && proxy_) world_->remove_collider(*this, true);
}

}  // namespace bt
