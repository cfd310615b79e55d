/*
 * Lets the broadphase form a pair only if both objects' masks accept each other's group and the
 * two do not belong to one body.
 */
#include "engine/physics/same_body_filter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/body_proxy.h"
#include "engine/physics/bullet_groups.h"
#include "engine/physics/collider_proxy.h"

namespace bt {

const BodyProxy* SameBodyFilter::body_of(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!object) return nullptr;
    switch (object->getUserIndex()) {
        // Uses attached rather than body, because place() leaves body null for triggers.
        case kColliderObject: return static_cast<const ColliderProxy*>(object->getUserPointer())->attached;
        case kBodyObject: return static_cast<const BodyProxy*>(object->getUserPointer());
        default: return nullptr;
    }
}

bool SameBodyFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const BodyProxy* body = body_of(a);
    // Two objects without a body both yield null, which must not count as the same body.
    return !body || body != body_of(b);
}

}  // namespace bt
