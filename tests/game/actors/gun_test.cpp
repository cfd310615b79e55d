// The enemy gun: bursts and the pause after them on game time, the reload pose on real time,
// no fire at a dead dog; and its bullets, which hurt the dog whatever they hit.
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "fights_fixture.h"
#include "game/actors/AerialExplosion.h"
#include "game/actors/GunScript.h"
#include "game/actors/OnParticleBulletCollision.h"
#include "sdk/animal/attack_trigger.h"

namespace fights_test {
namespace {

// A scene with one gunner whose muzzle is a child object. `extra` runs while the scene is being
// built, so it is set here, before a test calls start() or loads the scene itself.
class GunTest : public FightsTest {
protected:
    // A shot can leave only on a frame, so its time is up to one frame late. 5 ms is small beside
    // the 67 ms between shots of a burst.
    static constexpr double kFine = 0.005;  // frames for timing shots

    void SetUp() override {
        FightsTest::SetUp();
        extra = [](bt::Scene& s) {
            bt::GameObject& g = s.create_object("Gunner");
            g.add_component<bt::Animator>();
            g.add_component<bt::AudioSource>().play_on_awake = false;
            auto& gun = g.add_component<GunScript>();
            // 2205 samples at 44100 a second make a sound of 0.05 s.
            gun.FireSound = bt::AudioClip::from_float("shot", std::vector<float>(2205, 0.2f), 44100, 1);
            // Both the pause after a burst and the delay of the reload pose are checked against
            // this half second.
            gun.reloadAnimationClip = 0.5f;
            bt::GameObject& muzzle = g.create_child("Muzzle");
            muzzle.transform().set_local_position({0, 1.5f, 0.5f});
            auto& flash = muzzle.add_component<bt::ParticleSystem>();
            // With no start on waking, no loop and no emission rate, the flash plays only once a
            // shot starts it.
            flash.play_on_awake = false;
            flash.looping = false;
            flash.rate_over_time = 0;
            gun.MuzzleFlash = &flash;
        };
    }

