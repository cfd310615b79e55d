// The dog hurting its enemies: the shooter bar drained by its attack, the horn choice of a
// shooter's volume, an animal's health shown and its kill reported once, and an animal
// bitten to death by the real dog.
#include <memory>

#include <glm/geometric.hpp>

#include "engine/render/material.h"
#include "fights_fixture.h"
#include "game/actors/DisplayEnemyHealth.h"
#include "game/actors/EnemyHealthFill.h"
#include "game/actors/Patrol.h"
#include "game/actors/shooter_Health.h"
#include "scenes/prefabs/dog_prefab.h"
#include "sdk/animal/animal_controller.h"
#include "sdk/animal/attack_trigger.h"

namespace fights_test {
namespace {

// A shooter (no agent: it stands), its volume at (0, 1, 10) and, when asked, an attack
// trigger already inside the volume (the dog's bite held out).
void shooter_scene(bt::Scene& s, bool teeth_inside, bool at_once = false, bool horn = false) {
    // The hunter stands well away from its volume, so whatever happens to it comes from contact
    // with the volume and not with its body.
    bt::GameObject& h = s.create_object("Hunter");
    h.transform().set_position({20, 0, 20});
    h.add_component<AnimalType>().Animtype = Animals::Human;
    auto& p = h.add_component<Patrol>();
    bt::GameObject& v = volume(s, "ShooterVolume", {0, 1, 10}, {4, 2, 4});
    auto& sh = v.add_component<shooter_Health>();
    sh.Shooter = &p;
    sh.isDeadImediately = at_once;
    sh.isCanvasOpen = horn;
    // Without the teeth nothing is in the volume at the start, which leaves the dog itself to walk
    // in.
    if (!teeth_inside) return;
    bt::GameObject& teeth = s.create_object("Teeth");
    teeth.transform().set_position({0, 1, 10});
    auto& box = teeth.add_component<bt::BoxCollider>();
    box.is_trigger = true;
    box.size = {0.5f, 0.5f, 0.5f};
    // A kinematic body is not pulled down by gravity, so the teeth stay in the volume for the
    // whole test.
    teeth.add_component<bt::Rigidbody>().set_kinematic(true);
    teeth.add_component<bt::AttackTrigger>();
}

using ShooterHealthTest = FightsTest;

TEST_F(ShooterHealthTest, DogAttackDrainsHalfABarASecondKillsOnce) {
    extra = [](bt::Scene& s) { shooter_scene(s, true); };
    start();
    Patrol& hunter = *find("/Hunter").get_component<Patrol>();
    bt::Image& bar = shooter_bar();
    // Contact begins with the scene, so the step run by start() already counts towards the two
    // seconds.
    int steps_to_kill = 1;  // start() ran the first step
    // The limit of 200 steps ends the loop if the hunter never dies; the range check after it then
    // fails.
    while (!hunter.isDead && steps_to_kill < 200) {
        if (steps_to_kill == 50) {
            // A bar that lasts two seconds loses 0.01 a step at 0.02 s, so 50 steps leave 0.5. The
            // tolerance is about one step.
            EXPECT_NEAR(bar.fill_amount(), 0.5f, 0.011f) << "half the bar after one second";
            EXPECT_TRUE(hud().Shooter_Health->active_self()) << "shown while the attack drains it";
        }
        steps(1);
        ++steps_to_kill;
    }
    EXPECT_GE(steps_to_kill, 100);
    EXPECT_LE(steps_to_kill, 102) << "a full bar lasts two seconds of contact";
    EXPECT_FLOAT_EQ(bar.fill_amount(), 0.0f);
    EXPECT_FALSE(hud().Shooter_Health->active_self());
    EXPECT_FALSE(find("/ShooterVolume").get_component<bt::BoxCollider>()->enabled());
    // The quest asks for five humans, so one kill leaves four.
    EXPECT_EQ(left(Animals::Human), 4);

    // The teeth are still in place during this second, so a volume that stayed on could report the
    // kill again.
    seconds(1);
    EXPECT_EQ(counted(), 1) << "the volume is off: one kill";
    EXPECT_FALSE(hud().Shooter_Health->active_self());
}

TEST_F(ShooterHealthTest, ImmediateKillsOnContactSkipGoneShooters) {
    extra = [](bt::Scene& s) { shooter_scene(s, true, true); };
    start();
    steps(1);
    EXPECT_TRUE(find("/Hunter").get_component<Patrol>()->isDead);
    EXPECT_EQ(counted(), 1);

    // A second volume whose shooter has already been removed: the bar still empties, no crash.
    shooter_Health& again = *find("/ShooterVolume").get_component<shooter_Health>();
    // Removing the hunter must also empty the volume's reference to it, which is checked one step
    // later.
    bt::destroy(find("/Hunter"));
    steps(1);
    EXPECT_FALSE(again.Shooter);
    // The kill switches the volume's collider off, so it is turned on again to bring the teeth
    // back into contact. The bar is refilled so that reaching 0 shows a new drain, and the kill
    // count must stay at 1 because there is no shooter left to kill.
    find("/ShooterVolume").get_component<bt::BoxCollider>()->set_enabled(true);
    shooter_bar().set_fill_amount(1);
    steps(3);
    EXPECT_FLOAT_EQ(shooter_bar().fill_amount(), 0.0f);
    EXPECT_EQ(counted(), 1);
}

TEST_F(ShooterHealthTest, DogOpensHornChoiceOnceAndDrainsNothing) {
    // No teeth, no immediate kill, and the horn choice on.
    extra = [](bt::Scene& s) { shooter_scene(s, false, false, true); };
    start();
    auto& volume_state = *find("/ShooterVolume").get_component<shooter_Health>();

    // This is the centre of the volume, so the next step finds the dog inside.
    dog().transform().set_position({0, 1, 10});
    steps(1);
    EXPECT_TRUE(hud().Shooter_Health->active_self());
    EXPECT_TRUE(hud().hornPanel->active_self());
    EXPECT_EQ(engine.time().time_scale(), 0.0f) << "the horn choice stops time";
    EXPECT_TRUE(volume_state.once);
    // The start place was built inactive, so the horn choice must have switched it on.
    EXPECT_TRUE(QuestManager::instance->playerstartPosition->active_self());

    // The panel's buttons start time again; the dog walks out and back in.
    hud().hornPanel->set_active(false);
    engine.time().set_time_scale(1);
    dog().transform().set_position({0, 1, 30});
    steps(2);
    EXPECT_FALSE(hud().Shooter_Health->active_self()) << "hidden when the dog leaves";
    dog().transform().set_position({0, 1, 10});
    // An attack would take half the bar in this second, so a bar still at 1 shows that the dog's
    // body alone drains nothing.
    seconds(1);
    EXPECT_TRUE(hud().Shooter_Health->active_self());
    EXPECT_FALSE(hud().hornPanel->active_self()) << "the horn choice opens once";
    EXPECT_EQ(engine.time().time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(shooter_bar().fill_amount(), 1.0f) << "the dog's body is not its attack";
}

// A wolf at (0, 0, 10): its health bar image, its AnimalType, and the "Sense" volume below it.
void wolf_scene(bt::Scene& s, glm::vec3 at = {0, 0, 10}) {
    bt::GameObject& wolf = s.create_object("Wolf");
    wolf.transform().set_position(at);
    auto& kind = wolf.add_component<AnimalType>();
    kind.Animtype = Animals::Wolf;
    kind.AnimalIcon = "wolf_icon";
    // This bar belongs to the wolf. The display reads it and shows its value on the separate enemy
    // bar of the HUD, so tests change this one and look at the other.
    bt::Image& bar = wolf.create_child("HealthBar").add_component<bt::Image>();
    bt::GameObject& sense = wolf.create_child("Sense");
    auto& box = sense.add_component<bt::BoxCollider>();
    box.is_trigger = true;
    box.size = {4, 2, 4};
    // Raising the centre by 1 makes the box reach from the wolf's feet to 2 above them, and 2 to
    // each side, so a dog at height 0.5 beside the wolf is inside.
    box.center = {0, 1, 0};
    auto& display = sense.add_component<DisplayEnemyHealth>();
    display.Enemy_Health = &bar;
    display.Enemy = &wolf;
}

using EnemyHealthTest = FightsTest;

TEST_F(EnemyHealthTest, ShowsAnimalAndReportsOneKillWhileDogStays) {
    extra = [](bt::Scene& s) { wolf_scene(s); };
    start();
    bt::Ref<bt::GameObject> wolf(&find("/Wolf"));
    bt::Image& health = *find("/Wolf/HealthBar").get_component<bt::Image>();
    // A value that is neither full nor empty tells a copied bar from an untouched one.
    health.set_fill_amount(0.6f);

    dog().transform().set_position({0, 0.5f, 10});
    steps(1);
    EXPECT_EQ(log_lines("trigeringggg"), 1);
    // Both counts being 1 means that the single trigger line is the one for the dog's sphere
    // collider.
    EXPECT_EQ(log_lines("trigeringggg  Dog (SphereCollider)"), 1);
    EXPECT_TRUE(hud().EnemyHealth->active_self());
    // Child 1 is the icon, created after the bar when the HUD was built with the sprite "none".
    // Changing the order of those children would break this lookup.
    EXPECT_EQ(hud().EnemyHealth->child(1)->get_component<bt::Image>()->sprite, "wolf_icon");
    EXPECT_FLOAT_EQ(hud().EnemyHealthBar->fill_amount(), 0.6f);

    health.set_fill_amount(0.3f);
    steps(1);
    EXPECT_FLOAT_EQ(hud().EnemyHealthBar->fill_amount(), 0.3f) << "followed every step";
    EXPECT_EQ(counted(), 0);

    // An empty bar is what counts as the kill: the report and the hiding of the panel are both due
    // in the next step.
    health.set_fill_amount(0);
    steps(1);
    EXPECT_EQ(counted(), 1);
    EXPECT_EQ(left(Animals::Wolf), 4);
    EXPECT_FALSE(hud().EnemyHealth->active_self());

    // The reward is due three seconds after the kill: none at 2.9 s, exactly one at 3.1 s.
    seconds(2.9);  // the dog stays in, the bar stays empty
    EXPECT_EQ(counted(), 1) << "one kill, one report";
    EXPECT_EQ(rewards(), 0);
    seconds(0.2);
    EXPECT_EQ(log_lines("GIVE HEALTH"), 1);
    ASSERT_EQ(rewards(), 1);
    const glm::vec3 drop = first_reward()->transform().position();
    EXPECT_FLOAT_EQ(drop.y, 13.0f) << "dropped from the fixed height";
    // The drop lies straight above the wolf, which stands at x = 0, z = 10.
    EXPECT_LT(glm::distance(glm::vec2(drop.x, drop.z), glm::vec2(0, 10)), 1e-4f);
    EXPECT_NEAR(first_reward()->transform().euler_angles().y, 1.0f, 1e-3f);
    ASSERT_TRUE(wolf);
    // This second takes the time since the kill from 3.1 to 4.1 s, past the removal at four.
    seconds(1);
    EXPECT_FALSE(wolf) << "removed four seconds after the kill";
    EXPECT_EQ(rewards(), 1);
    EXPECT_EQ(counted(), 1);
}

TEST_F(EnemyHealthTest, WithoutHudOrQuestTheStepsAreSkipped) {
    extra = [](bt::Scene& s) { wolf_scene(s); };
    start();
    bt::destroy(find("/Hud"));
    bt::destroy(find("/Quests"));
    // A step runs after the HUD and the quest manager are destroyed and before the dog enters, so
    // the display meets the dog with both gone.
    steps(1);
    find("/Wolf/HealthBar").get_component<bt::Image>()->set_fill_amount(0);
    dog().transform().set_position({0, 0.5f, 10});
    // Long enough for the reward step at three seconds. The reward templates were children of the
    // HUD and went with it, so there is nothing to copy.
    seconds(3.5);
    EXPECT_EQ(log_lines("GIVE HEALTH"), 1) << "the reward step still runs, without anything to drop";
    EXPECT_EQ(rewards(), 0);
}

class BiteTest : public FightsTest {
protected:
    // Filled while the scene is built, so it is null until start() has run.
    bt::GameObject* biter = nullptr;
};

TEST_F(BiteTest, BitesKillAnAnimalAndItsBarFollowsEachBite) {
    extra = [this](bt::Scene& s) {
        // The biter is a second, complete dog. The fixture's own dog stays 40 m away and takes no
        // part.
        biter = &build_dog(s, std::make_shared<bt::Material>("Dog"));
        biter->transform().set_position({0, 0, 10});
        // The wolf's body right in front of the snout, its Sense volume around both.
        wolf_scene(s, {0, 0, 11.05f});
        bt::GameObject& wolf = *s.find_root("Wolf");
        auto& body = wolf.add_component<bt::BoxCollider>();
        body.size = {0.3f, 0.6f, 0.3f};
        body.center = {0, 0.5f, 0};
        // A health of 30 makes each bite worth a third of the bar, so the third bite kills.
        wolf.add_component<bt::AnimalStats>().stats = {{"Stamina", 100, 100}, {"Health", 30, 30}};
        wolf.add_component<bt::DamageReceiver>();
        // This component ties the wolf's stats to its bar. A bite lowers the health, the bar
        // follows, and the display on the Sense volume reports the kill when the bar is empty.
        wolf.add_component<EnemyHealthFill>().Enemy_Health = wolf.find_child("HealthBar")->get_component<bt::Image>();
    };
    start();
    auto& controller = *biter->get_component<bt::AnimalController>();
    bt::Image& bar = *find("/Wolf/HealthBar").get_component<bt::Image>();
    EXPECT_FLOAT_EQ(bar.fill_amount(), 1.0f);

    const float after_each[] = {2.0f / 3, 1.0f / 3, 0.0f};
    for (float expected : after_each) {
        controller.attack();
        // The extra 0.2 s let one bite end before the next attack, so each pass stands for one
        // bite.
        seconds(0.6);  // the bite is out for 0.4 s
        EXPECT_NEAR(bar.fill_amount(), expected, 1e-5f);
        // Nothing is counted at two thirds and one third; the kill comes with the empty bar.
        EXPECT_EQ(counted(), expected > 0 ? 0 : 1);
    }
    EXPECT_TRUE(find("/Wolf").get_component<bt::DamageReceiver>()->dead());
    EXPECT_FLOAT_EQ(biter->get_component<bt::AnimalStats>()->health(), 100.0f) << "the biter is never bitten";

    // The wolf is removed only four seconds after its kill, so it is still there to be bitten.
    controller.attack();
    seconds(1);
    EXPECT_EQ(counted(), 1) << "biting the dead wolf counts nothing more";
    EXPECT_EQ(left(Animals::Wolf), 4);
}

}  // namespace
}  // namespace fights_test
