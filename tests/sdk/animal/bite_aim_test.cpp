// The bite's aim: which of the targets round the dog it takes (a table of angles, reaches and
// several targets at once), and the dog in the world turning to a prop beside its snout and
// biting it, passing over spent and dead targets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/trigonometric.hpp>

#include "animal_world.h"
#include "engine/physics/box_collider.h"
#include "sdk/animal/animal_stats.h"
#include "sdk/animal/attack_trigger.h"
#include "sdk/animal/bite_aim.h"
#include "sdk/animal/bite_target.h"
#include "sdk/animal/damage_receiver.h"

namespace bt::test {
namespace {

// A target `distance` metres (middle) from the origin, `degrees` off the +z heading.
BiteAim::Candidate at(float degrees, float distance, float radius = 0.0f, float height = 0.0f) {
    const float a = glm::radians(degrees);
    return {{distance * std::sin(a), height, distance * std::cos(a)}, radius};
}

struct AimCase {
    const char* name;
    std::vector<BiteAim::Candidate> around;
    int expected;
};

TEST(BiteAim, TakesTheNearestTargetInTheConeWithinReach) {
    // Reach 1.4 m to the near side, 50 degrees either side of the heading.
    const AimCase cases[] = {
        {"nothing around", {}, -1},
        {"straight ahead", {at(0, 1.0f)}, 0},
        {"49 degrees off is in", {at(49, 1.0f)}, 0},
        {"-49 degrees off is in", {at(-49, 1.0f)}, 0},
        {"51 degrees off is out", {at(51, 1.0f)}, -1},
        {"behind", {at(180, 0.5f)}, -1},
        {"just within reach", {at(0, 1.39f)}, 0},
        {"just beyond reach", {at(0, 1.41f)}, -1},
        {"beyond reach by its middle, within by its near side", {at(0, 1.8f, 0.5f)}, 0},
        {"a broad box whose middle is 60 degrees off reaches into the cone", {at(60, 0.9f, 0.4f)}, 0},
        {"a small thing 60 degrees off does not", {at(60, 0.9f, 0.05f)}, -1},
        {"touching the dog: inside the footprint counts whatever the angle", {at(120, 0.3f, 0.4f)}, 0},
        {"far above (on a roof)", {at(0, 1.0f, 0.0f, 2.0f)}, -1},
        {"the nearer of two ahead", {at(0, 1.3f), at(10, 0.8f)}, 1},
        {"the nearer in the cone, not the nearer outside it", {at(80, 0.5f), at(30, 1.2f)}, 1},
        {"the nearer by its near side, though its middle is farther", {at(0, 1.0f), at(20, 1.2f, 0.5f)}, 1},
        {"of three, the one in reach and in the cone", {at(0, 2.0f), at(-70, 0.7f), at(-40, 1.1f)}, 2},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BiteAim::choose({0, 0, 0}, {0, 0, 1}, c.around), c.expected);
    }
}

TEST(BiteAim, MeasuresFromTheAnimalWhereverItStandsAndFaces) {
    // The same layout turned 90 degrees and moved: the heading along +x from (5, 1, 5).
    const glm::vec3 origin(5, 1, 5);
    const std::vector<BiteAim::Candidate> around{
        {origin + glm::vec3(1.0f, 0, 0.5f), 0},   // 27 degrees off, 1.1 m
        {origin + glm::vec3(0, 0, 1.0f), 0},      // square to the side
        {origin + glm::vec3(-0.5f, 0, 0), 0},     // behind
    };
    EXPECT_EQ(BiteAim::choose(origin, {2, 0.5f, 0}, around), 0) << "a tipped heading is levelled";
    EXPECT_EQ(BiteAim::choose(origin, {0, 0, 1}, around), 1);
    EXPECT_EQ(BiteAim::choose(origin, {0, 1, 0}, around), -1) << "no heading on the ground plane, no aim";
    EXPECT_EQ(BiteAim::choose(origin, {1, 0, 0}, around, 1.4f, 0.0f), -1) << "no cone, nothing off the line";
}

class DogBites : public AnimalWorld {
protected:
    void SetUp() override {
        AnimalWorld::SetUp();
        load();
        spawn_dog({0, 0.02f, 0});
        steps(25);
        teeth = controller->bite->get_component<AttackTrigger>();
        teeth->on_hit = [this](Transform& t) { bitten.push_back(t.game_object().name()); };
    }
    // A prop: a solid kinematic-free static box with a trigger, marked as a bite target.
    GameObject& prop(const std::string& name, float degrees, float distance, float side) {
        const float a = glm::radians(degrees);
        GameObject& o = box(name, {distance * std::sin(a), 0.3f, distance * std::cos(a)}, glm::vec3(side, 0.6f, side), true);
        auto& aim = o.add_component<BiteTarget>();
        aim.radius = 0.5f * side;
        aim.collider = Ref<Collider>(o.get_component<BoxCollider>());
        return o;
    }
    void bite() {
        controller->attack();
        steps(25);
    }
    float yaw() const { return std::remainder(controller->yaw(), 360.0f); }

