// SameBodyFilter: the broadphase's pair test. Beside the groups' masks it turns away the pairs
// of one body (its compound and a trigger on it, two triggers on it): they never report, and a
// kinematic prop resting with a trigger on it would be tested against itself every step.
// Physics sources only.
#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace bt {

struct BodyProxy;

class SameBodyFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

    // The body a Bullet object of the physics world moves with; null for none.
    static const BodyProxy* body_of(const btBroadphaseProxy* proxy);
};

}  // namespace bt
