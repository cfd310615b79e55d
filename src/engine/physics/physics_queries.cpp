// The physics world's ray casts.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/body_proxy.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_groups.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_mesh.h"

namespace bt {

namespace {
// Longest ray handed to Bullet. An infinite max_distance is allowed and becomes this length, which
// keeps the end point finite.
constexpr float kMaxRay = 1.0e6f;
}  // namespace

// ---------------------------------------------------------------- queries

ColliderProxy* PhysicsWorld::resolve(const btCollisionObject* object, int child_index) const {
    // The user index says which type the user pointer has, so the two must be set together; a
    // wrong pair would make these casts read the wrong struct. The child index matters just for a
    // body with a compound shape.
    switch (object->getUserIndex()) {
        case kColliderObject: return static_cast<ColliderProxy*>(object->getUserPointer());
        case kBodyObject: return static_cast<const BodyProxy*>(object->getUserPointer())->solid_for(child_index);
        default: return nullptr;
    }
}

// For callers that have no child index. A compound body gives null, because its colliders can't be
// told apart without one. Passing -1 is fine otherwise: solid_for ignores the index when there is
// no compound.
ColliderProxy* PhysicsWorld::resolve_single(const btCollisionObject* object) const {
    switch (object->getUserIndex()) {
        case kColliderObject: return static_cast<ColliderProxy*>(object->getUserPointer());
        case kBodyObject: {
            const auto* b = static_cast<const BodyProxy*>(object->getUserPointer());
            return b->compound ? nullptr : b->solid_for(-1);
        }
        default: return nullptr;
    }
}

bool PhysicsWorld::accept(const ColliderProxy& p, uint32_t layer_mask, bool hit_triggers) const {
    // Tests the trigger flag the shape was built with, not the component's current is_trigger.
    if (p.built_trigger && !hit_triggers) return false;
    // Bit n of the mask stands for layer n: with mask 8 (binary 1000), layer 3 gives 8 >> 3 = 1
    // and passes, layer 2 gives 2 and fails. The layer must stay within 0 to 31, as a larger shift
    // of a 32-bit value is undefined.
    return (layer_mask >> p.collider->game_object().layer()) & 1u;
}

namespace {

// A world-space segment. `length` is the distance between its ends, which turns Bullet's hit
// fractions back into distances.
struct Ray {
    btVector3 from, to;
    float length = 0;
};

// Direction need not be unit length: origin (0,0,0), direction (0,0,2) and distance 10 end at
// (0,0,10). On false, `ray` must not be used.
bool make_ray(const glm::vec3& origin, const glm::vec3& direction, float max_distance, Ray& ray) {
    // A near-zero direction can't be normalized. NaN needs its own test, since it would slip past
    // the `<= 0` comparison below and through std::min.
    if (!is_finite(origin) || !is_finite(direction) || glm::length(direction) < 1e-8f || std::isnan(max_distance)) {
        log("Physics: ray cast refused: origin ", shape_mesh::describe(origin), ", direction ",
            shape_mesh::describe(direction), ", distance ", max_distance);
        return false;
    }
    // A zero or negative distance is a plain miss, so it is not logged.
    if (max_distance <= 0) return false;
    ray.length = std::min(max_distance, kMaxRay);
    ray.from = to_bt(origin);
    ray.to = to_bt(origin + glm::normalize(direction) * ray.length);
    return true;
}

}  // namespace

// The two Bullet callbacks and the filters they share. Filtering happens twice: wanted() drops
// whole objects before their shapes are tested, then hit_proxy() checks the collider that was
// really hit, which for a compound body is known only by then.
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
        // Starts at fraction 1, the far end of the ray; a null proxy means nothing was hit.
        Found best{1.0f, nullptr, btVector3(0, 0, 0)};
        Nearest(const PhysicsWorld& w, uint32_t m, bool t) : world(w), mask(m), triggers(t) {}
        // Replaces Bullet's own group and mask test, so the broadphase groups play no part in ray
        // casts.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return RayCallbacks::wanted(world, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                        triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
            ColliderProxy* p = RayCallbacks::hit_proxy(world, r, mask, triggers);
            // A filtered-out part must leave the closest fraction alone, or an ignored trigger at
            // 0.2 would hide a wall at 0.6.
            if (!p || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = {r.m_hitFraction, p, RayCallbacks::normal(r, normal_in_world)};
            // The returned fraction is Bullet's new limit for the rest of the search. After a hit
            // at 0.6, one at 0.3 replaces it and a later one at 0.5 is dropped.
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
        // Hits are kept in the order Bullet reports them, and nothing merges several hits on one
        // collider.
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
            ColliderProxy* p = RayCallbacks::hit_proxy(world, r, mask, triggers);
            if (!p) return m_closestHitFraction;
            m_collisionObject = r.m_collisionObject;
            found.push_back({r.m_hitFraction, p, RayCallbacks::normal(r, normal_in_world)});
            return m_closestHitFraction;  // keep looking past it
        }
    };

    // A body passes whatever its layers are, because its child colliders may sit on different
    // ones.
    static bool wanted(const PhysicsWorld& w, const btCollisionObject* o, uint32_t mask, bool triggers) {
        if (o->getUserIndex() == kColliderObject)
            return w.accept(*static_cast<const ColliderProxy*>(o->getUserPointer()), mask, triggers);
        return o->getUserIndex() == kBodyObject;  // its parts are checked one by one
    }
    static ColliderProxy* hit_proxy(const PhysicsWorld& w, const btCollisionWorld::LocalRayResult& r, uint32_t mask,
                                    bool triggers) {
        // For a compound shape Bullet passes the child's index in m_triangleIndex. For a mesh the
        // same field is a triangle number, which resolve() ignores on a collider's own object. A
        // plain convex shape has no shape info at all.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* p = w.resolve(r.m_collisionObject, child);
        return p && w.accept(*p, mask, triggers) ? p : nullptr;
    }
    static btVector3 normal(const btCollisionWorld::LocalRayResult& r, bool in_world) {
        // Despite its name, m_hitNormalLocal is already in world space when the flag is set;
        // otherwise the object's rotation is applied.
        btVector3 n = in_world ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A zero normal is passed on as it is, since normalizing it would divide by zero.
        return n.length2() > 0 ? n.normalized() : n;
    }
};

