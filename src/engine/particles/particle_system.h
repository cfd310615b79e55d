// ParticleSystem: emits particles from its object along its forward axis (within a cone),
// moves them on the CPU every frame and, with collision on, ray-casts each particle's path
// through the physics world. A particle that hits a collider reports on_particle_collision to
// the listening components of the emitter's object (with the object hit) and of the object
// hit (with the emitter's object), then dies or bounces. The game's gun bullets are these.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_burst.h"
#include "engine/render/color.h"

namespace bt {

enum class ParticleCollisionMode { Die = 0, Bounce = 1 };

class ParticleSystem : public Component {
    BT_COMPONENT(ParticleSystem, Component)
public:
    // Main settings.
    float duration = 5;        // seconds per cycle
    bool looping = true;
    bool play_on_awake = true;
    float start_lifetime = 5;  // seconds
    float start_speed = 5;     // m/s
    float start_size = 1;
    float gravity_modifier = 0;  // times the physics gravity (or -9.81 on y without physics)
    int max_particles = 1000;
    Color start_color{0.78f, 0.84f, 0.95f, 0.75f};  // a pale, half-clear white, as rain and dust read

    // Colour over lifetime: from the colour a particle was born with to `end_color`, linearly.
    bool color_over_lifetime = false;
    Color end_color{0.78f, 0.84f, 0.95f, 0.0f};

    // Emission.
    float rate_over_time = 10;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
    float cone_angle = 0;       // degrees off the forward axis; 0 shoots straight
    // Particles start anywhere in a box of this size (along the object's own axes) centred
    // on the object; (0, 0, 0) emits from the object's position. A flat box across the
    // forward axis makes a cloud.
    glm::vec3 emit_box{0.0f};
    // A looping system starts full: play() runs it on for one particle lifetime at once, as
    // if it had been playing before (rain that is already falling when it is shown).
    bool prewarm = false;

    // Collision.
    bool collision_enabled = false;
    uint32_t collision_layers = 0xFFFFFFFFu;
    bool collide_with_triggers = false;
    ParticleCollisionMode collision_mode = ParticleCollisionMode::Die;
    float bounce = 0.5f;  // share of the speed kept by a bounce

    void play();
    void stop();   // emission ends; the particles in flight live on
    void clear();  // removes every particle
    void emit(int count);
    bool is_playing() const { return run_.playing; }
    bool is_emitting() const { return run_.emitting; }
    std::size_t particle_count() const { return run_.particles.size(); }
    const std::vector<Particle>& particles() const { return run_.particles; }
    int collision_count() const { return run_.collisions; }  // hits reported since the start
    // The colour of one of this system's particles at its age.
    Color color_of(const Particle& p) const;

    // Moves the system on by `dt` seconds (update() does this with the frame's delta time).
    void simulate(float dt);

protected:
    void awake() override;
    void update() override;

private:
    void emit_one();
    void run_ahead(float seconds);
    void emit_due(float from, float to);

    // Live state: a copy of the system (instantiate) starts without it.
    struct Runtime {
        std::vector<Particle> particles;
        float cycle_time = 0;  // seconds into the current cycle
        float pending = 0;     // fractional particles owed by the rate
        bool playing = false;
        bool emitting = false;
        int collisions = 0;
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
    };
    Runtime run_;
};

}  // namespace bt
