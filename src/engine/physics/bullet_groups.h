// How the physics world tags its Bullet objects: the broadphase group of each kind of collider
// and what it may meet, and what an object's user pointer points at. Physics sources only.
#pragma once

namespace bt {

// Broadphase groups. Static colliders never meet each other, kinematic bodies meet static ones
// only through triggers: no pair that could give neither a push nor a report is ever tested.
enum BulletGroup : int {
    kStaticSolid = 1 << 6,
    kStaticTrigger = 1 << 7,
    kDynamic = 1 << 8,
    kKinematic = 1 << 9,
    kBodyTrigger = 1 << 10,
};

inline int mask_of(int group) {
    switch (group) {
        case kStaticSolid: return kDynamic | kBodyTrigger;
        case kStaticTrigger: return kDynamic | kKinematic | kBodyTrigger;
        case kDynamic: return kStaticSolid | kStaticTrigger | kDynamic | kKinematic | kBodyTrigger;
        case kKinematic: return kStaticTrigger | kDynamic | kBodyTrigger;
        default: return kStaticSolid | kStaticTrigger | kDynamic | kKinematic | kBodyTrigger;
    }
}

// What a Bullet object's user pointer points at.
enum BulletOwner : int { kColliderObject = 1, kBodyObject = 2 };

}  // namespace bt
