// Stats, the damage receiver and the attack trigger's apply-damage, without any physics.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "sdk/animal/animal_animator.h"
#include "sdk/animal/animal_stats.h"
#include "sdk/animal/attack_trigger.h"
#include "sdk/animal/damage_receiver.h"

using namespace bt;

namespace {

// Drives damage through the receiver or an attack trigger and reads the outcome from three places:
// the stats, what the receiver's callbacks stored in `deaths` and `taken`, and the captured log
// lines. Every test starts with a new engine holding one object tagged Player at full health. The
// log is shared by the whole process, so it is emptied before each test and its echo switched back
// on afterwards. Members initialise in declaration order: the engine must come before the dog, and
// the dog before its components.
class Damage : public ::testing::Test {
protected:
    void SetUp() override {
        Log::set_echo(false);
        Log::clear_capture();
        dog.set_tag("Player");
        rx.on_death = [this] { ++deaths; };
        rx.on_damaged = [this](float a) { taken.push_back(a); };
    }
    void TearDown() override { Log::set_echo(true); }
    // Each matching line adds one, wherever in it the text stands and however often it occurs.
    int lines_with(const std::string& text) const {
        int n = 0;
        for (const std::string& l : Log::captured()) n += l.find(text) != std::string::npos;
        return n;
    }

