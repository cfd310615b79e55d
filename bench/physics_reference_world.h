// The reference world for the physics layer's cost: unit cubes dropped in a 20 x 20 grid (one
// layer of 400 above the other) onto a 200 x 2 x 200 m ground, among 20 trigger cubes of 6 m
// whose overlaps are read after every step, each trigger with one listener. It is built twice:
// through the engine (a BoxCollider, a Rigidbody, a listening component on each trigger) and in
// plain Bullet, where the baseline reads the same overlaps from the dispatcher's manifolds and
// calls a listener per trigger with what entered, stayed and left.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_listener.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace reference_world {

constexpr int kGrid = 20;
constexpr int kTriggers = 20;
constexpr float kTriggerEdge = 6.0f;
constexpr float kDt = 0.02f;

inline btVector3 box_position(int i) {
    const int layer = i / (kGrid * kGrid), row = (i / kGrid) % kGrid, col = i % kGrid;
    return {-14.25f + 1.5f * static_cast<float>(col), 6.0f + 1.5f * static_cast<float>(layer),
            -14.25f + 1.5f * static_cast<float>(row)};
}

// Five by four, sitting on the ground over the grid.
inline btVector3 trigger_position(int i) {
    return {-14.0f + 7.0f * static_cast<float>(i % 5), kTriggerEdge * 0.5f, -10.5f + 7.0f * static_cast<float>(i / 5)};
}

const btVector3 kGroundPosition(0, -1, 0);
const btVector3 kGroundSize(200, 2, 200);

// Bullet's damping for the default angular drag of 0.05 (see PhysicsWorld).
inline float angular_damping() { return 1.0f - std::pow(1.0f / (1.0f + 0.05f * kDt), 1.0f / kDt); }

// What a trigger's script hears; it looks at each report as a game script would.
struct Tally {
    long entered = 0, stayed = 0, left = 0;
    long total() const { return entered + stayed + left; }
};

// ---------------------------------------------------------------- plain Bullet

class RawTriggerListener {
public:
    virtual ~RawTriggerListener() = default;
    virtual void entered(const btCollisionObject& other) = 0;
    virtual void stayed(const btCollisionObject& other) = 0;
    virtual void left(const btCollisionObject& other) = 0;
};

class RawTally : public RawTriggerListener {
public:
    Tally tally;
    void entered(const btCollisionObject&) override { ++tally.entered; }
    void stayed(const btCollisionObject&) override { ++tally.stayed; }
    void left(const btCollisionObject&) override { ++tally.left; }
};

class RawWorld {
public:
    static constexpr float kContactOffset = 0.01f;  // as the layer counts a contact

    explicit RawWorld(int boxes) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        add_static(kGroundPosition, kGroundSize, false);
        for (int i = 0; i < kTriggers; ++i) {
            btCollisionObject& t = add_static(trigger_position(i), btVector3(1, 1, 1) * kTriggerEdge, true);
            t.setUserIndex(static_cast<int>(triggers_.size()));
            triggers_.push_back(Trigger{&t, {}, {}});
            listeners_.push_back(std::make_unique<RawTally>());
        }
        auto shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
        shape->setMargin(0.04f);
        btVector3 inertia;
        shape->calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < boxes; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape.get(), inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), box_position(i));
            auto body = std::make_unique<btRigidBody>(info);
            body->setDamping(0, angular_damping());
            body->setSleepingThresholds(0.1f, 0.1f);
            world_.addRigidBody(body.get());
            bodies_.push_back(std::move(body));
        }
        shapes_.push_back(std::move(shape));
    }
    ~RawWorld() {
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
        for (auto& s : statics_) world_.removeCollisionObject(s.get());
    }
    RawWorld(const RawWorld&) = delete;
    RawWorld& operator=(const RawWorld&) = delete;

    // Out of line, as is the layer's step, so that a profile tells the two apart.
    [[gnu::noinline]] void step() {
        world_.stepSimulation(kDt, 0, kDt);
        read_triggers();
    }
    long reports() const {
        long n = 0;
        for (const auto& l : listeners_) n += l->tally.total();
        return n;
    }

