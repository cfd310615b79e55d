// The jump pad of quest level 23 as the dog meets it: walking at it from the grass, at a walk
// and at a run, takes the dog up onto the mat, where the jump button comes up.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/rigidbody.h"
#include "game/actors/jumpupword.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/quest/QuestManager.h"
#include "quest_test_game.h"
#include "scenes/quest/quest_parts.h"
#include "sdk/animal/animal_controller.h"

namespace {

using bt::GameObject;

TEST(JumpPadWalk, TheDogWalksUpOntoThePad) {
    struct Approach { const char* name; float yaw; bool run; };
    for (const Approach a : {Approach{"walking from the south", 0, false}, Approach{"running from the west", 90, true},
                             Approach{"walking from the north-east", 225, false}}) {
        SCOPED_TRACE(a.name);
        bt::test::QuestTestGame game;
        game.start(23, true);
        auto* pad = game.engine().find_object_of_type<jumpupword>();
        ASSERT_NE(pad, nullptr);
        const glm::vec3 middle = pad->transform().position();
        GameObject& dog = *QuestManager::instance->player;
        const glm::quat facing = glm::angleAxis(glm::radians(a.yaw), glm::vec3(0, 1, 0));
        const glm::vec3 start = middle - facing * glm::vec3(0, 0, 3.5f);
        dog.transform().set_rotation(facing);
        dog.get_component<bt::Rigidbody>()->move_to({start.x, bt::build::quest::ground_height(start.x, start.z) + 0.05f, start.z});
        game.engine().run_frames(20);
        auto* controller = dog.get_component<bt::AnimalController>();
        controller->set_run(a.run);
        controller->set_input({0, 1});
        // Walk until the middle of the pad is reached (or two seconds more than a walk needs).
        float best = 1e9f, height_there = 0;
        for (int i = 0; i < 150; ++i) {
            game.engine().run_frames(1);
            const glm::vec3 p = dog.transform().position();
            const float off = std::hypot(p.x - middle.x, p.z - middle.z);
            if (off < best) {
                best = off;
                height_there = p.y - middle.y;
            }
        }
        controller->set_input({0, 0});
        EXPECT_LT(best, 0.6f) << "the dog never reached the middle of the pad";
        EXPECT_GT(height_there, 0.35f) << "the dog went through the pad instead of onto it";
        EXPECT_LT(height_there, 0.6f) << "standing on the mat, not flying over it";
    }
}

}  // namespace