    AttackTrigger* teeth = nullptr;
    std::vector<std::string> bitten;
};

TEST_F(DogBites, TurnsToAVaseBesideItsSnoutAndBitesIt) {
    prop("Vase", 40, 1.0f, 0.3f);  // the straight bite box (0.7 to 1.2 m ahead, 0.5 wide) misses it
    bite();
    EXPECT_EQ(bitten, std::vector<std::string>{"Vase"});
    EXPECT_NEAR(yaw(), 40.0f, 0.5f) << "the dog faces what it bit";
    ASSERT_TRUE(controller->bite_aimed_at);
    EXPECT_EQ(controller->bite_aimed_at->name(), "Vase");
    EXPECT_EQ(controller->bite->transform().local_position(), controller->bite_center)
        << "the teeth go back in front of the snout";
}

TEST_F(DogBites, ABoxTouchingTheDogIsBitten) {
    prop("Box", -35, 0.75f, 0.6f);  // its side against the dog's shoulder
    bite();
    EXPECT_EQ(bitten, std::vector<std::string>{"Box"});
}

TEST_F(DogBites, TheNearestOfSeveralIsTakenAndOnlyIt) {
    prop("Far_Crate", 0, 1.6f, 0.5f);
    prop("Near_Bottle", -30, 0.9f, 0.2f);
    prop("Side_Barrel", 80, 0.8f, 0.3f);
    bite();
    EXPECT_EQ(bitten, std::vector<std::string>{"Near_Bottle"});
    EXPECT_NEAR(yaw(), -30.0f, 0.5f);
}

TEST_F(DogBites, NothingInTheConeLeavesTheDogFacingAheadAndBitingTheAir) {
    prop("Side_Barrel", 75, 0.9f, 0.2f);
    prop("Far_Crate", 0, 3.0f, 0.5f);
    bite();
    EXPECT_TRUE(bitten.empty());
    EXPECT_NEAR(yaw(), 0.0f, 0.5f);
    EXPECT_FALSE(controller->bite_aimed_at);
}

TEST_F(DogBites, SpentAndDeadTargetsArePassedOver) {
    GameObject& spent = prop("Spent_Vase", 0, 0.9f, 0.3f);
    spent.get_component<BoxCollider>()->set_enabled(false);  // the hit switched it off
    GameObject& dead = prop("Dead_Fox", -20, 1.0f, 0.4f);
    dead.add_component<AnimalStats>();
    dead.add_component<DamageReceiver>().receive_damage(500);
    ASSERT_TRUE(dead.get_component<DamageReceiver>()->dead());
    prop("Fresh_Vase", 30, 1.2f, 0.3f);
    bite();
    ASSERT_TRUE(controller->bite_aimed_at);
    EXPECT_EQ(controller->bite_aimed_at->name(), "Fresh_Vase");
    EXPECT_NEAR(yaw(), 30.0f, 0.5f);
}

}  // namespace
}  // namespace bt::test