    GunScript& gun() { return *find("/Gunner").get_component<GunScript>(); }
    double now() const { return engine.time().time(); }
    // Calls Shoot() once a frame of kFine seconds until `shots` have left; their game times.
    std::vector<double> fire(int shots, double give_up_after = 10) {
        std::vector<double> times;
        GunScript& g = gun();
        // The wait adds up frame lengths rather than game time, so the loop ends after about 2000
        // frames even if game time stands still. It may then return fewer times than asked, which
        // is why callers check the size first.
        for (double waited = 0; static_cast<int>(times.size()) < shots && waited < give_up_after; waited += kFine) {
            const int32_t before = g.fireCount;
            g.Shoot();
            // The time is read before the step, so it is the game time at which Shoot() ran.
            if (g.fireCount > before) times.push_back(now());
            engine.step(kFine);
        }
        return times;
    }
};

TEST_F(GunTest, FiresBurstsAtItsRateThenPausesForTheReload) {
    start();
    GunScript& g = gun();
    EXPECT_TRUE(g.continuousFireCount == 4 || g.continuousFireCount == 5) << g.continuousFireCount;
    // Both burst lengths are accepted above, then 4 is forced so that the pauses fall at known
    // shots.
    g.continuousFireCount = 4;

    const std::vector<double> shots = fire(12);
    ASSERT_EQ(shots.size(), 12u);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        const double gap = shots[i] - shots[i - 1];
        // With 12 shots there are 11 gaps: those at i = 4 and i = 8 are pauses of 0.5 s, the other
        // nine last 1/15 s.
        const bool burst_ended = i % 4 == 0;  // shot i (counting from 1) was the 4th, 8th...
        const double expected = burst_ended ? 0.5 : 1.0 / 15;
        EXPECT_GE(gap, expected - 1e-6) << "after shot " << i;
        // One frame of lateness is allowed, so a gap inside a burst lies between about 0.0667 and
        // 0.0717 s.
        EXPECT_LE(gap, expected + kFine + 1e-6) << "after shot " << i;
    }
    EXPECT_EQ(g.fireCount, 12);
}

TEST_F(GunTest, FiresOnlyPastTheNextShotTimeWhileTheDogLives) {
    engine.store().set_int("QuestCompleted", 0);
    // The scene is loaded directly because start() also runs a step, after which game time would
    // no longer be 0.
    engine.load_scene_now(1);
    ASSERT_EQ(now(), 0.0);
    GunScript& g = gun();
    g.Shoot();
    EXPECT_EQ(g.fireCount, 0) << "game time 0 is not after NextTimeToFire 0";
    engine.step(kStep);
    // A long burst keeps the few shots of this test clear of the reload pause.
    g.continuousFireCount = 100;

    bt::AnimalStats& stats = dog_stats();
    struct Case {
        const char* what;
        std::vector<bt::Stat> list;
        bool fires;
    };
    // Stamina comes first in the lists, and is 0 in the case that fires, so a gun that read the
    // first entry instead of the one named Health would fail.
    const Case cases[] = {
        {"health exactly 0", {{"Stamina", 100, 100}, {"Health", 0, 100}}, false},
        {"a little health", {{"Stamina", 0, 100}, {"Health", 0.01f, 100}}, true},
        {"no health entry", {{"Stamina", 100, 100}}, false},
    };
    for (const Case& c : cases) {
        stats.stats = c.list;
        // Clearing the next shot time takes the fire rate out of the question: no step runs
        // between the cases, so game time stays at 0.02 s, just past 0.
        g.NextTimeToFire = 0;
        const int32_t before = g.fireCount;
        g.Shoot();
        EXPECT_EQ(g.fireCount - before, c.fires ? 1 : 0) << c.what;
    }

    // Full health is put back first, so that the missing component and not a dead dog explains the
    // silence.
    stats.stats = {{"Stamina", 100, 100}, {"Health", 100, 100}};
    bt::destroy(stats);
    engine.step(kStep);
    g.NextTimeToFire = 0;
    const int32_t before = g.fireCount;
    g.Shoot();
    EXPECT_EQ(g.fireCount, before) << "a dog without stats";
}

TEST_F(GunTest, ReloadPoseTakesHalfARealSecondEvenWhenPaused) {
    start();
    GunScript& g = gun();
    g.continuousFireCount = 4;
    // fire() steps one frame after the last shot, so 0.005 s have already passed when it returns.
    ASSERT_EQ(fire(4).size(), 4u);
    bt::Animator& anim = *g.animator;
    EXPECT_FALSE(anim.get_bool("Reload"));

    // Game time stops here while real time runs on. 45 frames of 0.01 s bring it to 0.455 s, short
    // of the half second, and the 10 frames further down to 0.555 s, past it.
    engine.time().set_time_scale(0);
    engine.run_frames(45, 0.01);
    EXPECT_FALSE(anim.get_bool("Reload"));
    g.Shoot();
    EXPECT_EQ(g.fireCount, 4) << "a paused game fires nothing";
    engine.run_frames(10, 0.01);
    EXPECT_TRUE(anim.get_bool("Reload")) << "0.55 s of real time after the burst";

    engine.time().set_time_scale(1);
    // The pause between bursts runs on game time, which stood still, so fire() first waits out
    // what is left of it.
    ASSERT_EQ(fire(1).size(), 1u);
    EXPECT_FALSE(anim.get_bool("Reload")) << "the next shot ends the reload pose";
}

TEST_F(GunTest, AShotSoundsAtARandomPitchAndAimsTheFlashAboveTheDog) {
    start();
    // The expected aim point is 1.5 above this position, at (6, 1.5, 8).
    dog().transform().set_position({6, 0, 8});
    GunScript& g = gun();
    ASSERT_TRUE(g.GunPlay);
    EXPECT_EQ(g.GunPlay->clip, g.FireSound);
    ASSERT_EQ(fire(1).size(), 1u);
    EXPECT_TRUE(g.GunPlay->is_playing());
    EXPECT_GE(g.GunPlay->pitch(), 0.75f);
    EXPECT_LE(g.GunPlay->pitch(), 2.25f);
    bt::ParticleSystem& flash = *g.MuzzleFlash;
    EXPECT_TRUE(flash.is_playing());
    const glm::vec3 aim = glm::normalize(glm::vec3(6, 1.5f, 8) - flash.transform().position());
    // A dot product above 0.9999 allows less than one degree between the flash and the aim.
    EXPECT_GT(glm::dot(flash.transform().forward(), aim), 0.9999f);
}

class BulletTest : public FightsTest {
protected:
    void SetUp() override {
        FightsTest::SetUp();
        // The bullet starts at x = 10 and the wall's near face is at x = 14.5, so at speed 20 it
        // arrives after about 0.225 s. The dog stands 30 m off to the side, out of its path.
        extra = [](bt::Scene& s) {
            bt::GameObject& wall = s.create_object("Wall");
            wall.transform().set_position({15, 1, 0});
            wall.add_component<bt::BoxCollider>().size = {1, 4, 4};
            bt::GameObject& spark = s.create_object("Spark");
            spark.set_active(false);

            bt::GameObject& gun = s.create_object("Bullets");
            gun.transform().set_position({10, 1, 0});
            gun.transform().set_rotation(bt::Transform::from_euler({0, 90, 0}));  // towards the wall
            auto& system = gun.add_component<bt::ParticleSystem>();
            system.play_on_awake = false;
            system.looping = false;
            system.rate_over_time = 0;
            system.start_speed = 20;
            system.collision_enabled = true;
            // This modifier is the damage of one bullet: the dog's health goes from 100 to 90,
            // then to 80.
            gun.add_component<bt::AttackTrigger>().modifier = {bt::AnimalStats::kHealth, 10};
            gun.add_component<OnParticleBulletCollision>().hitImpact = &spark;
        };
    }
    bt::ParticleSystem& bullets() { return *find("/Bullets").get_component<bt::ParticleSystem>(); }
};

TEST_F(BulletTest, WallHitStillHurtsTheDogAndLeavesASpark) {
    start();
    bullets().emit(1);
    seconds(1);
    ASSERT_EQ(bullets().collision_count(), 1);
    EXPECT_FLOAT_EQ(dog_stats().health(), 90.0f);
    EXPECT_EQ(dog().get_component<bt::DamageReceiver>()->hits_taken(), 1) << "through the dog's damage receiver";

    bt::GameObject& wall = find("/Wall");
    // The spark is expected as a child of the object that was hit, switched on although its
    // template is inactive.
    ASSERT_EQ(wall.child_count(), 1u);
    bt::GameObject& spark = *wall.child(0);
    EXPECT_EQ(spark.name(), "Spark");
    EXPECT_TRUE(spark.active_self());
    // The height above the wall's centre is checked as a range, while x and z must be those of the
    // centre, 15 and 0, and not the struck face at 14.5.
    const float rise = spark.transform().position().y - wall.transform().position().y;
    EXPECT_GE(rise, 0.05f);
    EXPECT_LE(rise, 2.0f);
    EXPECT_LT(glm::distance(glm::vec2(spark.transform().position().x, spark.transform().position().z),
                            glm::vec2(15, 0)),
              1e-4f);

    // Without a quest manager the bullet still finds the dog by its tag.
    bt::destroy(find("/Quests"));
    steps(1);
    bullets().emit(1);
    seconds(1);
    EXPECT_FLOAT_EQ(dog_stats().health(), 80.0f);
}

using ExplosionTest = FightsTest;

TEST_F(ExplosionTest, ShowRestartsParticlesAndEndsFourSecondsLater) {
    extra = [](bt::Scene& s) {
        bt::GameObject& boom = s.create_object("Boom");
        boom.set_active(false);
        auto& blast = boom.add_component<AerialExplosion>();
        bt::GameObject& flame = boom.create_child("Flame");
        auto& system = flame.add_component<bt::ParticleSystem>();
        system.play_on_awake = false;
        // With no emission of its own, the system stays at 0 particles after the restart, so the
        // count below shows the clearing alone.
        system.rate_over_time = 0;
        system.start_lifetime = 10;
        blast.ExplodeVideoParticles = &system;  // the sparks are left unset
    };
    start();
    // The reference turns false once the object is removed, so it can still be tested at the end.
    bt::Ref<bt::GameObject> boom(&find("/Boom"));
    bt::ParticleSystem& flame = *find("/Boom/Flame").get_component<bt::ParticleSystem>();
    // These particles live for 10 s, so they cannot have run out by the time the count is read;
    // only a clear explains 0.
    flame.emit(3);
    ASSERT_EQ(flame.particle_count(), 3u);

    boom->set_active(true);
    EXPECT_EQ(flame.particle_count(), 0u) << "cleared";
    EXPECT_TRUE(flame.is_playing());
    // 195 steps end just before the four seconds and the next 10 steps go just past them.
    seconds(3.9);
    EXPECT_TRUE(boom);
    seconds(0.2);
    EXPECT_FALSE(boom);
}

}  // namespace
}  // namespace fights_test
