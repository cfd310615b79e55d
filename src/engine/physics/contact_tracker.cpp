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
uint64_t key_of(uint32_t lo, uint32_t hi) { return (static_cast<uint64_t>(lo) << 32) | hi; }
}  // namespace

bool ContactTracker::alive(const Ref<Collider>& c, uint32_t seq) {
    const Collider* col = c.get();
    return col && col->proxy_ && col->proxy_->seq == seq;
}

void ContactTracker::gather(btCollisionDispatcher& dispatcher) {
    entries_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        ColliderProxy* const single0 = world_.resolve_single(o0);
        ColliderProxy* const single1 = world_.resolve_single(o1);
        std::size_t open = SIZE_MAX;  // the entry the last point went to
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > PhysicsWorld::kContactOffset) continue;
            ColliderProxy* a = single0 ? single0 : world_.resolve(o0, pt.m_index0);
            ColliderProxy* b = single1 ? single1 : world_.resolve(o1, pt.m_index1);
            if (!a || !b || a == b) continue;
            if (a->attached && a->attached == b->attached) continue;  // parts of one body
            const bool a_lo = a->seq < b->seq;
            ColliderProxy* lo = a_lo ? a : b;
            ColliderProxy* hi = a_lo ? b : a;
            const uint64_t key = key_of(lo->seq, hi->seq);
            if (open == SIZE_MAX || entries_[open].key != key || entries_[open].count == 4) {
                entries_.push_back(Entry{key, lo, hi, lo->built_trigger || hi->built_trigger, 0, {}});
                open = entries_.size() - 1;
            }
            // Bullet's normal points from body 1 towards body 0.
            const glm::vec3 normal = to_glm(pt.m_normalWorldOnB);
            Entry& e = entries_[open];
            e.points[e.count++] = Sample{to_glm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                         a_lo ? normal : -normal, pt.getDistance()};
        }
    }
    order_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) order_.emplace_back(entries_[i].key, static_cast<uint32_t>(i));
    std::sort(order_.begin(), order_.end());
}

ContactTracker::Event ContactTracker::make_event(Phase phase, const Pair& pair) const {
    Event e;
    e.phase = phase;
    e.pair = pair;
    auto velocity = [](Collider* c, Ref<Rigidbody>& rb) {
        if (c && !c->proxy_) rb = Ref<Rigidbody>(c->attached_rigidbody());  // already out of the world
        if (!c || !c->proxy_ || !c->proxy_->attached) return glm::vec3(0.0f);
        rb = Ref<Rigidbody>(c->proxy_->attached->rigidbody);
        return c->proxy_->attached->velocity_before;
    };
    e.v_lo = velocity(pair.lo.get(), e.rb_lo);
    e.v_hi = velocity(pair.hi.get(), e.rb_hi);
    return e;
}

void ContactTracker::update(btCollisionDispatcher& dispatcher) {
    gather(dispatcher);

    // Compare this step's pairs with the last step's, both sorted by key.
    std::vector<Event> events;
    events.reserve(order_.size() + pairs_.size());
    std::vector<Pair> now;
    now.reserve(pairs_.size() + 4);
    std::size_t i = 0, k = 0;
    while (i < order_.size() || k < pairs_.size()) {
        if (i < order_.size() && (k == pairs_.size() || order_[i].first <= pairs_[k].key)) {
            const Entry& first = entries_[order_[i].second];
            std::size_t end = i + 1;
            while (end < order_.size() && order_[end].first == first.key) ++end;
            Pair p{first.key, Ref<Collider>(first.lo->collider), Ref<Collider>(first.hi->collider), first.lo->seq,
                   first.hi->seq, first.trigger};
            Phase phase = Phase::Enter;
            if (k < pairs_.size() && pairs_[k].key == first.key) {
                if (pairs_[k].trigger == first.trigger) {
                    phase = Phase::Stay;
                } else {  // a collider switched between trigger and solid: one contact ends, another begins
                    events.push_back(make_event(Phase::Leave, pairs_[k]));
                }
                ++k;
            }
            Event e = make_event(phase, p);
            e.first = i;
            e.last = end;
            events.push_back(std::move(e));
            now.push_back(std::move(p));
            i = end;
        } else {
            events.push_back(make_event(Phase::Leave, pairs_[k]));
            ++k;
        }
    }
    pairs_.swap(now);

    for (const Event& e : events) {
        deliver(e, true);
        deliver(e, false);
    }
}

