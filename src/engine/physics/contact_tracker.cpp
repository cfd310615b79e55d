/*
 * Turns Bullet's contact manifolds into enter, stay and leave reports. On each update(), gather()
 * marks the pairs that touch in this step and collects their points, walk() turns the marks into
 * events, and deliver() offers each event to both sides. A pair is kept once, as a Touch in the
 * list of the collider with the lower seq; that list and holders_ must stay sorted by seq, since
 * lookups are binary searches. Listeners may remove colliders during a report, so removals_ tells
 * deliver() when its pointers need checking again.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "engine/core/game_object.h"
#include "engine/physics/body_proxy.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_listener.h"
#include "engine/physics/physics_world.h"

namespace bt {

namespace {
// The lower seq fills the high half, so sorting by key orders by lo and then by hi: lo 2 and hi 5
// give 2 * 2^32 + 5 = 8589934597.
uint64_t key_of(uint32_t lo, uint32_t hi) { return (static_cast<uint64_t>(lo) << 32) | hi; }
bool by_seq(const ColliderProxy* p, uint32_t seq) { return p->seq < seq; }
}  // namespace

// A live Ref is not enough: the collider may have left the world, or been registered anew under
// another seq, and then the pair it belonged to is over.
bool ContactTracker::alive(const Ref<Collider>& c, uint32_t seq) {
    const Collider* col = c.get();
    return col && col->proxy_ && col->proxy_->seq == seq;
}

void ContactTracker::gather(btCollisionDispatcher& dispatcher) {
    samples_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    // Hints from the last step survive the resize and new slots start at 0. Manifolds may have
    // changed places since, which does no harm because touch() checks a hint before using it.
    hints_.resize(static_cast<std::size_t>(manifolds), 0);
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        ColliderProxy* const single0 = world_.resolve_single(o0);
        ColliderProxy* const single1 = world_.resolve_single(o1);
        uint32_t& hint = hints_[static_cast<std::size_t>(i)];
        if (single0 && single1) {  // one pair for the whole manifold
            int j = 0;
            while (j < n && m->getContactPoint(j).getDistance() > PhysicsWorld::kContactOffset) ++j;
            // Bullet also keeps points whose surfaces are still apart, so a manifold with contacts
            // counts as touching only if one of them lies within kContactOffset.
            if (j == n || single0 == single1) continue;
            if (single0->attached && single0->attached == single1->attached) continue;  // parts of one body
            const bool lo0 = single0->seq < single1->seq;
            ColliderProxy& lo = lo0 ? *single0 : *single1;
            ColliderProxy& hi = lo0 ? *single1 : *single0;
            const Touch& t = touch(lo, hi, lo.built_trigger || hi.built_trigger, hint);
            // Points are copied only for a report that will carry them: an enter, or a stay that
            // somebody hears. Trigger reports have none, and walk() makes no stay event for an
            // unheard pair.
            if (t.trigger || !(t.fresh || listening(lo) || listening(hi))) continue;
            for (; j < n; ++j) sample(m->getContactPoint(j), key_of(lo.seq, hi.seq), lo0);
            continue;
        }
        // A compound body's points may belong to several of its colliders.
        const ColliderProxy* open_lo = nullptr;
        // The last pair is remembered so that a run of points from the same two colliders calls
        // touch() once; a pair that comes back later is simply found again.
        const ColliderProxy* open_hi = nullptr;
        bool sampled = false;
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > PhysicsWorld::kContactOffset) continue;
            ColliderProxy* a = single0 ? single0 : world_.resolve(o0, pt.m_index0);
            ColliderProxy* b = single1 ? single1 : world_.resolve(o1, pt.m_index1);
            if (!a || !b || a == b) continue;
            if (a->attached && a->attached == b->attached) continue;
            const bool a_lo = a->seq < b->seq;
            ColliderProxy& lo = a_lo ? *a : *b;
            ColliderProxy& hi = a_lo ? *b : *a;
            if (&lo != open_lo || &hi != open_hi) {
                const Touch& t = touch(lo, hi, lo.built_trigger || hi.built_trigger, hint);
                sampled = !t.trigger && (t.fresh || listening(lo) || listening(hi));
                open_lo = &lo;
                open_hi = &hi;
            }
            if (sampled) sample(pt, key_of(lo.seq, hi.seq), a_lo);
        }
    }
    // Several manifolds can hold points of one pair. Sorting puts them side by side for the binary
    // search in make_event(), and stability keeps their gathering order.
    std::stable_sort(samples_.begin(), samples_.end(), [](const Sample& x, const Sample& y) { return x.key < y.key; });
}

void ContactTracker::sample(const btManifoldPoint& pt, uint64_t key, bool body0_is_lo) {
    if (pt.getDistance() > PhysicsWorld::kContactOffset) return;
    // Bullet's normal points from body 1 towards body 0.
    const glm::vec3 normal = to_glm(pt.m_normalWorldOnB);
    // The stored normal points towards the lower-seq collider, whichever body Bullet put first, so
    // deliver() only has to negate it for the other side.
    samples_.push_back(Sample{key, to_glm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                              body0_is_lo ? normal : -normal, pt.getDistance()});
}

Touch& ContactTracker::touch(ColliderProxy& lo, ColliderProxy& hi, bool trigger, uint32_t& hint) {
    auto it = lo.touching.begin();
    if (hint < lo.touching.size() && lo.touching[hint].other_seq == hi.seq) {
        it += hint;  // where this manifold's pair was found the last time
    } else {
        it = std::lower_bound(lo.touching.begin(), lo.touching.end(), hi.seq,
                              [](const Touch& t, uint32_t seq) { return t.other_seq < seq; });
        hint = static_cast<uint32_t>(it - lo.touching.begin());
    }
    if (it == lo.touching.end() || it->other_seq != hi.seq) {
        // The flag mirrors membership in holders_, which saves a search here and lets
        // collider_removed() erase without checking what it found.
        if (!lo.holding) {
            lo.holding = true;
            holders_.insert(std::lower_bound(holders_.begin(), holders_.end(), lo.seq, by_seq), &lo);
        }
        ++hi.touched_by;
        ++pair_count_;
        Touch t;
        t.other = &hi;
        t.other_seq = hi.seq;
        t.seen = step_;
        t.trigger = trigger;
        // Inserting at the search position keeps the list sorted. It may also move the other
        // Touches, so a reference from an earlier call for the same lo is no longer good.
        return *lo.touching.insert(it, t);
    }
    // Only the first manifold of a step may change the pair; further ones find it marked. A switch
    // sets both flags so that walk() ends the old kind of touch and begins the new one.
    if (it->seen != step_) {
        it->seen = step_;
        if (it->trigger != trigger) {  // a collider switched between trigger and solid
            it->trigger = trigger;
            it->switched = true;
            it->fresh = true;
        }
    }
    return *it;
}

bool ContactTracker::find_listeners(ColliderProxy& p) {
    GameObject& own = p.collider->game_object();
    p.listeners.of(own);
    p.listens = p.listeners.any();
    if (BodyProxy* body = p.attached; !p.listens && body && &body->rigidbody->game_object() != &own) {
        body->listeners.of(body->rigidbody->game_object());
        p.listens = body->listeners.any();
    }
    p.listen_step = step_;
    return p.listens;
}

ContactTracker::Event ContactTracker::make_event(Phase phase, ColliderProxy& lo, const Touch& t, bool trigger) const {
    const ColliderProxy& hi = *t.other;
    Event e;
    e.phase = phase;
    e.pair = Pair{key_of(lo.seq, hi.seq), Ref<Collider>(lo.collider), Ref<Collider>(hi.collider), lo.seq, hi.seq,
                  trigger};
    auto velocity = [](const ColliderProxy& p, Ref<Rigidbody>& rb) {
        if (!p.attached) return glm::vec3(0.0f);
        rb = Ref<Rigidbody>(p.attached->rigidbody);
        return p.attached->velocity_before;
    };
    if (!trigger) {  // trigger reports tell only the other collider
        e.v_lo = velocity(lo, e.rb_lo);
        e.v_hi = velocity(hi, e.rb_hi);
    }
    // While removals_ still equals this count, no collider has been removed since, and deliver()
    // may use the plain pointers stored next.
    e.removals = removals_;
    e.lo = lo.collider;
    e.hi = hi.collider;
    if (phase != Phase::Leave && !trigger) {
        const auto by_key = [](const Sample& s, uint64_t key) { return s.key < key; };
        const auto first = std::lower_bound(samples_.begin(), samples_.end(), e.pair.key, by_key);
        auto last = first;
        while (last != samples_.end() && last->key == e.pair.key) ++last;
        e.first = static_cast<std::size_t>(first - samples_.begin());
        e.last = static_cast<std::size_t>(last - samples_.begin());
    }
    return e;
}

void ContactTracker::walk() {
    events_.clear();
    // Both lists are compacted in place: still and kept never run ahead of the element being read,
    // so ended touches and empty holders drop out while the order by seq remains.
    auto still = holders_.begin();
    for (ColliderProxy* holder : holders_) {
        ColliderProxy& lo = *holder;
        auto kept = lo.touching.begin();
        for (Touch& t : lo.touching) {
            // gather() did not mark this pair in the current step, so it has ended. Not copying it
            // to kept removes it, and both counters follow.
            if (t.seen != step_) {
                events_.push_back(make_event(Phase::Leave, lo, t, t.trigger));
                --t.other->touched_by;
                --pair_count_;
                continue;
            }
            // A solid pair that became a trigger pair gets a collision leave and then a trigger
            // enter in the same step.
            if (t.switched) events_.push_back(make_event(Phase::Leave, lo, t, !t.trigger));
            if (t.fresh)
                events_.push_back(make_event(Phase::Enter, lo, t, t.trigger));
            else if (const bool heard_lo = listening(lo), heard_hi = listening(*t.other); heard_lo || heard_hi) {
                events_.push_back(make_event(Phase::Stay, lo, t, t.trigger));
                events_.back().quiet_lo = !heard_lo;
                events_.back().quiet_hi = !heard_hi;
            }
            t.fresh = t.switched = false;
            *kept++ = t;
        }
        lo.touching.erase(kept, lo.touching.end());
        lo.holding = !lo.touching.empty();
        if (lo.holding) *still++ = &lo;
    }
    holders_.erase(still, holders_.end());
}

void ContactTracker::update(btCollisionDispatcher& dispatcher) {
    ++step_;
    gather(dispatcher);
    walk();
    // Reports may change the colliders, and so the Touches, as they go: they are read from a
    // list of their own.
    std::vector<Event> events;
    events.swap(events_);
    for (const Event& e : events) {
        deliver(e, true);
        deliver(e, false);
    }
    if (events_.empty()) {
        events.clear();
        events_.swap(events);  // keep the buffer
    }
}

void ContactTracker::collect(GameObject& o, ListenerCache& cache, std::vector<Listener>& out) const {
    if (muted_ && o.scene() == muted_) return;
    for (const ListenerCache::Slot& s : cache.of(o))
        if (s.listener && s.component->is_live())
            out.push_back({Ref<Component>(const_cast<Component*>(s.component)), s.listener});
}

void ContactTracker::deliver(const Event& e, bool lo_side) {
    if (lo_side ? e.quiet_lo : e.quiet_hi) return;
    const Ref<Collider>& self_ref = lo_side ? e.pair.lo : e.pair.hi;
    const Ref<Collider>& other_ref = lo_side ? e.pair.hi : e.pair.lo;
    const uint32_t self_seq = lo_side ? e.pair.lo_seq : e.pair.hi_seq;
    const uint32_t other_seq = lo_side ? e.pair.hi_seq : e.pair.lo_seq;
    // Enter and stay need both colliders still in the world (a report before may have switched
    // one off); a leave needs only ours, the other is told about as it is now.
    auto valid = [&] {
        // The short way, when nothing was removed since the event was made. Events from
        // collider_removed() carry UINT64_MAX and so take the full check.
        if (e.removals == removals_) return true;
        if (!alive(self_ref, self_seq)) return false;
        return e.phase == Phase::Leave ? static_cast<bool>(other_ref) : alive(other_ref, other_seq);
    };
    auto other = [&]() -> Collider& {
        if (e.removals == removals_) return lo_side ? *e.hi : *e.lo;
        return *other_ref;
    };
    if (!valid()) return;
    Collider& self = e.removals == removals_ ? (lo_side ? *e.lo : *e.hi) : *self_ref;
    // Scratch buffers serve the outermost report; a report sent from inside a report gets its own.
    const bool outer = depth_ == 0;
    std::vector<Listener> local_listeners;
    std::vector<Listener>& listeners = outer ? listeners_scratch_ : local_listeners;
    listeners.clear();
    collect(self.game_object(), self.proxy_->listeners, listeners);
    // If both objects are the same, collecting twice would send its listeners each report twice.
    if (BodyProxy* body = self.proxy_->attached; body && &body->rigidbody->game_object() != &self.game_object())
        collect(body->rigidbody->game_object(), body->listeners, listeners);
    if (listeners.empty()) return;
    // The guard lowers depth_ on every way out. A listener that removes a collider can cause a
    // nested deliver(), which then sees a non-zero depth and leaves the scratch buffers in use
    // here alone.
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } depth(depth_);

    if (e.pair.trigger) {
        for (const Listener& l : listeners) {
            if (!valid()) return;
            const Component* component = l.ref.get();
            if (!component || !component->is_live()) continue;
            switch (e.phase) {
                case Phase::Enter: l.listener->on_trigger_enter(other()); break;
                case Phase::Stay: l.listener->on_trigger_stay(other()); break;
                case Phase::Leave: l.listener->on_trigger_leave(other()); break;
            }
        }
        return;
    }

    Collision local_collision;
    Collision& c = outer ? collision_scratch_ : local_collision;
    Collider& them = other();
    c.game_object = Ref<GameObject>(&them.game_object());
    c.collider = other_ref;
    c.rigidbody = lo_side ? e.rb_hi : e.rb_lo;
    c.this_collider = self_ref;
    // Each side gets the other's velocity minus its own: with lo at rest and hi falling at (0, -5,
    // 0), lo is told (0, -5, 0) and hi (0, 5, 0).
    c.relative_velocity = lo_side ? e.v_hi - e.v_lo : e.v_lo - e.v_hi;
    c.contacts.clear();
    for (std::size_t i = e.first; i < e.last; ++i) {
        const Sample& s = samples_[i];
        c.contacts.push_back({s.point, lo_side ? s.normal_to_lo : -s.normal_to_lo, s.separation});
    }
    for (const Listener& l : listeners) {
        if (!valid()) return;
        const Component* component = l.ref.get();
        if (!component || !component->is_live()) continue;
        switch (e.phase) {
            case Phase::Enter: l.listener->on_collision_enter(c); break;
            case Phase::Stay: l.listener->on_collision_stay(c); break;
            case Phase::Leave: l.listener->on_collision_leave(c); break;
        }
    }
}

void ContactTracker::collider_removed(ColliderProxy& proxy, const glm::vec3& velocity, bool report) {
    ++removals_;
    if (proxy.holding) {
        holders_.erase(std::lower_bound(holders_.begin(), holders_.end(), proxy.seq, by_seq));
        proxy.holding = false;
    }
    if (proxy.touching.empty() && proxy.touched_by == 0) return;
    // Its pairs in report order: those it is the later one of, then its own list.
    std::vector<Event> ended;
    // Pairs in which this collider is the later one sit in other colliders' lists, so those are
    // searched until touched_by reaches 0. A holder emptied here keeps its place until the next
    // walk() drops it.
    for (ColliderProxy* holder : holders_) {
        if (proxy.touched_by == 0) break;
        ColliderProxy& lo = *holder;
        auto it = std::lower_bound(lo.touching.begin(), lo.touching.end(), proxy.seq,
                                   [](const Touch& t, uint32_t seq) { return t.other_seq < seq; });
        if (it == lo.touching.end() || it->other_seq != proxy.seq) continue;
        Event e = make_event(Phase::Leave, lo, *it, it->trigger);
        e.removals = UINT64_MAX;  // our collider is already out of the world
        e.v_hi = velocity;
        e.rb_hi = Ref<Rigidbody>(proxy.collider->attached_rigidbody());
        ended.push_back(std::move(e));
        lo.touching.erase(it);
        --proxy.touched_by;
        --pair_count_;
    }
    for (const Touch& t : proxy.touching) {
        Event e = make_event(Phase::Leave, proxy, t, t.trigger);
        e.removals = UINT64_MAX;
        e.v_lo = velocity;
        e.rb_lo = Ref<Rigidbody>(proxy.collider->attached_rigidbody());
        ended.push_back(std::move(e));
        --t.other->touched_by;
        --pair_count_;
    }
    // The lists are settled before anything is sent, so a listener that removes another collider
    // finds no trace of these pairs.
    proxy.touching.clear();
    if (!report) return;
    // Only the collider that stays is told: if the removed one is lo, the event goes to the hi
    // side, and the other way round.
    for (const Event& e : ended) deliver(e, e.pair.lo_seq != proxy.seq);
}

}  // namespace bt