private:
    struct Trigger {
        const btCollisionObject* object;
        std::vector<const btCollisionObject*> inside, now;  // sorted
    };

    btCollisionObject& add_static(const btVector3& position, const btVector3& size, bool trigger) {
        shapes_.push_back(std::make_unique<btBoxShape>(size * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes_.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->setUserIndex(-1);
        o->forceActivationState(trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world_.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics_.push_back(std::move(o));
        return *statics_.back();
    }

    // The trigger of a manifold's side, if it is one (bodies keep Bullet's default index -1).
    Trigger* trigger_of(const btCollisionObject* o) {
        const int i = o->getUserIndex();
        return i >= 0 ? &triggers_[static_cast<std::size_t>(i)] : nullptr;
    }

    void read_triggers() {
        for (Trigger& t : triggers_) t.now.clear();
        const int manifolds = dispatcher_.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            const int n = m->getNumContacts();
            if (n == 0) continue;
            Trigger* t0 = trigger_of(m->getBody0());
            Trigger* t1 = trigger_of(m->getBody1());
            if (!t0 && !t1) continue;
            bool touching = false;
            for (int j = 0; j < n && !touching; ++j)
                touching = m->getContactPoint(j).getDistance() <= kContactOffset;
            if (!touching) continue;
            if (t0) t0->now.push_back(m->getBody1());
            if (t1) t1->now.push_back(m->getBody0());
        }
        for (std::size_t k = 0; k < triggers_.size(); ++k) {
            Trigger& t = triggers_[k];
            RawTriggerListener& l = *listeners_[k];
            std::sort(t.now.begin(), t.now.end());
            auto a = t.inside.begin();
            auto b = t.now.begin();
            while (a != t.inside.end() || b != t.now.end()) {
                if (b == t.now.end() || (a != t.inside.end() && *a < *b)) {
                    l.left(**a++);
                } else if (a == t.inside.end() || *b < *a) {
                    l.entered(**b++);
                } else {
                    l.stayed(**b++);
                    ++a;
                }
            }
            t.inside.swap(t.now);
        }
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<Trigger> triggers_;
    std::vector<std::unique_ptr<RawTally>> listeners_;
};

}  // namespace reference_world

// ---------------------------------------------------------------- through the engine

namespace bt {

// Its reflection is in physics_bench.cpp.
class TriggerTally : public Component, public PhysicsListener {
    BT_COMPONENT(TriggerTally, Component)
public:
    reference_world::Tally tally;
    void on_trigger_enter(Collider&) override { ++tally.entered; }
    void on_trigger_stay(Collider&) override { ++tally.stayed; }
    void on_trigger_leave(Collider&) override { ++tally.left; }
};

}  // namespace bt

namespace reference_world {

inline glm::vec3 to_glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Its Bullet objects exist when the constructor returns.
class EngineWorld {
public:
    explicit EngineWorld(int boxes) {
        engine_->register_scene(0, "Reference", [](bt::Scene&) {});
        engine_->load_scene_now(0);
        bt::GameObject& ground = engine_->create_object("Ground");
        ground.transform().set_position(to_glm(kGroundPosition));
        ground.add_component<bt::BoxCollider>().size = to_glm(kGroundSize);
        for (int i = 0; i < kTriggers; ++i) {
            bt::GameObject& o = engine_->create_object("Trigger");
            o.transform().set_position(to_glm(trigger_position(i)));
            auto& c = o.add_component<bt::BoxCollider>();
            c.size = glm::vec3(kTriggerEdge);
            c.is_trigger = true;
            tallies_.push_back(&o.add_component<bt::TriggerTally>());
        }
        for (int i = 0; i < boxes; ++i) {
            bt::GameObject& o = engine_->create_object("Box");
            o.transform().set_position(to_glm(box_position(i)));
            o.add_component<bt::BoxCollider>();
            o.add_component<bt::Rigidbody>();
        }
        physics_.flush();
    }
    // One physics step, as the engine's fixed step runs it.
    void step() { physics_.fixed_step(kDt); }
    long reports() const {
        long n = 0;
        for (const auto* t : tallies_) n += t->tally.total();
        return n;
    }

private:
    std::unique_ptr<bt::Engine> engine_ = std::make_unique<bt::Engine>();
    bt::PhysicsWorld& physics_ = engine_->add_service<bt::PhysicsWorld>();
    std::vector<bt::TriggerTally*> tallies_;
};

}  // namespace reference_world
