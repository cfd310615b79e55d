// ContactTracker: turns Bullet's contact manifolds into enter, stay and leave reports per pair
// of colliders and delivers them to the listening components (see physics_world.h for the
// rules). Part of the physics world.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

class btCollisionDispatcher;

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
    // The collider registered as `seq` left the world (moving at `velocity`): its contacts end
    // now, and the other sides hear of it if `report`.
    void collider_removed(uint32_t seq, const glm::vec3& velocity, bool report);
    // No reports go to objects of a scene being unloaded.
    void mute(const Scene* scene) { muted_ = scene; }
    std::size_t pair_count() const { return pairs_.size(); }

private:
    enum class Phase { Enter, Stay, Leave };
    struct Sample {
        glm::vec3 point;
        glm::vec3 normal_to_lo;  // from the later-registered collider towards the earlier one
        float separation;
    };
    struct Entry {  // up to four contact points of one pair, this step
        uint64_t key;
        ColliderProxy* lo;
        ColliderProxy* hi;
        bool trigger;
        uint8_t count;
        Sample points[4];
    };
    struct Pair {  // a pair in contact
        uint64_t key;
        Ref<Collider> lo, hi;
        uint32_t lo_seq, hi_seq;
        bool trigger;
    };
    struct Event {
        Phase phase;
        Pair pair;
        std::size_t first = 0, last = 0;  // its entries this step, in order_
        glm::vec3 v_lo{0.0f}, v_hi{0.0f};
        Ref<Rigidbody> rb_lo, rb_hi;
    };
    struct Listener {
        Ref<Component> ref;
        PhysicsListener* listener;
    };

    void gather(btCollisionDispatcher& dispatcher);
    Event make_event(Phase phase, const Pair& pair) const;
    void deliver(const Event& e, bool lo_side);
    void collect(GameObject& o, ListenerCache& cache, std::vector<Listener>& out) const;
    static bool alive(const Ref<Collider>& c, uint32_t seq);

    PhysicsWorld& world_;
    const Scene* muted_ = nullptr;
    std::vector<Entry> entries_;  // this step's, as Bullet listed them
    std::vector<std::pair<uint64_t, uint32_t>> order_;  // (key, entry) sorted: the entries by key
    std::vector<Pair> pairs_;     // in contact after the last step, by key
    // Reused by reports that are not nested inside another report.
    int depth_ = 0;
    std::vector<Listener> listeners_scratch_;
    Collision collision_scratch_;
};

}  // namespace bt
