/*
 * Keeps a proxy for each registered collider and body and turns them into Bullet objects on
 * demand. Additions and shape changes raise dirty flags; flush() then detaches the dirty
 * colliders, places them again and rebuilds the dirty bodies. A convex solid collider under a body
 * lends its shape to that body, while triggers, static colliders and meshes on kinematic bodies
 * get a collision object of their own. Bullet holds raw pointers to these shapes and bodies, so
 * they must leave the world before they are freed.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/body_proxy.h"
#include "engine/physics/bullet_groups.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/same_body_filter.h"
#include "engine/physics/shape_mesh.h"

namespace bt {
namespace {

constexpr float kSleepLinear = 0.1f;   // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s

// Bullet damps by (1 - d)^dt per step; our drag divides the speed by (1 + drag * dt).
float bullet_damping(float drag) {
    const float dt = static_cast<float>(Time::kFixedDelta);
    // With drag 1 and dt 0.02 a step keeps 1/1.02 of the speed; to the power 50 that is about
    // 0.37, so the result is about 0.63, and Bullet's (1 - 0.63)^0.02 gives 1/1.02 back.
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

// Needs the X, Y and Z flags on adjacent bits: with first_bit 8 it tests 8, 16 and 32. A factor of
// 0 stops motion on that axis.
btVector3 freeze_factor(int flags, int first_bit) {
    return btVector3(flags & (first_bit << 0) ? 0.0f : 1.0f, flags & (first_bit << 1) ? 0.0f : 1.0f,
                     flags & (first_bit << 2) ? 0.0f : 1.0f);
}

bool same_key(const Collider::ShapeKey& a, const Collider::ShapeKey& b) {
    // Compares bytes, so a NaN equals itself and cannot force a rebuild on every check; 0.0 and
    // -0.0 differ, which costs one extra rebuild.
    return std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0;
}

}  // namespace

// world_ takes raw pointers to the four members before it; they are declared first, so they are
// destroyed after it.
PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      contacts_(std::make_unique<ContactTracker>(*this)),
      pair_filter_(std::make_unique<SameBodyFilter>()) {
    world_->getPairCache()->setOverlapFilterCallback(pair_filter_.get());
    world_->setGravity(to_bt(gravity_));
    // The final true asks for the call before each internal step instead of after it.
    world_->setInternalTickCallback(&PhysicsWorld::pre_tick, this, true);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& p : colliders_) {
        // A collider that is part of a body has no object of its own.
        if (p->object) world_->removeCollisionObject(p->object.get());
        p->collider->proxy_ = nullptr;
        p->collider->world_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->in_world) world_->removeRigidBody(b->body.get());
        b->rigidbody->proxy_ = nullptr;
        b->rigidbody->world_ = nullptr;
    }
    // Bodies go first, because their collision shapes are the collider proxies' shapes or
    // compounds of them.
    bodies_.clear();
    colliders_.clear();
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::add_collider(Collider& c) {
    if (c.proxy_) return;
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    p->seq = next_seq_++;
    c.proxy_ = p.get();
    c.world_ = this;
    colliders_.push_back(std::move(p));
    dirty_ = true;
}

void PhysicsWorld::remove_collider(Collider& c, bool report) {
    auto it = std::find_if(colliders_.begin(), colliders_.end(), [&](const auto& p) { return p->collider == &c; });
    if (it == colliders_.end()) return;
    std::unique_ptr<ColliderProxy> p = std::move(*it);
    colliders_.erase(it);
    // Read before detach() clears attached; a collider without a body passes zero. The local p
    // keeps the proxy alive for collider_removed().
    const glm::vec3 velocity = p->attached ? p->attached->velocity_before : glm::vec3(0.0f);
    detach(*p);
    c.proxy_ = nullptr;
    c.world_ = nullptr;
    contacts_->collider_removed(*p, velocity, report);
}

void PhysicsWorld::collider_changed(Collider& c) {
    if (!c.proxy_) return;
    c.proxy_->dirty = true;
    dirty_ = true;
}

void PhysicsWorld::add_body(Rigidbody& rb) {
    if (rb.proxy_) return;
    auto b = std::make_unique<BodyProxy>();
    b->rigidbody = &rb;
    b->seq = next_seq_++;
    b->empty = std::make_unique<btEmptyShape>();
    rb.proxy_ = b.get();
    rb.world_ = this;
    bodies_.push_back(std::move(b));
    // Colliders below may have been static or part of a body further up, so they must look for
    // their body again.
    mark_subtree_dirty(rb.game_object());
    dirty_ = true;
}

void PhysicsWorld::remove_body(Rigidbody& rb) {
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& b) { return b->rigidbody == &rb; });
    if (it == bodies_.end()) return;
    std::unique_ptr<BodyProxy> b = std::move(*it);
    bodies_.erase(it);
    unhook(*b);
    if (b->body) {
        // unhook() leaves the Bullet body alive, so its velocities can still be saved; rebuild()
        // starts from them if the component is added again.
        rb.velocity_ = to_glm(b->body->getLinearVelocity());
        rb.angular_velocity_ = to_glm(b->body->getAngularVelocity());
    }
    // Its colliders stay; they become static (or join a body further up) at the next flush.
    for (auto& p : colliders_)
        if (p->body == b.get() || p->attached == b.get()) {
            detach(*p);
            p->dirty = true;
        }
    rb.proxy_ = nullptr;
    rb.world_ = nullptr;
    dirty_ = true;
}

// Without a Bullet body there are no settings to apply yet: rebuild() reads them from the
// component.
void PhysicsWorld::body_changed(Rigidbody& rb, bool rebuild_body) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    if (rebuild_body) {
        b->dirty = true;
        mark_subtree_dirty(rb.game_object());  // kinematic or not decides how its triggers meet others
        dirty_ = true;
    } else if (b->body) {
        apply_settings(*b);
    }
}

// Sets only the proxies' flags; the caller must also set dirty_, or flush() returns at once.
// Children with a Rigidbody of their own are visited too.
void PhysicsWorld::mark_subtree_dirty(GameObject& root) {
    for (Collider* c : root.get_components<Collider>())
        if (c->proxy_) c->proxy_->dirty = true;
    for (const auto& child : root.children()) mark_subtree_dirty(*child);
}

// ---------------------------------------------------------------- building

void PhysicsWorld::detach(ColliderProxy& p) {
    if (p.object) {
        world_->removeCollisionObject(p.object.get());
        p.object.reset();
    }
    if (p.body) {
        BodyProxy& b = *p.body;
        // The whole body leaves the world, since its shape contains this collider's; unhook()
        // marks it dirty, so the next flush rebuilds it from the remaining solids.
        unhook(b);
        b.solids.erase(std::remove(b.solids.begin(), b.solids.end(), &p), b.solids.end());
        p.body = nullptr;
    }
    p.attached = nullptr;
    dirty_ = true;
}

// Keeps the btRigidBody itself, so that its velocity can still be read. A second call does no
// harm.
void PhysicsWorld::unhook(BodyProxy& b) {
    if (b.in_world) {
        world_->removeRigidBody(b.body.get());
        b.in_world = false;
    }
    // The compound points at the colliders' shapes, which may go right after this.
    if (b.body) b.body->setCollisionShape(b.empty.get());
    b.compound.reset();
    b.dirty = true;
    dirty_ = true;
}

void PhysicsWorld::notice_changes() {
    for (auto& up : colliders_) {
        ColliderProxy& p = *up;
        if (p.dirty) continue;
        const Collider& c = *p.collider;
        bool changed = c.is_trigger != p.built_trigger || !same_key(c.shape_key(), p.built_key);
        if (!changed && c.transform().world_stamp() > p.scale_stamp) {
            // Storing the latest stamp, not the collider's own, skips the scale comparison until
            // this transform changes again.
            p.scale_stamp = Transform::latest_stamp();
            changed = c.transform().lossy_scale() != p.built_scale;
        }
        if (changed) {
            p.dirty = true;
            dirty_ = true;
        }
    }
}

void PhysicsWorld::flush() {
    if (!dirty_) return;
    // All dirty colliders leave before any is placed, and bodies come last: place() adds to solids
    // and marks the body dirty, so rebuild() sees the finished list.
    for (auto& p : colliders_)
        if (p->dirty) detach(*p);
    for (auto& p : colliders_)
        if (p->dirty) {
            place(*p);
            p->dirty = false;
        }
    for (auto& b : bodies_)
        if (b->dirty) rebuild(*b);
    // Cleared at the end because detach() and unhook() set it again along the way.
    dirty_ = false;
}

void PhysicsWorld::place(ColliderProxy& p) {
    Collider& c = *p.collider;
    const glm::vec3 scale = c.transform().lossy_scale();
    const Collider::ShapeKey key = c.shape_key();
    if (!p.shape || !same_key(key, p.built_key) || scale != p.built_scale) {
        std::string problem;
        // This can free the old shape, so detach() must have run before.
        p.shape = c.build_shape(scale, problem);
        p.built_key = key;
        p.built_scale = scale;
        // The key, scale and trigger flag are stored even on failure; otherwise notice_changes()
        // would mark this collider dirty every time. The same problem text is logged once.
        if (!p.shape) {
            if (problem != p.problem)
                log("Physics: ", c.type().name(), " on ", c.game_object().name(), ": ", problem,
                    "; it has no collision shape");
            p.problem = problem;
            p.built_trigger = c.is_trigger;
            return;
        }
        p.problem.clear();
    }
    p.built_trigger = c.is_trigger;

    Rigidbody* rb = c.attached_rigidbody();
    BodyProxy* b = rb ? rb->proxy_ : nullptr;
    p.attached = b;
    if (b && !c.is_trigger && !c.is_concave()) {
        b->solids.push_back(&p);
        p.body = b;
        b->dirty = true;
        return;
    }
    if (b && !c.is_trigger && !rb->is_kinematic()) {
        const std::string problem = "a mesh cannot move under forces; it is left out of the body of " +
                                    rb->game_object().name() + " (make that body kinematic)";
        if (problem != p.problem) log("Physics: ", c.type().name(), " on ", c.game_object().name(), ": ", problem);
        p.problem = problem;
        p.attached = nullptr;
        return;
    }
    // The only solid that gets here with a body is a mesh on a kinematic one, hence kKinematic.
    const int group = b ? (c.is_trigger ? kBodyTrigger : kKinematic) : (c.is_trigger ? kStaticTrigger : kStaticSolid);
    p.object = std::make_unique<btCollisionObject>();
    p.object->setCollisionShape(p.shape.get());
    // Kinematic even for a trigger on a dynamic body: the solver never moves this object, its pose
    // is set from outside.
    int flags = b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.is_trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.object->setCollisionFlags(flags);
    // Both must be set before the object is added, as SameBodyFilter reads them to find its body.
    p.object->setUserPointer(&p);
    p.object->setUserIndex(kColliderObject);
    // Static triggers always look (a body resting inside still counts). Every other object of a
    // collider rests, as Bullet's own static bodies do, but for the step after each of its
    // moves (see sync_in): a pair of two resting objects is not tested again, its contact stays.
    p.object->forceActivationState(c.is_trigger && !b ? DISABLE_DEACTIVATION : b ? ACTIVE_TAG : ISLAND_SLEEPING);
    // The pose comes first because addCollisionObject() computes the broadphase box from it.
    sync_collider_pose(p, true);
    world_->addCollisionObject(p.object.get(), group, mask_of(group));
}

void PhysicsWorld::rebuild(BodyProxy& b) {
    Rigidbody& rb = *b.rigidbody;
    // The component's values count only for the first build; after that the old Bullet body holds
    // the current velocity.
    glm::vec3 v = rb.velocity_, w = rb.angular_velocity_;
    if (b.body) {
        v = to_glm(b.body->getLinearVelocity());
        w = to_glm(b.body->getAngularVelocity());
    }
    unhook(b);
    b.kinematic = rb.kinematic_;
    const Transform& t = rb.transform();
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();

    btCollisionShape* shape = b.empty.get();
    // A single collider on the body's own object with no centre offset needs no child transform,
    // so its shape is used directly.
    if (b.solids.size() == 1 && &b.solids[0]->collider->game_object() == &rb.game_object() &&
        b.solids[0]->collider->shape_center() == glm::vec3(0.0f)) {
        shape = b.solids[0]->shape.get();
    } else if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        const glm::quat inv = glm::inverse(rot);
        for (ColliderProxy* s : b.solids) {
            const Transform& ct = s->collider->transform();
            const glm::quat crot = inv * ct.rotation();
            // The shape already includes the scale, but the centre does not. Unrotated, with the
            // body at x = 10, the collider's object at 12, centre 1 and scale 2, the child sits at
            // 2 + 2 = 4.
            const glm::vec3 cpos = inv * (ct.position() - pos) + crot * (s->collider->shape_center() * s->built_scale);
            b.compound->addChildShape(btTransform(to_bt(crot), to_bt(cpos)), s->shape.get());
        }
        shape = b.compound.get();
    }

    const float mass = b.kinematic ? 0.0f : rb.mass_;
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        // An empty shape cannot compute an inertia; 2/5 * m * r^2 with r = 0.5 gives 0.1 * m.
        if (b.solids.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a ball of half a metre
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = btTransform(to_bt(rot), to_bt(pos));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyObject);
    if (b.kinematic) {
        // Bullet flags a body of mass 0 as static, so that flag is swapped for the kinematic one.
        b.body->setCollisionFlags((b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    }
    if (b.solids.empty()) b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Must precede the velocities, which are multiplied by the factors set here so that frozen
    // axes start at rest.
    apply_settings(b);
    if (!b.kinematic) {
        b.body->setLinearVelocity(to_bt(v) * b.body->getLinearFactor());
        b.body->setAngularVelocity(to_bt(w) * b.body->getAngularFactor());
        if (rb.torque_impulse_ != glm::vec3(0.0f)) b.body->applyTorqueImpulse(to_bt(rb.torque_impulse_));
    }
    // Cleared so that the next rebuild does not apply it again; a kinematic body drops it unused.
    rb.torque_impulse_ = glm::vec3(0.0f);
    const int group = b.kinematic ? kKinematic : kDynamic;
    // With mask 0 a body without solids pairs with nothing, yet it still moves.
    world_->addRigidBody(b.body.get(), group, b.solids.empty() ? 0 : mask_of(group));
    b.in_world = true;
    b.synced_position = pos;
    b.synced_rotation = rot;
    b.synced_stamp = Transform::latest_stamp();
    b.dirty = false;
}

void PhysicsWorld::apply_settings(BodyProxy& b) {
    const Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    body.setDamping(bullet_damping(rb.drag_), bullet_damping(rb.angular_drag_));
    body.setLinearFactor(freeze_factor(rb.constraints_, RigidbodyConstraints::FreezePositionX));
    body.setAngularFactor(freeze_factor(rb.constraints_, RigidbodyConstraints::FreezeRotationX));
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    if (rb.gravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(to_bt(gravity_));
    } else {
        // Without this flag, addRigidBody() would overwrite the zero gravity with the world's.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body would not respond to new settings, such as gravity being switched on.
    if (!b.kinematic) body.activate(true);
}

}  // namespace bt
