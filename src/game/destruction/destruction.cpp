#include "game/destruction/destruction.h"

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/destruction/CollisionHandler.h"

BT_REFLECT(destruction) {
    using D = destruction;
    t.field("Chunks", &D::Chunks)
        .field("HidingObjs", &D::HidingObjs)
        .field("Health", &D::Health)
        .field("ExplosionForce", &D::ExplosionForce)
        .field("ChunksRotation", &D::ChunksRotation)
        .field("strength", &D::strength)
        .field("BreakByClick", &D::BreakByClick)
        .field("DestroyAftertime", &D::DestroyAftertime)
        .field("time", &D::time)
        .field("FX", &D::FX)
        .field("AutoDestroy", &D::AutoDestroy)
        .field("AutoDestTime", &D::AutoDestTime)
        .field("Coin", &D::Coin)
        .property("broken", &D::broken)
        .op("Crushing", &D::Crushing)
        .op("DestructObject", &D::DestructObject);
}

namespace {
void show_all(const std::vector<bt::Ref<bt::GameObject>>& objects, bool on) {
    for (const auto& o : objects)
        if (o) o->set_active(on);
}

// The dog's hit handler on the object that hit us, or on the body that collider belongs to.
CollisionHandler* hit_handler(const bt::Collision& collision) {
    if (bt::GameObject* o = collision.game_object.get())
        if (auto* h = o->get_component<CollisionHandler>()) return h;
    if (bt::Rigidbody* body = collision.rigidbody.get()) return body->game_object().get_component<CollisionHandler>();
    return nullptr;
}
}  // namespace

void destruction::start() {
    if (AutoDestroy) invoke("Crushing", AutoDestTime);
    if (auto* sound = game_object().get_component<bt::AudioSource>())
        sound->set_pitch(bt::Random::range(kMinPitch, kMaxPitch));
    show_all(HidingObjs, true);
}

void destruction::on_collision_enter(const bt::Collision& collision) {
    if (broken_) return;  // several contacts may report in the step that broke it
    if (CollisionHandler* dog = hit_handler(collision)) {
        // The dog's body is more than one collider; a bump is one bump however many touch.
        const double now = bt::Engine::get().time().fixed_time();
        if (now == last_bump_at_) return;
        last_bump_at_ = now;
        Health -= dog->Damage;
        if (Health <= 0) Crushing();
    } else if (glm::length(collision.relative_velocity) > strength) {
        Crushing();
    }
}

void destruction::on_tap() {
    if (!BreakByClick) return;
    BreakByClick = false;
    Crushing();
}

void destruction::Crushing() {
    // One break, one coin: a later call (the automatic break among them) finds it broken.
    if (broken_) return;
    broken_ = true;
    cancel_invoke();

    bt::log("coin instantiate");
    bt::GameObject& prop = game_object();
    bt::Transform& t = transform();
    if (Coin) {
        // Under the prop, so the removal takes the coin along.
        bt::Engine::get()
            .instantiate(*Coin, t.position() + glm::vec3(0, kCoinLift, 0), t.rotation(), &prop)
            .set_active(true);
    }
    show_all(HidingObjs, false);
    if (FX) FX->set_active(true);
    if (auto* sound = prop.get_component<bt::AudioSource>()) sound->play();

    if (auto* look = prop.get_component<bt::MeshRenderer>()) look->set_enabled(false);
    // The body's colliders; a trigger the dog's hit handler counts with stays its business.
    for (bt::Collider* c : prop.get_components<bt::Collider>())
        if (!c->is_trigger) c->set_enabled(false);
    if (auto* body = prop.get_component<bt::Rigidbody>()) body->set_kinematic(true);

    throw_fragments();
    if (DestroyAftertime) invoke("DestructObject", time);
}

void destruction::throw_fragments() {
    for (const auto& chunk : Chunks) {
        if (!chunk) continue;
        chunk->set_active(true);
        auto* body = chunk->get_component<bt::Rigidbody>();
        if (!body) continue;
        body->add_relative_force(glm::vec3(0, 0, -ExplosionForce));
        const float r1 = bt::Random::range(-kSpinRange, kSpinRange);
        const float r2 = bt::Random::range(-kSpinRange, kSpinRange);
        body->add_relative_torque(glm::vec3(0, 0, -ChunksRotation * r1));
        body->add_relative_torque(glm::vec3(-ChunksRotation * r2, 0, 0));
    }
}

void destruction::DestructObject() { bt::destroy(game_object()); }
