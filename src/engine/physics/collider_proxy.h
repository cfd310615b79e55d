// ColliderProxy: the physics world's record of one registered collider (its Bullet shape and,
// unless the shape is part of a body, its own Bullet collision object). Physics sources only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/listener_cache.h"
#include "engine/physics/touch.h"

namespace bt {

struct BodyProxy;

struct ColliderProxy {
    Collider* collider = nullptr;
    uint32_t seq = 0;  // registration order: the order of reports

    std::unique_ptr<btCollisionShape> shape;  // null while the settings are degenerate
    Collider::ShapeKey built_key{};
    glm::vec3 built_scale{1.0f};
    bool built_trigger = false;
    std::string problem;  // the last problem logged, so it is told once

    BodyProxy* body = nullptr;        // the body whose shape includes ours
    BodyProxy* attached = nullptr;    // the body we move with (also for triggers on a body)
    std::unique_ptr<btCollisionObject> object;  // our own object (static, trigger, kinematic mesh)
    glm::vec3 synced_position{0.0f};  // the pose last given to `object`
    glm::quat synced_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t synced_stamp = 0;        // Transform::latest_stamp() when the pose was last read
    uint64_t moved_step = 0;          // the last step `object` was moved in
    uint64_t scale_stamp = 0;         // ... and when the scale was last compared with built_scale

    bool dirty = true;
    ListenerCache listeners;  // of the collider's object

    // Contact state, kept by the contact tracker.
    std::vector<Touch> touching;  // with later-registered colliders, by their seq
    uint32_t touched_by = 0;      // Touches that earlier-registered colliders keep of us
    bool holding = false;         // among the tracker's colliders that keep Touches
    uint64_t listen_step = 0;     // the step `listens` was found for
    bool listens = false;         // a PhysicsListener hears our reports (ours or our body's object)
};

}  // namespace bt