namespace {
// Turns a fraction into world values: on a ray of length 10, fraction 0.25 is a point and distance
// 2.5 from the origin.
void fill(RaycastHit& hit, const Ray& ray, const RayCallbacks::Found& f) {
    Collider& c = *f.proxy->collider;
    hit.point = to_glm(ray.from.lerp(ray.to, f.fraction));
    hit.normal = to_glm(f.normal);
    hit.distance = f.fraction * ray.length;
    hit.collider = Ref<Collider>(&c);
    hit.game_object = Ref<GameObject>(&c.game_object());
    // Uses `attached` rather than `body`, so a trigger that moves with a body but is not part of
    // its shape still names that Rigidbody.
    hit.rigidbody = Ref<Rigidbody>(f.proxy->attached ? f.proxy->attached->rigidbody : nullptr);
}
}  // namespace

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance, uint32_t layer_mask,
                           RaycastHit& hit, bool hit_triggers) {
    Ray ray;
    if (!make_ray(origin, direction, max_distance, ray)) return false;
    // Pending rebuilds are applied first, so the cast meets the current shapes. A refused ray
    // returns before this.
    flush();
    RayCallbacks::Nearest cb(*this, layer_mask, hit_triggers);
    world_->rayTest(ray.from, ray.to, cb);
    // On a miss `hit` is left as the caller passed it.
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
    // Bullet walks its tree, not the ray, so hits arrive in no order of distance. The stable sort
    // keeps equal fractions in the order they were reported.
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
