// PhysicsWorld: the engine service that runs Bullet. It steps once per engine fixed step
// (0.02 s, no sub-steps), keeps the Bullet objects in step with the colliders and bodies of
// the scene, and after every step sends the trigger and collision reports.
//
// Each step: colliders and bodies whose settings or scale changed are rebuilt; static
// colliders and kinematic bodies take their pose from their transform, as does a dynamic body
// whose transform was moved since the last step (a teleport, keeping its velocity); forces are
// applied; Bullet steps; dynamic bodies write their pose to their transform; reports go out.
// A kinematic body moved through its transform moves (it pushes what is in the way at the
// speed of the move); Rigidbody::move_to and teleport() jump without pushing. A collider moved
// to another parent needs Collider::refresh() to find its new body.
//
// Only transforms changed since the last step (Transform::world_stamp) are read. The pairs
// within one body are never tested; a collider's own Bullet object (not a static trigger) is
// tested only in the step after it moved or against something awake.
//
// Reports: a pair of colliders is in contact while Bullet keeps a contact point between them
// closer than kContactOffset. Triggers need a Rigidbody on at least one side, solid
// collisions a non-kinematic one. Per step, pairs report in the order their colliders were
// registered (the earlier one first), each pair to the earlier collider's side, then the other's.
// A collider that is disabled, deactivated or destroyed ends its contacts at once: the
// other side gets its leave reports right then; the collider that went away gets none.
// Ray casts see colliders at their pose of the last step (or of their last teleport).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/service.h"
#include "engine/physics/raycast_hit.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btDynamicsWorld;

namespace bt {

class Collider;
class ContactTracker;
class GameObject;
class RayCallbacks;
class Rigidbody;
class Scene;
class SameBodyFilter;
struct BodyProxy;
struct ColliderProxy;

class PhysicsWorld : public Service {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kContactOffset = 0.01f;  // metres

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void fixed_step(float dt) override;
    void scene_unloading(Scene& scene) override;
    void scene_built(Scene& scene) override;

    glm::vec3 gravity() const { return gravity_; }
    void set_gravity(const glm::vec3& g);  // non-finite: refused, logged

    // The nearest collider on a layer in `layer_mask` (bit n = layer n) that the ray from
    // `origin` along `direction` meets within `max_distance`. Triggers only when asked.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance, uint32_t layer_mask,
                 RaycastHit& hit, bool hit_triggers = false);
    // Every such collider, nearest first.
    std::vector<RaycastHit> raycast_all(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                        uint32_t layer_mask, bool hit_triggers = false);

    // Moves the object (world position) and, at once, its body and the colliders below it.
    void teleport(GameObject& object, const glm::vec3& position);

    std::size_t collider_count() const { return colliders_.size(); }
    std::size_t body_count() const { return bodies_.size(); }
    uint64_t step_count() const { return steps_; }
    btDiscreteDynamicsWorld& bullet_world() { return *world_; }

    // --- used by Collider and Rigidbody
    void add_collider(Collider& c);
    void remove_collider(Collider& c, bool report);
    void collider_changed(Collider& c);
    void add_body(Rigidbody& rb);
    void remove_body(Rigidbody& rb);
    // `rebuild`: mass or kinematic changed, the Bullet body is made anew; else settings only.
    void body_changed(Rigidbody& rb, bool rebuild);

    // Brings the Bullet world up to date with the components (done before steps and ray casts).
    void flush();

private:
    friend class ContactTracker;
    friend class RayCallbacks;
    static void pre_tick(btDynamicsWorld* world, float dt);

    void notice_changes();
    void mark_subtree_dirty(GameObject& root);
    void detach(ColliderProxy& p);
    void unhook(BodyProxy& b);
    void place(ColliderProxy& p);
    void rebuild(BodyProxy& b);
    void apply_settings(BodyProxy& b);
    void sync_in();
    void sync_out();
    void sync_collider_pose(ColliderProxy& p, bool force);
    ColliderProxy* resolve(const btCollisionObject* object, int child_index) const;
    // The collider of an object that holds exactly one, else null (then resolve per point).
    ColliderProxy* resolve_single(const btCollisionObject* object) const;
    bool accept(const ColliderProxy& p, uint32_t layer_mask, bool hit_triggers) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<ContactTracker> contacts_;
    std::unique_ptr<SameBodyFilter> pair_filter_;

    std::vector<std::unique_ptr<ColliderProxy>> colliders_;  // registration order
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    uint32_t next_seq_ = 1;
    uint64_t steps_ = 0;
    bool dirty_ = false;
};

}  // namespace bt
