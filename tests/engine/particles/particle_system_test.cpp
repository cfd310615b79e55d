// Particle systems: emission by rate and bursts, play/stop/clear, colour over the lifetime,
// and particle collisions that report to the emitter's object and to the object hit.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_listener.h"
#include "engine/physics/physics_world.h"

namespace bt::test {

// Counts particle hits, by the name of the other object.
class HitCounter : public Component, public PhysicsListener {
    BT_COMPONENT(HitCounter, Component)
public:
    // One entry per report, in order of arrival, so comparing the whole vector checks both the
    // number of hits and who was named.
    std::vector<std::string> hits;
    // When set, the hit report itself empties the particle system, so the clear happens while the
    // system is still in the middle of reporting.
    bool clear_on_hit = false;
    void on_particle_collision(GameObject& other) override {
        hits.push_back(other.name());
        if (clear_on_hit)
            if (auto* ps = Engine::get().find_object_of_type<ParticleSystem>()) ps->clear();
    }
};
BT_REFLECT(HitCounter) {}

namespace {

class ParticleTest : public ::testing::Test {
protected:
    // Must stay declared above `physics`: members are built in order, and the service below is
    // added to this engine.
    Engine engine;
    PhysicsWorld& physics = engine.add_service<PhysicsWorld>();

    void SetUp() override {
        Log::set_echo(false);
        // A fixed seed keeps any draws from the shared generator the same from run to run.
        Random::seed(7);
        engine.register_scene(0, "Test", [](Scene&) {});
        engine.load_scene_now(0);
    }
    void TearDown() override { Log::set_echo(true); }

