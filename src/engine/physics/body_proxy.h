// BodyProxy: the physics world's record of one registered Rigidbody: its Bullet body and the
// colliders that make up its shape. Physics sources only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/listener_cache.h"

namespace bt {

class Rigidbody;
struct ColliderProxy;

struct BodyProxy {
    Rigidbody* rigidbody = nullptr;
    uint32_t seq = 0;

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // when the body has more than one plain shape
    std::unique_ptr<btEmptyShape> empty;        // when it has none
    std::vector<ColliderProxy*> solids;         // by compound child index
    bool in_world = false;
    bool kinematic = false;
    bool dirty = true;

    glm::vec3 synced_position{0.0f};  // the pose last read from or written to the transform
    glm::quat synced_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t synced_stamp = 0;        // Transform::latest_stamp() then: unmoved since, it is not read
    glm::vec3 velocity_before{0.0f};  // linear velocity at the start of the last step
    ListenerCache listeners;          // of the body's object

    ColliderProxy* solid_for(int child_index) const {
        if (solids.empty()) return nullptr;
        if (!compound) return solids.front();
        return child_index >= 0 && child_index < static_cast<int>(solids.size()) ? solids[child_index] : nullptr;
    }
};

}  // namespace bt
