/*
 * Emits particles, moves them and reports their hits, with simulate() as the single step behind
 * both the frame update and prewarming. A step first emits what falls due in its slice of the
 * cycle, then ages, moves and ray-casts each particle while packing the survivors, and only then
 * calls listeners. Listeners may stop, clear or destroy the system, so code that runs after them
 * checks its refs again. Emission and playing are separate states: a system whose emission ran out
 * counts as playing until its last particle is gone.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics_listener.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"

namespace bt {

BT_REFLECT(ParticleSystem) {
    t.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("play_on_awake", &ParticleSystem::play_on_awake)
        .field("start_lifetime", &ParticleSystem::start_lifetime)
        .field("start_speed", &ParticleSystem::start_speed)
        .field("start_size", &ParticleSystem::start_size)
        .field("gravity_modifier", &ParticleSystem::gravity_modifier)
        .field("max_particles", &ParticleSystem::max_particles)
        .field("start_color", &ParticleSystem::start_color)
        .field("color_over_lifetime", &ParticleSystem::color_over_lifetime)
        .field("end_color", &ParticleSystem::end_color)
        .field("rate_over_time", &ParticleSystem::rate_over_time)
        .field("bursts", &ParticleSystem::bursts)
        .field("cone_angle", &ParticleSystem::cone_angle)
        .field("emit_box", &ParticleSystem::emit_box)
        .field("prewarm", &ParticleSystem::prewarm)
        .field("collision_enabled", &ParticleSystem::collision_enabled)
        .field("collision_layers", &ParticleSystem::collision_layers)
        .field("collide_with_triggers", &ParticleSystem::collide_with_triggers)
        .field("collision_mode", &ParticleSystem::collision_mode)
        .field("bounce", &ParticleSystem::bounce)
        .property("is_playing", &ParticleSystem::is_playing)
        .op("play", &ParticleSystem::play)
        .op("stop", &ParticleSystem::stop)
        .op("clear", &ParticleSystem::clear)
        .op("emit", &ParticleSystem::emit);
}

namespace {

constexpr int kMaxCyclesPerStep = 64;  // a huge step with a tiny duration must still end
constexpr float kPrewarmStep = 1.0f / 30;  // small enough that the drops spread out along their paths
// Caps the cost of a prewarm. At the normal step it covers 20 seconds; longer lifetimes get longer
// steps instead of more.
constexpr int kMaxPrewarmSteps = 600;

// Tells the live listeners of `to` that a particle hit involved `about`.
void notify(GameObject& to, GameObject& about) {
    // The listeners are collected before any is called, because a callback may add or remove
    // components and upset the walk over the object's list. Each one is checked again just before
    // its call, as an earlier callback may have destroyed or disabled it.
    std::vector<Ref<Component>> listeners;
    for (const auto& c : to.components())
        if (c->is_live() && dynamic_cast<PhysicsListener*>(c.get())) listeners.emplace_back(c.get());
    Ref<GameObject> about_ref(&about);
    for (auto& ref : listeners) {
        Component* c = ref.get();
        if (!c || !c->is_live() || !about_ref) continue;
        dynamic_cast<PhysicsListener*>(c)->on_particle_collision(about);
    }
}

}  // namespace

void ParticleSystem::awake() {
    if (play_on_awake) play();
}

void ParticleSystem::update() { simulate(game_time().delta_time()); }

void ParticleSystem::play() {
    // Playing a system that is already emitting leaves its cycle alone. After stop() or a finished
    // cycle it starts again from zero, while particles still in flight stay.
    const bool starting = !run_.emitting;
    if (starting) {
        run_.cycle_time = 0;
        run_.pending = 0;
    }
    run_.playing = true;
    run_.emitting = true;
    if (starting && prewarm && looping) run_ahead(start_lifetime);
}

void ParticleSystem::run_ahead(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    // A lifetime of 5 s gives 150 steps of 1/30 s; 60 s would need 1800, so it runs as 600 steps
    // of 0.1 s.
    const int steps = std::clamp(static_cast<int>(std::ceil(seconds / kPrewarmStep)), 1, kMaxPrewarmSteps);
    const float dt = seconds / static_cast<float>(steps);
    // Prewarm steps report collisions like ordinary ones, so a listener can destroy or stop the
    // system midway; the loop tests both before each step.
    Ref<ParticleSystem> self(this);
    for (int i = 0; i < steps && self && run_.emitting; ++i) simulate(dt);
}

void ParticleSystem::stop() {
    // Playing ends at once here, even with particles in flight, unlike emission that runs out by
    // itself.
    run_.playing = false;
    run_.emitting = false;
}

void ParticleSystem::clear() { run_.particles.clear(); }

// Also works on a stopped system, since simulate() moves particles whether or not emission is on.
// A zero or negative count emits nothing.
void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) emit_one();
}

void ParticleSystem::emit_one() {
    // Particles over the limit are dropped, not postponed: emit_due() has already taken them off
    // the pending amount.
    if (static_cast<int>(run_.particles.size()) >= max_particles) return;
    const Transform& t = transform();
    // Uniform over the spherical cap of the cone around +z.
    const float cone = glm::radians(std::clamp(cone_angle, 0.0f, 180.0f));
    // Spreading the cosine evenly, not the angle, gives equal areas of the cap equal shares; an
    // even angle would crowd particles round the axis. A cone of 0 keeps the cosine at 1, straight
    // ahead.
    const float cos_theta = 1.0f - Random::value() * (1.0f - std::cos(cone));
    // Rounding can push the difference slightly below zero, and its square root would be NaN.
    const float sin_theta = std::sqrt(std::max(0.0f, 1.0f - cos_theta * cos_theta));
    const float phi = Random::range(0.0f, glm::two_pi<float>());
    const glm::vec3 local(sin_theta * std::cos(phi), sin_theta * std::sin(phi), cos_theta);
    glm::vec3 offset(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        if (emit_box[axis] > 0) offset[axis] = Random::range(-0.5f, 0.5f) * emit_box[axis];
    Particle p;
    // Position and velocity are turned into world space once, at birth, so moving the object later
    // does not drag its particles along. The object's scale is not applied to the box.
    p.position = t.position() + t.rotation() * offset;
    p.velocity = t.rotation() * local * start_speed;
    p.lifetime = start_lifetime;
    p.size = start_size;
    p.color = start_color;
    run_.particles.push_back(p);
}

Color ParticleSystem::color_of(const Particle& p) const {
    if (!color_over_lifetime) return p.color;
    // A particle without a positive lifetime counts as fully aged. At age 1 of 4, t is 0.25, so an
    // alpha going from 0.75 to 0 reads 0.5625.
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    const Color& a = p.color;
    const Color& b = end_color;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void ParticleSystem::emit_due(float from, float to) {
    if (!(duration > 0) || !std::isfinite(duration)) {
        log("ParticleSystem: duration ", duration, " of ", game_object().name(), " must be above zero; emission stopped");
        // Ending emission also keeps the message from repeating every frame; it can return only
        // after another play().
        run_.emitting = false;
        return;
    }
    // Each pass handles the part of the step inside one cycle. With a duration of 5, a step from
    // 4.9 to 5.2 covers 4.9 to 5, then 0 to 0.2 of the next cycle.
    for (int cycle = 0; cycle < kMaxCyclesPerStep; ++cycle) {
        const float end = std::min(to, duration);
        if (rate_over_time > 0 && std::isfinite(rate_over_time)) {
            // The fraction is carried over, so low rates are not rounded away: 10 per second at 60
            // frames per second adds about 0.17 a frame, one particle every six frames or so.
            run_.pending += rate_over_time * (end - from);
            const int n = static_cast<int>(run_.pending);
            run_.pending -= static_cast<float>(n);
            emit(n);
        }
        // The start of the slice counts and its end does not, so a burst on the border of two
        // steps fires once. One timed at or past the duration never fires.
        for (const ParticleBurst& b : bursts)
            if (b.time >= from && b.time < end) emit(b.count);
        if (to < duration) {
            run_.cycle_time = to;
            return;
        }
        if (!looping) {
            run_.cycle_time = duration;
            run_.emitting = false;
            return;
        }
        from = 0;
        to -= duration;
    }
    // Reached only when the cycle limit ran out; the rest of the step is discarded.
    run_.cycle_time = 0;
}

void ParticleSystem::simulate(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    if (run_.emitting) emit_due(run_.cycle_time, run_.cycle_time + dt);

    PhysicsWorld* physics = Engine::get().service<PhysicsWorld>();
    PhysicsWorld* world = collision_enabled ? physics : nullptr;
    if (collision_enabled && !physics) {
        // Shared by all systems, so the message appears once per run, naming the first one
        // affected.
        static bool told = false;
        if (!told) log("ParticleSystem: ", game_object().name(), " collides but the engine has no PhysicsWorld");
        told = true;
    }
    const glm::vec3 gravity = (physics ? physics->gravity() : glm::vec3(0.0f, -9.81f, 0.0f)) * gravity_modifier;

    std::vector<Ref<GameObject>> hits;
    std::vector<Particle>& ps = run_.particles;
    std::size_t kept = 0;
    // Survivors are packed towards the front in their old order. The write index never passes the
    // read index, so no unread particle is overwritten.
    for (std::size_t i = 0; i < ps.size(); ++i) {
        Particle p = ps[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        glm::vec3 next = p.position + p.velocity * dt;
        if (world) {
            const glm::vec3 path = next - p.position;
            const float length = glm::length(path);
            RaycastHit hit;
            // Casting along the whole path keeps fast particles from skipping thin colliders: 300
            // m/s at 60 frames per second is 5 m a step. A zero length has no direction to cast
            // in.
            if (length > 0 &&
                world->raycast(p.position, path, length, collision_layers, hit, collide_with_triggers)) {
                hits.push_back(hit.game_object);
                if (collision_mode == ParticleCollisionMode::Die) continue;
                // With bounce 0.5, a velocity of (3, -4, 0) on a floor facing up becomes (1.5, 2,
                // 0). The rest of this step's travel is given up, and the small lift off the
                // surface keeps the next ray from starting on it.
                p.velocity = glm::reflect(p.velocity, hit.normal) * std::clamp(bounce, 0.0f, 1.0f);
                next = hit.point + hit.normal * 1e-3f;
            }
        }
        p.position = next;
        ps[kept++] = p;
    }
    ps.resize(kept);
    if (!run_.emitting && ps.empty()) run_.playing = false;

    // Reports after the particles moved: a listener may clear or stop this system.
    Ref<ParticleSystem> self(this);
    for (const Ref<GameObject>& other : hits) {
        // After a callback the system may be gone or no longer live; touching its members could
        // then be invalid, so the remaining hits go unreported.
        if (!self || !is_live()) return;
        GameObject* o = other.get();
        if (!o) continue;
        ++run_.collisions;
        notify(game_object(), *o);
        if (self && other) notify(*o, game_object());
    }
}

}  // namespace bt
