// The dog's bite among the town's props: a prop beside the snout (40 degrees off the heading)
// is turned to, bitten and counted; the spent prop is passed over by the next bite.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "destruction_test_game.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "game/destruction/CollisionHandler.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/destruction/ObjectType.h"
#include "sdk/animal/animal_controller.h"
#include "sdk/animal/bite_target.h"

namespace {

using bt::GameObject;

// A prop out in the played level with no other within `clear` metres, so it is the only one in reach.
GameObject* lone_prop(bt::Engine& engine, float clear) {
    const auto props = engine.find_components(bt::BiteTarget::static_type(), false);
    for (bt::Component* prop : props) {
        if (!prop->game_object().get_component<ObjectType>()) continue;
        bool alone = true;
        for (bt::Component* other : props)
            if (other != prop && glm::distance(other->transform().position(), prop->transform().position()) < clear)
                alone = false;
        if (alone) return &prop->game_object();
    }
    return nullptr;
}

TEST(BiteAimScene, APropBesideTheSnoutIsBittenAndCountedOnce) {
    bt::test::DestructionTestGame game;
    game.start_level(1);
    Gameplay_Script_Handler& gsh = *Gameplay_Script_Handler::gsh;
    // Past the level's opening: the objective dialog's Ok brings the dog out.
    game.engine().run_frames(130);
    GameObject* ok = game.engine().find_path("/Dialogs/objective_dailoug/Window/Ok_Button");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ok->get_component<bt::Button>()->click());
    for (int i = 0; i < 900 && !gsh.TP_Dog_control->active_in_hierarchy(); ++i) game.engine().run_frames(1);
    ASSERT_TRUE(gsh.TP_Dog_control);
    ASSERT_TRUE(gsh.TP_Dog_control->active_in_hierarchy()) << "the dog is out";
    GameObject* prop = lone_prop(game.engine(), 4.0f);
    ASSERT_NE(prop, nullptr) << "level 1 has no prop standing alone";
    auto* handler = gsh.TP_Dog_control->get_component<CollisionHandler>();
    ASSERT_NE(handler, nullptr);
    GameObject& dog = handler->game_object();
    auto* controller = dog.get_component<bt::AnimalController>();
    ASSERT_NE(controller, nullptr);

    // The dog 1.1 m from the prop's footprint middle, the prop 40 degrees to its right.
    const auto& aim = *prop->get_component<bt::BiteTarget>();
    const glm::vec3 middle = aim.world_center();
    const float distance = aim.radius + 0.8f;
    const float heading = 30.0f;  // any heading; the prop lies 40 degrees right of it
    const glm::quat facing = glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0));
    const glm::vec3 to_prop = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)) * facing * glm::vec3(0, 0, 1);
    const glm::vec3 spot = middle - to_prop * distance;
    dog.transform().set_rotation(facing);
    dog.get_component<bt::Rigidbody>()->move_to({spot.x, prop->transform().position().y + 0.05f, spot.z});
    game.engine().run_frames(10);
    ASSERT_FALSE(prop->get_component<ObjectType>()->isTriggered) << "the dog stands clear of it";

    controller->attack();
    game.engine().run_frames(30);
    EXPECT_TRUE(prop->get_component<ObjectType>()->isTriggered) << "the bite missed";
    ASSERT_TRUE(controller->bite_aimed_at);
    EXPECT_EQ(controller->bite_aimed_at.get(), prop);
    EXPECT_NEAR(std::remainder(controller->yaw() - (heading + 40.0f), 360.0f), 0.0f, 2.0f);
    const int coins = handler->levelCoins;

    controller->attack();
    game.engine().run_frames(30);
    EXPECT_FALSE(controller->bite_aimed_at) << "a spent prop is no target";
    EXPECT_EQ(handler->levelCoins, coins) << "counted once";
}

}  // namespace
