// The dog walking at ledges: a kerb or a trampoline's rim no higher than its step is walked up,
// a wall is not, and a slope of the ground is walked, never hopped.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "animal_world.h"
#include "engine/physics/rigidbody.h"

namespace bt::test {
namespace {

class DogAtALedge : public AnimalWorld {
protected:
    void SetUp() override {
        AnimalWorld::SetUp();
        load();
        spawn_dog({0, 0.02f, 0});
        steps(25);
    }
    // Walks (or runs) at +z for `seconds`; the dog's position at the end.
    glm::vec3 walk(float seconds, bool run = false) {
        controller->set_run(run);
        controller->set_input({0, 1});
        steps(static_cast<int>(seconds * 50));
        controller->set_input({0, 0});
        steps(25);
        return dog->transform().position();
    }
};

struct Ledge {
    const char* name;
    float height;
    bool run;
    bool up;  // ends standing on it
};

TEST_F(DogAtALedge, WalksUpWhatIsNoHigherThanItsStep) {
    const Ledge ledges[] = {
        {"a kerb", 0.2f, false, true},
        {"a trampoline's rim", 0.43f, false, true},
        {"a trampoline's rim at a run", 0.43f, true, true},
        {"a wall", 0.7f, false, false},
    };
    for (const Ledge& l : ledges) {
        SCOPED_TRACE(l.name);
        dog->get_component<Rigidbody>()->move_to({0, 0.02f, 0});
        dog->transform().set_rotation(glm::quat(1, 0, 0, 0));
        GameObject& block = box("Block", {0, 0.5f * l.height, 2.0f + 4.0f}, {3, l.height, 8});  // its face at z = 2
        steps(10);
        const int before = controller->steps_up();
        const glm::vec3 end = walk(l.run ? 1.2f : 2.5f, l.run);
        if (l.up) {
            EXPECT_NEAR(end.y, l.height, 0.05f) << "standing on top";
            EXPECT_GT(end.z, 2.3f) << "and on it, not beside it";
            EXPECT_EQ(controller->steps_up(), before + 1);
        } else {
            EXPECT_NEAR(end.y, 0.0f, 0.05f);
            EXPECT_LT(end.z, 2.0f) << "the wall stops it";
            EXPECT_EQ(controller->steps_up(), before);
        }
        bt::destroy(block);
        steps(1);
    }
}

TEST_F(DogAtALedge, WalksUpASlopeWithoutHopping) {
    // A 15 degree ramp rising along +z from z = 1.
    GameObject& ramp = box("Ramp", {0, 0, 0}, {3, 0.2f, 6});
    ramp.transform().set_rotation(glm::angleAxis(glm::radians(-15.0f), glm::vec3(1, 0, 0)));
    ramp.transform().set_position({0, 0.7f, 3.9f});
    steps(5);
    const glm::vec3 end = walk(2.0f);
    EXPECT_GT(end.y, 0.3f) << "it went up the ramp";
    EXPECT_EQ(controller->steps_up(), 0) << "a slope is walked";
}

}  // namespace
}  // namespace bt::test