void ContactTracker::collect(GameObject& o, ListenerCache& cache, std::vector<Listener>& out) const {
    if (muted_ && o.scene() == muted_) return;
    for (const ListenerCache::Slot& s : cache.of(o))
        if (s.listener && s.component->is_live())
            out.push_back({Ref<Component>(const_cast<Component*>(s.component)), s.listener});
}

void ContactTracker::deliver(const Event& e, bool lo_side) {
    const Ref<Collider>& self_ref = lo_side ? e.pair.lo : e.pair.hi;
    const Ref<Collider>& other_ref = lo_side ? e.pair.hi : e.pair.lo;
    const uint32_t self_seq = lo_side ? e.pair.lo_seq : e.pair.hi_seq;
    const uint32_t other_seq = lo_side ? e.pair.hi_seq : e.pair.lo_seq;
    // Enter and stay need both colliders still in the world (a report before may have switched
    // one off); a leave needs only ours, the other is told about as it is now.
    auto valid = [&] {
        if (!alive(self_ref, self_seq)) return false;
        return e.phase == Phase::Leave ? static_cast<bool>(other_ref) : alive(other_ref, other_seq);
    };
    if (!valid()) return;
    Collider& self = *self_ref;
    // Scratch buffers serve the outermost report; a report sent from inside a report gets its own.
    std::vector<Listener> local_listeners;
    Collision local_collision;
    const bool outer = depth_ == 0;
    std::vector<Listener>& listeners = outer ? listeners_scratch_ : local_listeners;
    listeners.clear();
    collect(self.game_object(), self.proxy_->listeners, listeners);
    if (BodyProxy* body = self.proxy_->attached; body && &body->rigidbody->game_object() != &self.game_object())
        collect(body->rigidbody->game_object(), body->listeners, listeners);
    if (listeners.empty()) return;
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } depth(depth_);

    if (e.pair.trigger) {
        for (const Listener& l : listeners) {
            if (!valid()) return;
            if (!l.ref || !l.ref->is_live()) continue;
            Collider& other = *other_ref;
            switch (e.phase) {
                case Phase::Enter: l.listener->on_trigger_enter(other); break;
                case Phase::Stay: l.listener->on_trigger_stay(other); break;
                case Phase::Leave: l.listener->on_trigger_leave(other); break;
            }
        }
        return;
    }

    Collision& c = outer ? collision_scratch_ : local_collision;
    Collider& other = *other_ref;
    c.game_object = Ref<GameObject>(&other.game_object());
    c.collider = other_ref;
    c.rigidbody = lo_side ? e.rb_hi : e.rb_lo;
    c.this_collider = self_ref;
    c.relative_velocity = lo_side ? e.v_hi - e.v_lo : e.v_lo - e.v_hi;
    c.contacts.clear();
    for (std::size_t i = e.first; i < e.last; ++i)
        for (int j = 0; j < entries_[order_[i].second].count; ++j) {
            const Sample& s = entries_[order_[i].second].points[j];
            c.contacts.push_back({s.point, lo_side ? s.normal_to_lo : -s.normal_to_lo, s.separation});
        }
    for (const Listener& l : listeners) {
        if (!valid()) return;
        if (!l.ref || !l.ref->is_live()) continue;
        switch (e.phase) {
            case Phase::Enter: l.listener->on_collision_enter(c); break;
            case Phase::Stay: l.listener->on_collision_stay(c); break;
            case Phase::Leave: l.listener->on_collision_leave(c); break;
        }
    }
}

void ContactTracker::collider_removed(uint32_t seq, const glm::vec3& velocity, bool report) {
    if (std::none_of(pairs_.begin(), pairs_.end(),
                     [&](const Pair& pair) { return pair.lo_seq == seq || pair.hi_seq == seq; }))
        return;
    std::vector<Event> ended;
    std::vector<Pair> kept;
    kept.reserve(pairs_.size());
    for (Pair& pair : pairs_) {
        if (pair.lo_seq == seq || pair.hi_seq == seq)
            ended.push_back(make_event(Phase::Leave, pair));
        else
            kept.push_back(std::move(pair));
    }
    if (ended.empty()) return;
    pairs_.swap(kept);
    if (!report) return;
    for (Event& e : ended) {
        (e.pair.lo_seq == seq ? e.v_lo : e.v_hi) = velocity;
        deliver(e, e.pair.lo_seq != seq);
    }
}

}  // namespace bt
