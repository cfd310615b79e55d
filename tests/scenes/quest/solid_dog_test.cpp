// A fox of the first quest chasing the dog on the farm: it comes up to the dog and attacks,
// but never walks into or through it, and its body does not shove the dog aside.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "game/actors/Patrol.h"
#include "game/core/AnimalType.h"
#include "game/quest/QuestManager.h"
#include "quest_test_game.h"
#include "scenes/quest/quest_parts.h"

namespace {

using bt::GameObject;

float level_distance(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(SolidDog, AFoxCannotPassThroughTheDog) {
    bt::test::QuestTestGame game;
    game.start(0);  // the chain's first quest: two patrolling foxes
    Patrol* fox = nullptr;
    for (bt::Component* c : game.engine().find_components(Patrol::static_type(), false)) {
        auto* kind = c->game_object().get_component<AnimalType>();
        if (kind && kind->Animtype == Animals::Fox) {
            fox = static_cast<Patrol*>(c);
            break;
        }
    }
    ASSERT_NE(fox, nullptr);
    GameObject& dog = *QuestManager::instance->player;
    // Six metres from the fox, within its chase distance; the dog stands still.
    const glm::vec3 at = fox->transform().position() + glm::vec3(0, 0, -6);
    dog.get_component<bt::Rigidbody>()->move_to({at.x, bt::build::quest::ground_height(at.x, at.z) + 0.05f, at.z});
    game.engine().run_frames(30);
    const glm::vec3 dog_start = dog.transform().position();

    float closest = 1e9f;
    bool attacked = false;
    for (int i = 0; i < 8 * 60; ++i) {
        game.engine().run_frames(1);
        const float d = level_distance(fox->transform().position(), dog.transform().position());
        closest = std::min(closest, d);
        ASSERT_GE(d, 1.3f) << "the fox walked into the dog at frame " << i;
        attacked = attacked || fox->AIState == Patrol::State::Attack;
    }
    EXPECT_LT(closest, 1.6f) << "the fox came up to the dog";
    EXPECT_TRUE(attacked) << "and went for it";
    EXPECT_LT(level_distance(dog.transform().position(), dog_start), 0.1f) << "the fox shoved the dog";
}

}  // namespace
