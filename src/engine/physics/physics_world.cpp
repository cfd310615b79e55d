/*
 * Keeps a Bullet world in line with the engine's colliders and rigidbodies. Additions and changes
 * are left for flush(), which runs before a step or a ray cast, while a removal leaves Bullet at
 * once. Convex solid colliders under a rigidbody become parts of that body's shape; static
 * colliders, triggers and meshes under a kinematic body get a collision object of their own. A
 * step copies poses and forces in, simulates, copies poses back and then reports contacts. The
 * synced poses in the proxies tell a move made by the game from one made by the simulation.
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
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_mesh.h"

namespace bt {

namespace {

// Broadphase groups. Static colliders never meet each other, kinematic bodies meet static ones
// only through triggers: no pair that could give neither a push nor a report is ever tested.
enum Group : int {
    // Bits 0 to 5 are Bullet's own default filter groups, so these start above them.
    kStaticSolid = 1 << 6,
    kStaticTrigger = 1 << 7,
    kDynamic = 1 << 8,
    kKinematic = 1 << 9,
    kBodyTrigger = 1 << 10,
};

// Bullet tests a pair only if each side's group is in the other's mask, so the table must stay
// symmetric: kKinematic lists kStaticTrigger, and kStaticTrigger lists kKinematic. A one-sided
// entry has no effect.
int mask_of(int group) {
    switch (group) {
        case kStaticSolid: return kDynamic | kBodyTrigger;
        case kStaticTrigger: return kDynamic | kKinematic | kBodyTrigger;
        case kDynamic: return kStaticSolid | kStaticTrigger | kDynamic | kKinematic | kBodyTrigger;
        case kKinematic: return kStaticTrigger | kDynamic | kBodyTrigger;
        default: return kStaticSolid | kStaticTrigger | kDynamic | kKinematic | kBodyTrigger;
    }
}

// What a Bullet object's user pointer points at.
enum Owner : int { kColliderObject = 1, kBodyObject = 2 };

constexpr float kSleepLinear = 0.1f;   // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s
constexpr float kMaxRay = 1.0e6f;

// Bullet damps by (1 - d)^dt per step; our drag divides the speed by (1 + drag * dt).
float bullet_damping(float drag) {
    const float dt = static_cast<float>(Time::kFixedDelta);
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With a step of 0.02 s and a drag of 1, the
    // speed is divided by 1.02 per step, which gives d of about 0.63; a drag of 0 gives 0.
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

// Reads three neighbouring bits, x first, and gives 0 for a frozen axis and 1 for a free one. With
// first_bit 8 and flags 16 only the y bit is set, so the result is (1, 0, 1).
btVector3 freeze_factor(int flags, int first_bit) {
    return btVector3(flags & (first_bit << 0) ? 0.0f : 1.0f, flags & (first_bit << 1) ? 0.0f : 1.0f,
                     flags & (first_bit << 2) ? 0.0f : 1.0f);
}

// Compares bits, not values: a key may carry address bits that read as NaN, which never equals
// itself and would make the shape look changed at each step.
bool same_key(const Collider::ShapeKey& a, const Collider::ShapeKey& b) {
    return std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0;
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      contacts_(std::make_unique<ContactTracker>(*this)) {
    world_->setGravity(to_bt(gravity_));
    // The `true` asks for the callback before the tick instead of after it; `this` comes back
    // through getWorldUserInfo().
    world_->setInternalTickCallback(&PhysicsWorld::pre_tick, this, true);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders and rigidbodies may outlive the world, so their links to it are cleared. No leave
    // reports are sent from here.
    for (auto& p : colliders_) {
        if (p->object) world_->removeCollisionObject(p->object.get());
        p->collider->proxy_ = nullptr;
        p->collider->world_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->in_world) world_->removeRigidBody(b->body.get());
        b->rigidbody->proxy_ = nullptr;
        b->rigidbody->world_ = nullptr;
    }
    // Bodies go first because their shapes refer to shapes owned by the collider proxies.
    bodies_.clear();
    colliders_.clear();
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::add_collider(Collider& c) {
    if (c.proxy_) return;
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    // Bodies draw from the same counter. Since it only grows and removal keeps the order,
    // colliders_ stays sorted by seq.
    p->seq = next_seq_++;
    c.proxy_ = p.get();
    c.world_ = this;
    colliders_.push_back(std::move(p));
    dirty_ = true;
}

void PhysicsWorld::remove_collider(Collider& c, bool report) {
    auto it = std::find_if(colliders_.begin(), colliders_.end(), [&](const auto& p) { return p->collider == &c; });
    if (it == colliders_.end()) return;
    // The proxy is moved out of the list but kept alive to the end of this function, because
    // detach() and the contact tracker still need it.
    std::unique_ptr<ColliderProxy> p = std::move(*it);
    colliders_.erase(it);
    // Must be read before detach(), which clears `attached`.
    const glm::vec3 velocity = p->attached ? p->attached->velocity_before : glm::vec3(0.0f);
    detach(*p);
    c.proxy_ = nullptr;
    c.world_ = nullptr;
    // Comes last because its reports can run game code, which then finds the collider already out
    // of the world.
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
    // Colliders on this object and below it may now belong to the new body, so they have to be
    // placed again.
    mark_subtree_dirty(rb.game_object());
    dirty_ = true;
}

void PhysicsWorld::remove_body(Rigidbody& rb) {
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& b) { return b->rigidbody == &rb; });
    if (it == bodies_.end()) return;
    std::unique_ptr<BodyProxy> b = std::move(*it);
    bodies_.erase(it);
    unhook(*b);
    // unhook() took the body out of the world but did not destroy it, so its velocities can still
    // be read. They are stored in the component, where rebuild() finds them if the body is added
    // again.
    if (b->body) {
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

void PhysicsWorld::body_changed(Rigidbody& rb, bool rebuild_body) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    // A rebuild waits for the next flush, whereas plain settings go to the live body at once. If
    // there is no Bullet body yet, nothing is lost: rebuild() applies the settings when it makes
    // one.
    if (rebuild_body) {
        b->dirty = true;
        mark_subtree_dirty(rb.game_object());  // kinematic or not decides how its triggers meet others
        dirty_ = true;
    } else if (b->body) {
        apply_settings(*b);
    }
}

void PhysicsWorld::mark_subtree_dirty(GameObject& root) {
    // Goes through the whole subtree, including children with a rigidbody of their own. It does
    // not set dirty_, so the caller has to, or flush() would return early.
    for (Collider* c : root.get_components<Collider>())
        if (c->proxy_) c->proxy_->dirty = true;
    for (const auto& child : root.children()) mark_subtree_dirty(*child);
}

// ---------------------------------------------------------------- building

void PhysicsWorld::detach(ColliderProxy& p) {
    // Bullet holds a plain pointer to the object, so it leaves the world before it is freed. The
    // shape stays in the proxy, and place() uses it again if neither key nor scale changed.
    if (p.object) {
        world_->removeCollisionObject(p.object.get());
        p.object.reset();
    }
    if (p.body) {
        BodyProxy& b = *p.body;
        // Must come before the shape can be replaced, as the body's compound may still point at
        // it. It also marks the body dirty, so flush() builds it again from the remaining solids.
        unhook(b);
        b.solids.erase(std::remove(b.solids.begin(), b.solids.end(), &p), b.solids.end());
        p.body = nullptr;
    }
    p.attached = nullptr;
    dirty_ = true;
}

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
        // Catches edits made directly to a collider's fields or to its scale, which do not pass
        // through collider_changed(). It compares with what was last built, not with the last
        // step.
        if (c.is_trigger != p.built_trigger || !same_key(c.shape_key(), p.built_key) ||
            c.transform().lossy_scale() != p.built_scale) {
            p.dirty = true;
            dirty_ = true;
        }
    }
}

void PhysicsWorld::flush() {
    if (!dirty_) return;
    // Three passes, in this order: detaching may mark bodies dirty, placing fills their lists of
    // solids, and only then is a body built. Two changed colliders on one body therefore cost one
    // rebuild, and no body is built from a half-filled list.
    for (auto& p : colliders_)
        if (p->dirty) detach(*p);
    for (auto& p : colliders_)
        if (p->dirty) {
            place(*p);
            p->dirty = false;
        }
    for (auto& b : bodies_)
        if (b->dirty) rebuild(*b);
    dirty_ = false;
}

void PhysicsWorld::place(ColliderProxy& p) {
    Collider& c = *p.collider;
    const glm::vec3 scale = c.transform().lossy_scale();
    const Collider::ShapeKey key = c.shape_key();
    // Toggling the trigger flag or changing the body leaves key and scale alone, so an expensive
    // shape such as a mesh tree is kept.
    if (!p.shape || !same_key(key, p.built_key) || scale != p.built_scale) {
        std::string problem;
        p.shape = c.build_shape(scale, problem);
        p.built_key = key;
        p.built_scale = scale;
        if (!p.shape) {
            // Logged only when the text differs from the last problem, so a collider that is
            // placed again and again does not fill the log.
            if (problem != p.problem)
                log("Physics: ", c.type().name(), " on ", c.game_object().name(), ": ", problem,
                    "; it has no collision shape");
            p.problem = problem;
            // Key, scale and trigger flag are stored even on failure. Otherwise notice_changes()
            // would see a difference at each step and try the same bad shape again.
            p.built_trigger = c.is_trigger;
            return;
        }
        p.problem.clear();
    }
    p.built_trigger = c.is_trigger;

    Rigidbody* rb = c.attached_rigidbody();
    BodyProxy* b = rb ? rb->proxy_ : nullptr;
    p.attached = b;
    // Convex solids get no object of their own: they join the body's list, and rebuild() puts them
    // into its shape later in the same flush.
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
        // The mesh takes no part in the simulation, so it must not count as attached to the body
        // either.
        p.attached = nullptr;
        return;
    }
    // With a body, what gets this far is a trigger or a mesh under a kinematic body. A trigger
    // under a moving body becomes kBodyTrigger; a level mesh with no body becomes kStaticSolid.
    const int group = b ? (c.is_trigger ? kBodyTrigger : kKinematic) : (c.is_trigger ? kStaticTrigger : kStaticSolid);
    p.object = std::make_unique<btCollisionObject>();
    p.object->setCollisionShape(p.shape.get());
    int flags = b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds the contacts of such an object but does not push anything apart.
    if (c.is_trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.object->setCollisionFlags(flags);
    // Bullet keeps this address, which stays good because the list holds the proxies by pointer:
    // growing or erasing moves the pointers, not the proxies.
    p.object->setUserPointer(&p);
    p.object->setUserIndex(kColliderObject);
    // Triggers always look (a body resting inside still counts); static solids rest like
    // Bullet's own static bodies.
    p.object->forceActivationState(c.is_trigger || b ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // Forced, because the new object has no pose yet even if the collider has not moved since the
    // last sync. Done before the object is added, so the broadphase starts with the right box.
    sync_collider_pose(p, true);
    world_->addCollisionObject(p.object.get(), group, mask_of(group));
}

void PhysicsWorld::rebuild(BodyProxy& b) {
    Rigidbody& rb = *b.rigidbody;
    glm::vec3 v = rb.velocity_, w = rb.angular_velocity_;
    // A live body knows its velocity better than the component, whose values serve for the first
    // build or after a removal.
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
    // A single solid on the body's own object with its centre at the origin needs no offset, so
    // its shape is used directly and the compound is saved.
    if (b.solids.size() == 1 && &b.solids[0]->collider->game_object() == &rb.game_object() &&
        b.solids[0]->collider->shape_center() == glm::vec3(0.0f)) {
        shape = b.solids[0]->shape.get();
    } else if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        const glm::quat inv = glm::inverse(rot);
        for (ColliderProxy* s : b.solids) {
            const Transform& ct = s->collider->transform();
            const glm::quat crot = inv * ct.rotation();
            // The child's place in the body's frame. With the body at (10, 0, 0), the collider at
            // (12, 0, 0), no rotation, shape centre (0, 1, 0) and scale (1, 2, 1), it is (2, 0, 0)
            // + (0, 2, 0) = (2, 2, 0). The scale applies to the centre alone, as world positions
            // already contain it.
            const glm::vec3 cpos = inv * (ct.position() - pos) + crot * (s->collider->shape_center() * s->built_scale);
            b.compound->addChildShape(btTransform(to_bt(crot), to_bt(cpos)), s->shape.get());
        }
        shape = b.compound.get();
    }

    const float mass = b.kinematic ? 0.0f : rb.mass_;
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        // Without a shape there is nothing to compute inertia from, and zero would stop the body
        // from turning. A solid ball has 0.4 m r², which for r = 0.5 is 0.1 m, so a mass of 2
        // gives 0.2 on each axis.
        if (b.solids.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a ball of half a metre
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    // No motion state is given: poses are exchanged by sync_in() and sync_out().
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = btTransform(to_bt(rot), to_bt(pos));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyObject);
    if (b.kinematic) {
        // Mass 0 made Bullet mark the body static, so that flag is exchanged for the kinematic
        // one. Kept awake, it goes on pushing others as it moves.
        b.body->setCollisionFlags((b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    }
    if (b.solids.empty()) b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Must come before addRigidBody(), which gives the world's gravity to a body whose flag does
    // not forbid it, and before the velocities, which need the axis factors.
    apply_settings(b);
    if (!b.kinematic) {
        // The factors are 0 on frozen axes, so an old velocity does not carry on along an axis
        // that has since been frozen.
        b.body->setLinearVelocity(to_bt(v) * b.body->getLinearFactor());
        b.body->setAngularVelocity(to_bt(w) * b.body->getAngularFactor());
        // A torque impulse needs the inertia, which exists from here on. It is cleared below for
        // kinematic bodies too, so it cannot act at a later rebuild.
        if (rb.torque_impulse_ != glm::vec3(0.0f)) b.body->applyTorqueImpulse(to_bt(rb.torque_impulse_));
    }
    rb.torque_impulse_ = glm::vec3(0.0f);
    const int group = b.kinematic ? kKinematic : kDynamic;
    // A body with no solids gets mask 0 and meets nothing, but still moves under forces and
    // gravity.
    world_->addRigidBody(b.body.get(), group, b.solids.empty() ? 0 : mask_of(group));
    b.in_world = true;
    // Recorded so that the next sync_in() does not take the starting pose for a move by the game.
    b.synced_position = pos;
    b.synced_rotation = rot;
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
        // The flag and the zero go together: the zero removes the present gravity, and the flag
        // stops Bullet from setting the world's again.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body would not feel the new settings until something touched it.
    if (!b.kinematic) body.activate(true);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::set_gravity(const glm::vec3& g) {
    if (!is_finite(g)) {
        log("Physics: refused the non-finite gravity ", shape_mesh::describe(g));
        return;
    }
    gravity_ = g;
    world_->setGravity(to_bt(g));
    for (auto& b : bodies_)
        if (b->body) apply_settings(*b);  // sleeping bodies too, which Bullet skips
}

void PhysicsWorld::pre_tick(btDynamicsWorld* world, float) {
    auto* self = static_cast<PhysicsWorld*>(world->getWorldUserInfo());
    // Taken before this tick's forces and contacts change the velocity, so the speed before an
    // impact is still known after the step. remove_collider() passes it on as well.
    for (auto& b : self->bodies_)
        if (b->body) b->velocity_before = to_glm(b->body->getLinearVelocity());
}

void PhysicsWorld::sync_collider_pose(ColliderProxy& p, bool force) {
    const Transform& t = p.collider->transform();
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    if (!force && pos == p.synced_position && rot == p.synced_rotation) return;
    // The object's origin is the shape's centre, not the transform's position. At (1, 0, 0) with
    // no rotation, centre (0, 0.5, 0) and scale 2, it lies at (1, 1, 0). The scale is the one the
    // shape was built with, so both agree.
    const glm::vec3 origin = pos + rot * (p.collider->shape_center() * p.built_scale);
    p.object->setWorldTransform(btTransform(to_bt(rot), to_bt(origin)));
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
        const glm::vec3 pos = t.position();
        const glm::quat rot = t.rotation();
        // The synced pose is the last one exchanged with Bullet, so a difference means that the
        // game moved the object since then.
        if (pos != b.synced_position || rot != b.synced_rotation) {
            const btTransform x(to_bt(rot), to_bt(pos));
            body.setWorldTransform(x);
            // A kinematic body keeps its previous pose as the start of this step's motion, so
            // Bullet gives it the velocity to push others; a dynamic body is teleported.
            if (!b.kinematic) {
                body.setInterpolationWorldTransform(x);
                body.activate(true);
            }
            b.synced_position = pos;
            b.synced_rotation = rot;
        }
        if (b.kinematic) {
            // Dropped here so that forces gathered while kinematic do not burst out once the body
            // becomes dynamic.
            rb.force_ = rb.torque_ = rb.angular_acceleration_ = glm::vec3(0.0f);
            continue;
        }
        const glm::vec3 zero(0.0f);
        if (rb.force_ != zero || rb.torque_ != zero || rb.angular_acceleration_ != zero) {
            body.applyCentralForce(to_bt(rb.force_));
            btVector3 torque = to_bt(rb.torque_);
            if (rb.angular_acceleration_ != zero) {
                // τ = I α, with the inertia about world axes.
                const btMatrix3x3& basis = body.getWorldTransform().getBasis();
                const btVector3 inv = body.getInvInertiaDiagLocal();
                btVector3 a_local = basis.transpose() * to_bt(rb.angular_acceleration_);
                // Bullet stores the inverse inertia on the body's own axes, so the acceleration is
                // turned into that frame, divided, and turned back. An inverse of 0.5 with 3
                // rad/s² gives a torque of 6. An inverse of 0 means the axis cannot turn, so it
                // gets no torque.
                for (int i = 0; i < 3; ++i) a_local[i] = inv[i] != 0 ? a_local[i] / inv[i] : 0;
                torque += basis * a_local;
            }
            body.applyTorque(torque);
            body.activate(true);
            // Forces act for one step; left in place, they would be added again at the next.
            rb.force_ = rb.torque_ = rb.angular_acceleration_ = zero;
        }
    }
    for (auto& p : colliders_)
        if (p->object) sync_collider_pose(*p, false);
}

void PhysicsWorld::sync_out() {
    for (auto& up : bodies_) {
        BodyProxy& b = *up;
        // Kinematic bodies are moved by their transforms, and sleeping ones have not moved, so
        // neither is written back.
        if (!b.in_world || b.kinematic || !b.body->isActive()) continue;
        btRigidBody& body = *b.body;
        const btTransform& x = body.getWorldTransform();
        const glm::vec3 pos = to_glm(x.getOrigin());
        const glm::quat rot = to_glm(x.getRotation());
        if (!is_finite(pos) || !is_finite(rot) || !is_finite(to_glm(body.getLinearVelocity()))) {
            log("Physics: the body of ", b.rigidbody->game_object().name(),
                " left the finite world; put back at its last pose, at rest");
            // The synced pose still holds the last good values, because it is updated only after
            // this test.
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
        // Reads the pose back instead of storing `pos`: a rounding difference in the transform
        // would look like a move by the game, and sync_in() would teleport and wake the body at
        // each step.
        b.synced_position = t.position();
        b.synced_rotation = t.rotation();
    }
}

void PhysicsWorld::fixed_step(float dt) {
    notice_changes();
    flush();
    sync_in();
    // With 0 substeps Bullet advances by exactly dt in one tick, without saving up time or
    // interpolating.
    world_->stepSimulation(dt, 0, dt);
    ++steps_;
    sync_out();
    // Runs after sync_out(), so listeners see the objects where this step left them.
    contacts_->update(*dispatcher_);
}

void PhysicsWorld::scene_unloading(Scene& scene) { contacts_->mute(&scene); }

void PhysicsWorld::scene_built(Scene&) { contacts_->mute(nullptr); }

void PhysicsWorld::teleport(GameObject& object, const glm::vec3& position) {
    if (!is_finite(position)) {
        log("Physics: refused to move ", object.name(), " to the non-finite position ", shape_mesh::describe(position));
        return;
    }
    object.transform().set_position(position);
    if (Rigidbody* rb = object.get_component<Rigidbody>(); rb && rb->proxy_ && rb->proxy_->body) {
        BodyProxy& b = *rb->proxy_;
        const Transform& t = object.transform();
        const btTransform x(to_bt(t.rotation()), to_bt(t.position()));
        b.body->setWorldTransform(x);
        // Setting the previous pose as well makes this a jump, not a motion: even a kinematic body
        // gets no velocity from it to throw others with.
        b.body->setInterpolationWorldTransform(x);
        if (!b.kinematic) b.body->activate(true);
        b.synced_position = t.position();
        b.synced_rotation = t.rotation();
        // Refreshes the broadphase box now, so a ray cast before the next step finds the body at
        // its new place.
        if (b.in_world) world_->updateSingleAabb(b.body.get());
    }
    // Child objects moved along, so the collision objects below this one are brought up to date
    // too.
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

// ---------------------------------------------------------------- queries

ColliderProxy* PhysicsWorld::resolve(const btCollisionObject* object, int child_index) const {
    switch (object->getUserIndex()) {
        case kColliderObject: return static_cast<ColliderProxy*>(object->getUserPointer());
        case kBodyObject: return static_cast<const BodyProxy*>(object->getUserPointer())->solid_for(child_index);
        default: return nullptr;
    }
}

ColliderProxy* PhysicsWorld::resolve_single(const btCollisionObject* object) const {
    switch (object->getUserIndex()) {
        case kColliderObject: return static_cast<ColliderProxy*>(object->getUserPointer());
        case kBodyObject: {
            const auto* b = static_cast<const BodyProxy*>(object->getUserPointer());
            // A compound has several parts, and without a child index none can be chosen, so the
            // answer is null. Otherwise the body has at most one solid.
            return b->compound ? nullptr : b->solid_for(-1);
        }
        default: return nullptr;
    }
}

bool PhysicsWorld::accept(const ColliderProxy& p, uint32_t layer_mask, bool hit_triggers) const {
    if (p.built_trigger && !hit_triggers) return false;
    // Bit n of the mask stands for layer n: a collider on layer 3 passes a mask of 8 but not one
    // of 4.
    return (layer_mask >> p.collider->game_object().layer()) & 1u;
}

namespace {

struct Ray {
    btVector3 from, to;
    float length = 0;
};

bool make_ray(const glm::vec3& origin, const glm::vec3& direction, float max_distance, Ray& ray) {
    // A direction close to zero length cannot be normalised. An infinite distance is accepted and
    // cut to kMaxRay below, while NaN is refused because it would slip through the comparisons.
    if (!is_finite(origin) || !is_finite(direction) || glm::length(direction) < 1e-8f || std::isnan(max_distance)) {
        log("Physics: ray cast refused: origin ", shape_mesh::describe(origin), ", direction ",
            shape_mesh::describe(direction), ", distance ", max_distance);
        return false;
    }
    // An empty ray simply hits nothing, so it is not logged.
    if (max_distance <= 0) return false;
    ray.length = std::min(max_distance, kMaxRay);
    ray.from = to_bt(origin);
    ray.to = to_bt(origin + glm::normalize(direction) * ray.length);
    return true;
}

}  // namespace

// Filters in two stages: wanted() rejects whole objects early, and hit_proxy() finds and tests the
// collider behind an actual hit. Nearest shortens the ray as it goes, while All keeps its full
// length and collects. Fractions run from 0 at the start of the ray to 1 at its end.
class RayCallbacks {
public:
    struct Found {
        float fraction;
        ColliderProxy* proxy;
        btVector3 normal;
    };

    struct Nearest : btCollisionWorld::RayResultCallback {
        const PhysicsWorld& world;
        uint32_t mask;
        bool triggers;
        Found best{1.0f, nullptr, btVector3(0, 0, 0)};
        Nearest(const PhysicsWorld& w, uint32_t m, bool t) : world(w), mask(m), triggers(t) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return RayCallbacks::wanted(world, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                        triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
            ColliderProxy* p = RayCallbacks::hit_proxy(world, r, mask, triggers);
            // A rejected part returns the old limit, so a filtered collider in front does not hide
            // the one behind it.
            if (!p || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = {r.m_hitFraction, p, RayCallbacks::normal(r, normal_in_world)};
            // Bullet cuts the search to this fraction, which saves testing things further away.
            return r.m_hitFraction;
        }
    };

    struct All : btCollisionWorld::RayResultCallback {
        const PhysicsWorld& world;
        uint32_t mask;
        bool triggers;
        std::vector<Found> found;
        All(const PhysicsWorld& w, uint32_t m, bool t) : world(w), mask(m), triggers(t) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return RayCallbacks::wanted(world, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                        triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
            ColliderProxy* p = RayCallbacks::hit_proxy(world, r, mask, triggers);
            if (!p) return m_closestHitFraction;
            m_collisionObject = r.m_collisionObject;
            found.push_back({r.m_hitFraction, p, RayCallbacks::normal(r, normal_in_world)});
            return m_closestHitFraction;  // keep looking past it
        }
    };

    static bool wanted(const PhysicsWorld& w, const btCollisionObject* o, uint32_t mask, bool triggers) {
        if (o->getUserIndex() == kColliderObject)
            return w.accept(*static_cast<const ColliderProxy*>(o->getUserPointer()), mask, triggers);
        // The solids of one body can be on different layers, so the body as a whole cannot be
        // judged here.
        return o->getUserIndex() == kBodyObject;  // its parts are checked one by one
    }
    static ColliderProxy* hit_proxy(const PhysicsWorld& w, const btCollisionWorld::LocalRayResult& r, uint32_t mask,
                                    bool triggers) {
        // For a compound, Bullet puts the child's index in m_triangleIndex. For a mesh it is the
        // triangle's number, which resolve() ignores because the mesh has its own object.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* p = w.resolve(r.m_collisionObject, child);
        return p && w.accept(*p, mask, triggers) ? p : nullptr;
    }
    static btVector3 normal(const btCollisionWorld::LocalRayResult& r, bool in_world) {
        btVector3 n = in_world ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A zero normal is passed on as it is, since normalising it would divide by zero.
        return n.length2() > 0 ? n.normalized() : n;
    }
};

namespace {
void fill(RaycastHit& hit, const Ray& ray, const RayCallbacks::Found& f) {
    Collider& c = *f.proxy->collider;
    hit.point = to_glm(ray.from.lerp(ray.to, f.fraction));
    hit.normal = to_glm(f.normal);
    // A fraction of 0.25 on a ray of 40 m is a hit at 10 m. `length` is the distance after the cut
    // to kMaxRay, matching the end point in `ray.to`.
    hit.distance = f.fraction * ray.length;
    hit.collider = Ref<Collider>(&c);
    hit.game_object = Ref<GameObject>(&c.game_object());
    hit.rigidbody = Ref<Rigidbody>(f.proxy->attached ? f.proxy->attached->rigidbody : nullptr);
}
}  // namespace

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance, uint32_t layer_mask,
                           RaycastHit& hit, bool hit_triggers) {
    Ray ray;
    if (!make_ray(origin, direction, max_distance, ray)) return false;
    // Colliders added or changed since the last step are built first, so the ray can hit them.
    flush();
    RayCallbacks::Nearest cb(*this, layer_mask, hit_triggers);
    world_->rayTest(ray.from, ray.to, cb);
    // On a miss `hit` keeps what the caller had in it.
    if (!cb.best.proxy) return false;
    fill(hit, ray, cb.best);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(const glm::vec3& origin, const glm::vec3& direction,
                                                  float max_distance, uint32_t layer_mask, bool hit_triggers) {
    std::vector<RaycastHit> hits;
    Ray ray;
    if (!make_ray(origin, direction, max_distance, ray)) return hits;
    flush();
    RayCallbacks::All cb(*this, layer_mask, hit_triggers);
    world_->rayTest(ray.from, ray.to, cb);
    // Bullet reports hits in the order it meets the objects, not by distance. The stable sort
    // keeps that order for hits at the same fraction.
    std::stable_sort(cb.found.begin(), cb.found.end(),
                     [](const RayCallbacks::Found& a, const RayCallbacks::Found& b) { return a.fraction < b.fraction; });
    for (const auto& f : cb.found) {
        RaycastHit h;
        fill(h, ray, f);
        hits.push_back(std::move(h));
    }
    return hits;
}

}  // namespace bt