    Engine engine;
    GameObject& dog = engine.create_object("Dog");
    AnimalStats& stats = dog.add_component<AnimalStats>();
    DamageReceiver& rx = dog.add_component<DamageReceiver>();
    int deaths = 0;
    std::vector<float> taken;
};

TEST_F(Damage, TheStatListPutsHealthSecond) {
    ASSERT_EQ(stats.stats.size(), 2u);
    EXPECT_EQ(stats.stats[AnimalStats::kHealth].name, "Health");
    EXPECT_EQ(AnimalStats::kHealth, 1);
    EXPECT_EQ(stats.find("Health"), 1);
    EXPECT_EQ(stats.find("Wings"), -1);
    // `set_value` returns what was stored after clamping, so 250 comes back as 100 and -4 as 0.
    // The NaN call then finds 0 and must leave it there.
    EXPECT_FLOAT_EQ(stats.set_value(1, 250), 100.0f) << "kept under its max";
    EXPECT_FLOAT_EQ(stats.set_value(1, -4), 0.0f);
    EXPECT_FLOAT_EQ(stats.set_value(1, NAN), 0.0f) << "a NaN changes nothing";
    EXPECT_FLOAT_EQ(stats.value(7), 0.0f);
    EXPECT_EQ(lines_with("has no stat 7 to read"), 1);
}

TEST_F(Damage, LowersHealthOnlyClampsAtZeroAndDiesOnce) {
    struct Hit { float amount; float health; int deaths; };
    // Health carries over from row to row, so their order matters: 100 - 30 = 70, less 0 is still
    // 70, less 69.5 is 0.5, and the next 100 stops at 0 and kills. The last row hits a dog already
    // dead, which must not count a second death.
    const Hit hits[] = {{30, 70, 0}, {0, 70, 0}, {69.5f, 0.5f, 0}, {100, 0, 1}, {10, 0, 1}};
    for (const Hit& h : hits) {
        rx.receive_damage(h.amount);
        EXPECT_FLOAT_EQ(stats.health(), h.health) << "after " << h.amount;
        EXPECT_EQ(deaths, h.deaths) << "after " << h.amount;
    }
    EXPECT_FLOAT_EQ(stats.stats[AnimalStats::kStamina].value, 100.0f) << "only entry 1 is health";
    EXPECT_TRUE(rx.dead());
    // All five hits reach `on_damaged`, including the one of zero and the one after death.
    EXPECT_EQ(taken.size(), 5u);
    EXPECT_EQ(lines_with("DamageReceiver: Dog died"), 1);

    rx.receive_damage(-5);
    rx.receive_damage(INFINITY);
    EXPECT_EQ(taken.size(), 5u) << "refused, not taken";
    EXPECT_EQ(lines_with("refused the damage"), 2);

    rx.revive();
    EXPECT_FALSE(rx.dead());
    EXPECT_FLOAT_EQ(stats.health(), 100.0f);
    rx.receive_damage(100);
    EXPECT_EQ(deaths, 2) << "a revived dog can die again";
}

TEST_F(Damage, DeathPosesTheAnimatorAndKeepsItDown) {
    Animator& anim = dog.add_component<Animator>();
    AnimalAnim::setup(anim, 2, 5, 0.4f);
    engine.step(0.02);
    // No step runs between this blow and the check below, so the receiver itself has to switch the
    // state during the call.
    rx.receive_damage(100);
    EXPECT_EQ(anim.current_state(), AnimalAnim::kDeathState);
    // The step after this trigger gives the animator its chance to leave the death state for an
    // attack.
    anim.set_trigger(AnimalAnim::kAttack);
    engine.step(0.02);
    EXPECT_EQ(anim.current_state(), AnimalAnim::kDeathState) << "the dead do not bite";
}

TEST_F(Damage, AttackTriggerHurtsThePlayerThroughItsReceiver) {
    GameObject& bullet = engine.create_object("Bullet");
    AttackTrigger& hit = bullet.add_component<AttackTrigger>();
    // The modifier is a stat index and the amount to take away, so a positive 40 lowers health. No
    // target is set here: the trigger finds the dog by its Player tag.
    hit.modifier = {AnimalStats::kHealth, 40};
    std::vector<Transform*> told;
    hit.on_hit = [&](Transform& t) { told.push_back(&t); };

    EXPECT_TRUE(hit.apply_damage());
    EXPECT_TRUE(hit.apply_damage());
    EXPECT_FLOAT_EQ(stats.health(), 20.0f);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], &dog.transform()) << "the hit event gets the player's transform";
    EXPECT_EQ(taken, (std::vector<float>{40, 40})) << "through the damage receiver";
    // The third hit meets 20 health, is clamped at 0 and causes the one death.
    hit.apply_damage();
    EXPECT_EQ(deaths, 1);

    // A modifier on another stat; a target given by hand; the operation by name.
    GameObject& fox = engine.create_object("Fox");
    AnimalStats& fox_stats = fox.add_component<AnimalStats>();
    hit.target = &fox;
    hit.modifier = {AnimalStats::kStamina, 25};
    // Calling by name goes through the reflected type; the assertion fails if the call does not
    // succeed.
    ASSERT_TRUE(AttackTrigger::static_type().call(hit, "apply_damage"));
    EXPECT_FLOAT_EQ(fox_stats.stats[AnimalStats::kStamina].value, 75.0f) << "no receiver: straight to the stats";
    EXPECT_FLOAT_EQ(fox_stats.health(), 100.0f);
    // Counts hits, not points: three on the dog and one on the fox.
    EXPECT_EQ(hit.damage_dealt(), 4);
}

TEST_F(Damage, AttackTriggerWithNoOneToHurtSaysSoOnce) {
    // Takes away the tag that `SetUp` gave the dog, leaving no player to be found.
    dog.set_tag("Untagged");
    AttackTrigger& hit = engine.create_object("Bullet").add_component<AttackTrigger>();
    EXPECT_FALSE(hit.apply_damage());
    EXPECT_FALSE(hit.apply_damage());
    EXPECT_EQ(lines_with("AttackTrigger: Bullet has no target"), 1);
    EXPECT_FLOAT_EQ(stats.health(), 100.0f);
}

TEST_F(Damage, AReceiverWithoutStatsIgnoresDamageAndSaysSoOnce) {
    GameObject& ghost = engine.create_object("Ghost");
    DamageReceiver& g = ghost.add_component<DamageReceiver>();
    g.receive_damage(10);
    g.receive_damage(10);
    EXPECT_FALSE(g.dead());
    EXPECT_EQ(lines_with("Ghost has no AnimalStats"), 1);
}

}  // namespace
