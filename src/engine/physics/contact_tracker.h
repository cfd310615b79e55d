// ContactTracker: turns Bullet's contact manifolds into enter, stay and leave reports per pair
// of colliders and delivers them to the listening components (see physics_world.h for the
// rules). Part of the physics world.
//
// The state of each pair lives in the colliders' records (Touch). A pair that stays in touch
// with no listener on either side costs a look-up and nothing more; contact points are read
// only for solid pairs that someone hears (or that have just met).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/touch.h"

class btCollisionDispatcher;
class btManifoldPoint;

namespace bt {

class ListenerCache;
class PhysicsListener;
class PhysicsWorld;
class Scene;
struct ColliderProxy;

class ContactTracker {
public:
    explicit ContactTracker(PhysicsWorld& world) : world_(world) {}

    // After a step: finds this step's contacts and sends the reports.
    void update(btCollisionDispatcher& dispatcher);
    // The collider of `proxy` left the world (moving at `velocity`): its contacts end now, and
    // the other sides hear of it if `report`. The proxy is no longer among the world's colliders.
    void collider_removed(ColliderProxy& proxy, const glm::vec3& velocity, bool report);
    // No reports go to objects of a scene being unloaded.
    void mute(const Scene* scene) { muted_ = scene; }
    std::size_t pair_count() const { return pair_count_; }

private:
    enum class Phase { Enter, Stay, Leave };
    struct Sample {  // a contact point of a solid pair with a listener, this step
        uint64_t key;
        glm::vec3 point;
        glm::vec3 normal_to_lo;  // from the later-registered collider towards the earlier one
        float separation;
    };
    struct Pair {
        uint64_t key;
        Ref<Collider> lo, hi;
        uint32_t lo_seq, hi_seq;
        bool trigger;
    };
    struct Event {
        Phase phase;
        Pair pair;
        // While no collider has left the world since the event was made, both colliders are
        // as they were then and need no look-up.
        uint64_t removals = UINT64_MAX;
        Collider* lo = nullptr;
        Collider* hi = nullptr;
        // A stay goes only to the sides that had a listener when the step's contacts were read.
        bool quiet_lo = false, quiet_hi = false;
        std::size_t first = 0, last = 0;  // its samples this step
        glm::vec3 v_lo{0.0f}, v_hi{0.0f};
        Ref<Rigidbody> rb_lo, rb_hi;
    };
    struct Listener {
        Ref<Component> ref;
        PhysicsListener* listener;
    };

    void gather(btCollisionDispatcher& dispatcher);
    // This step's Touch of the pair, made if they were apart. `hint`: where the manifold's pair
    // was in lo's list the last time (Bullet keeps its manifolds in place from step to step).
    Touch& touch(ColliderProxy& lo, ColliderProxy& hi, bool trigger, uint32_t& hint);
    // Keeps the point if it touches.
    void sample(const btManifoldPoint& pt, uint64_t key, bool body0_is_lo);
    // Turns the Touches into this step's events, in report order, and drops the ended ones.
    void walk();
    // A PhysicsListener hears p's reports (found once a step).
    bool listening(ColliderProxy& p) { return p.listen_step == step_ ? p.listens : find_listeners(p); }
    bool find_listeners(ColliderProxy& p);
    Event make_event(Phase phase, ColliderProxy& lo, const Touch& t, bool trigger) const;
    void deliver(const Event& e, bool lo_side);
    void collect(GameObject& o, ListenerCache& cache, std::vector<Listener>& out) const;
    static bool alive(const Ref<Collider>& c, uint32_t seq);

    PhysicsWorld& world_;
    const Scene* muted_ = nullptr;
    uint64_t step_ = 0;
    uint64_t removals_ = 0;  // colliders that left the world so far
    std::size_t pair_count_ = 0;
    std::vector<Sample> samples_;  // this step's, by key, each pair's in Bullet's order
    std::vector<uint32_t> hints_;  // by manifold
    std::vector<ColliderProxy*> holders_;  // the colliders keeping Touches (some maybe none now), by seq
    std::vector<Event> events_;    // this step's
    // Reused by reports that are not nested inside another report.
    int depth_ = 0;
    std::vector<Listener> listeners_scratch_;
    Collision collision_scratch_;
};

}  // namespace bt