    // A gun at the origin aiming along +x; nothing emitted until asked.
    ParticleSystem& gun(GameObject*& out) {
        GameObject& g = engine.create_object("Gun");
        // A quarter turn about +y carries local +z to world +x, the line on which `wall` places
        // its boxes.
        g.transform().set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        auto& ps = g.add_component<ParticleSystem>();
        // The system plays as soon as it is added, so a zero rate keeps it empty until a test
        // calls `emit` or sets a rate.
        ps.rate_over_time = 0;
        ps.start_speed = 30;
        ps.start_lifetime = 2;
        ps.collision_enabled = true;
        out = &g;
        return ps;
    }
    GameObject& wall(float x, int layer) {
        GameObject& w = engine.create_object("Wall");
        w.transform().set_position({x, 0, 0});
        // One metre thick along x, so the near face lies half a metre before `x`: a wall at 5 is
        // met at 4.5.
        w.add_component<BoxCollider>().size = {1, 4, 4};
        w.set_layer(layer);
        return w;
    }
};

TEST_F(ParticleTest, HitsReportToTheEmitterAndToTheObjectHitThenDie) {
    GameObject* g = nullptr;
    auto& ps = gun(g);
    auto& gun_hits = g->add_component<HitCounter>();
    GameObject& w = wall(5, 2);
    auto& wall_hits = w.add_component<HitCounter>();
    ps.emit(5);
    engine.run_frames(30);  // 0.5 s: 15 m of flight, the wall is 4.5 m away
    EXPECT_EQ(gun_hits.hits, std::vector<std::string>(5, "Wall"));
    EXPECT_EQ(wall_hits.hits, std::vector<std::string>(5, "Gun"));
    EXPECT_EQ(ps.particle_count(), 0u) << "particles die on a hit";
    EXPECT_EQ(ps.collision_count(), 5);
}

TEST_F(ParticleTest, LayerMaskDecidesWhatParticlesHit) {
    GameObject* g = nullptr;
    auto& ps = gun(g);
    auto& gun_hits = g->add_component<HitCounter>();
    wall(5, 2);
    // Clears bit 2 alone, the layer given to the wall above, and leaves the other layers able to
    // be hit.
    ps.collision_layers = ~(1u << 2);
    ps.emit(3);
    engine.run_frames(30);
    EXPECT_TRUE(gun_hits.hits.empty());
    EXPECT_EQ(ps.particle_count(), 3u) << "they flew through";
    // 30 frames at 30 m/s is 15 m, well past the wall's far face at 5.5.
    EXPECT_GT(ps.particles()[0].position.x, 10.0f);
    ps.collision_enabled = false;
    ps.collision_layers = PhysicsWorld::kAllLayers;
    engine.run_frames(30);
    EXPECT_TRUE(gun_hits.hits.empty()) << "no collision without collision_enabled";
}

TEST_F(ParticleTest, BouncingParticlesComeBack) {
    GameObject* g = nullptr;
    auto& ps = gun(g);
    auto& gun_hits = g->add_component<HitCounter>();
    wall(5, 0);
    ps.collision_mode = ParticleCollisionMode::Bounce;
    ps.bounce = 0.5f;
    ps.emit(1);
    // At 0.5 m a frame the face is 9 frames away; the remaining 6 or so frames carry the particle
    // back at half speed, to about x = 3.
    engine.run_frames(15);  // hits after about 9 frames
    ASSERT_EQ(gun_hits.hits.size(), 1u);
    ASSERT_EQ(ps.particle_count(), 1u);
    // The incoming 30 m/s is turned round and scaled by the bounce of 0.5.
    EXPECT_NEAR(ps.particles()[0].velocity.x, -15.0f, 1e-3f);
    EXPECT_LT(ps.particles()[0].position.x, 4.5f);
}

TEST_F(ParticleTest, AListenerMayClearTheSystemWhileHitsAreReported) {
    GameObject* g = nullptr;
    auto& ps = gun(g);
    auto& gun_hits = g->add_component<HitCounter>();
    // The first report already empties the system. Four entries can only arrive if the hits were
    // gathered before any listener was called, rather than read from the live particles.
    gun_hits.clear_on_hit = true;
    wall(5, 0);
    ps.emit(4);
    engine.run_frames(30);
    EXPECT_EQ(gun_hits.hits.size(), 4u) << "the hits of that frame were already made";
    EXPECT_EQ(ps.particle_count(), 0u);
}

TEST_F(ParticleTest, EmissionByRateAndBurstsCappedByMaxParticles) {
    GameObject* g = nullptr;
    auto& ps = gun(g);
    ps.collision_enabled = false;
    // Longer than the whole test, so no particle dies of age and the counts below are births
    // alone.
    ps.start_lifetime = 100;
    ps.duration = 1;
    ps.looping = true;
    ps.rate_over_time = 30;
    ps.bursts = {{0.5f, 7}};
    ps.play();
    engine.run_frames(60);  // one second: one cycle
    // The margin of one allows for a particle falling just before or after the frame boundary.
    EXPECT_NEAR(static_cast<int>(ps.particle_count()), 30 + 7, 1);
    engine.run_frames(60);
    EXPECT_NEAR(static_cast<int>(ps.particle_count()), 2 * 37, 2) << "the burst comes once per cycle";

    ps.stop();
    EXPECT_FALSE(ps.is_playing());
    const std::size_t n = ps.particle_count();
    engine.run_frames(30);
    EXPECT_EQ(ps.particle_count(), n) << "stopped: no new particles, the old ones fly on";
    ps.clear();
    EXPECT_EQ(ps.particle_count(), 0u);

    // Two more cycles would bring about 74 particles, so a count of exactly ten shows the cap
    // holding against both rate and burst.
    ps.max_particles = 10;
    ps.play();
    engine.run_frames(120);
    EXPECT_EQ(ps.particle_count(), 10u);
}

TEST_F(ParticleTest, OneShotSystemEndsWhenItsParticlesDie) {
    GameObject* g = nullptr;
    auto& ps = gun(g);
    ps.collision_enabled = false;
    ps.looping = false;
    ps.duration = 0.5f;
    ps.start_lifetime = 0.5f;
    ps.rate_over_time = 20;
    ps.gravity_modifier = 1;
    ps.play();
    // A quarter second in: half the cycle is left, and a particle 0.2 s old already falls at about
    // 2 m/s.
    engine.run_frames(15);
    EXPECT_TRUE(ps.is_playing());
    EXPECT_TRUE(ps.is_emitting());
    ASSERT_GT(ps.particle_count(), 0u);
    EXPECT_LT(ps.particles()[0].velocity.y, -1.0f) << "gravity pulls them";
    engine.run_frames(15);
    EXPECT_FALSE(ps.is_emitting()) << "the half-second cycle is over";
    EXPECT_TRUE(ps.is_playing()) << "while its last particles live";
    engine.run_frames(30);  // the last ones, born at 0.5 s, are gone by 1 s
    EXPECT_FALSE(ps.is_playing());
    EXPECT_EQ(ps.particle_count(), 0u);
}

TEST_F(ParticleTest, ColourRunsFromStartToEndOverTheLifetime) {
    GameObject* g = nullptr;
    auto& ps = gun(g);
    ps.collision_enabled = false;
    ps.start_lifetime = 2;
    ps.start_color = {1, 0, 0, 1};
    ps.end_color = {0, 0, 1, 0};
    ps.emit(1);
    ps.start_color = {0, 1, 0, 1};  // a particle keeps the colour it was born with
    ps.emit(1);
    ASSERT_EQ(ps.particle_count(), 2u);
    EXPECT_EQ(ps.color_of(ps.particles()[0]), Color(1, 0, 0, 1)) << "without colour over lifetime: the start colour";

    ps.color_over_lifetime = true;
    struct Case { float seconds; Color red_born; };
    // The ages add up: each case after the first moves the system on by another 0.5 s, so their
    // order matters. At 0.5 s of a 2 s life the blend is a quarter: red 0.75, blue 0.25, alpha
    // 0.75.
    for (const Case& c : {Case{0.0f, {1, 0, 0, 1}}, Case{0.5f, {0.75f, 0, 0.25f, 0.75f}}, Case{1.0f, {0.5f, 0, 0.5f, 0.5f}}}) {
        if (c.seconds > 0) ps.simulate(0.5f);
        const Color got = ps.color_of(ps.particles()[0]);
        EXPECT_NEAR(got.r, c.red_born.r, 1e-4f) << c.seconds << " s";
        EXPECT_NEAR(got.b, c.red_born.b, 1e-4f) << c.seconds << " s";
        EXPECT_NEAR(got.a, c.red_born.a, 1e-4f) << c.seconds << " s";
    }
    const Color green_born = ps.color_of(ps.particles()[1]);  // halfway, from green
    EXPECT_NEAR(green_born.g, 0.5f, 1e-4f);
    EXPECT_NEAR(green_born.r, 0.0f, 1e-4f);

    // A particle past its lifetime reads the end colour, not beyond it.
    Particle old = ps.particles()[0];
    // Changes a copy, not the system's particle. Age 5 of 2 is a ratio of 2.5, which without a
    // limit would give red as -1.5.
    old.age = 5;
    EXPECT_EQ(ps.color_of(old), ps.end_color);
}

TEST_F(ParticleTest, PlaysOnAwakeUnlessTold) {
    GameObject& a = engine.create_object("A");
    EXPECT_TRUE(a.add_component<ParticleSystem>().is_playing());
    GameObject& b = engine.create_object("B");
    // Hidden before the component is added, since on an active object it would be playing before
    // the flag could be cleared.
    b.set_active(false);
    auto& quiet = b.add_component<ParticleSystem>();
    quiet.play_on_awake = false;
    b.set_active(true);
    EXPECT_FALSE(quiet.is_playing());
}

// A cloud 20 m up raining straight down over a rectangle, shown as the scenes show it:
// built hidden, then activated.
struct Cloud {
    // Full side lengths in metres, x along world x and y along world z; a zero flattens the cloud
    // to a line or a point.
    glm::vec2 area;
    bool prewarm;
};

class CloudTest : public ParticleTest, public ::testing::WithParamInterface<Cloud> {
protected:
    ParticleSystem& cloud() {
        GameObject& c = engine.create_object("Cloud");
        c.set_active(false);
        c.transform().set_position({100, 20, -50});
        // Pitching by 90 degrees turns local +z to world down and local +y to world +z.
        c.transform().set_euler_angles({90, 0, 0});
        auto& ps = c.add_component<ParticleSystem>();
        // 500 a second living 2 s settles at 1000 drops, far below the cap of 5000; at 10 m/s each
        // falls 20 m, just the cloud's height.
        ps.rate_over_time = 500;
        ps.start_lifetime = 2;
        ps.start_speed = 10;
        ps.max_particles = 5000;
        ps.emit_box = {GetParam().area, 0};
        ps.prewarm = GetParam().prewarm;
        // Has to come last: prewarming fills the system on activation, using the settings made
        // above.
        c.set_active(true);
        return ps;
    }
};

struct Spread {
    // Inside out at first, so the first particle replaces both ends; with no particles the values
    // stay that way.
    glm::vec3 min{1e9f}, max{-1e9f};
};
Spread spread_of(const ParticleSystem& ps) {
    Spread s;
    for (const Particle& p : ps.particles()) {
        s.min = glm::min(s.min, p.position);
        s.max = glm::max(s.max, p.position);
    }
    return s;
}

TEST_P(CloudTest, DropsStartAcrossTheAreaAndAPrewarmedCloudIsFullAtOnce) {
    const Cloud c = GetParam();
    ParticleSystem& ps = cloud();
    if (c.prewarm) {
        // Before a single frame: a lifetime's worth of drops, from the cloud down to the ground.
        EXPECT_NEAR(static_cast<float>(ps.particle_count()), 1000.0f, 20.0f);
        const Spread s = spread_of(ps);
        EXPECT_GT(s.max.y, 19.0f);
        EXPECT_LT(s.min.y, 1.0f);
    } else {
        EXPECT_EQ(ps.particle_count(), 0u);
        // 0.1 s gives about 50 drops, the oldest having fallen about 1 m, to y = 19.
        engine.run_frames(6);
        ASSERT_GT(ps.particle_count(), 20u);
        EXPECT_GT(spread_of(ps).min.y, 18.0f) << "a cold cloud's first drops are still up at the cloud";
    }
    // Across the cloud (world x and z, since it faces down): the whole area, and never beyond it.
    const Spread s = spread_of(ps);
    const float half_x = c.area.x / 2, half_z = c.area.y / 2;
    EXPECT_GE(s.min.x, 100 - half_x - 0.01f);
    EXPECT_LE(s.max.x, 100 + half_x + 0.01f);
    EXPECT_GE(s.min.z, -50 - half_z - 0.01f);
    EXPECT_LE(s.max.z, -50 + half_z + 0.01f);
    // A side of zero length has no spread, and the strict comparison would fail on it.
    if (c.area.x > 0) {
        EXPECT_GT(s.max.x - s.min.x, c.area.x * 0.8f);
    }
    if (c.area.y > 0) {
        EXPECT_GT(s.max.z - s.min.z, c.area.y * 0.8f);
    }
}

// Covers a square both prewarmed and cold, a single point, and a line along x.
INSTANTIATE_TEST_SUITE_P(Clouds, CloudTest,
                         ::testing::Values(Cloud{{40, 40}, true}, Cloud{{40, 40}, false}, Cloud{{0, 0}, true},
                                           Cloud{{60, 0}, false}));

}  // namespace
}  // namespace bt::test
