// The destruction scene as built from the shipped content: the level table's layout, the
// props of every task kind, the dog's spawn and the walkable plaza.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "destruction_test_game.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_service.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/shipped_sounds.h"
#include "engine/physics/rigidbody.h"
#include "game/destruction/CollisionHandler.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/destruction/Level_Model_Destruction.h"
#include "game/destruction/ObjectType.h"
#include "scenes/prefabs/prop_prefab.h"
#include "sdk/animal/animal_controller.h"

namespace {

using bt::GameObject;

// Each axis is compared on its own. With the default eps, heights of 0.6005 and 0.6 count as
// equal, while 0.602 and 0.6 do not, however well x and z agree.
bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// No level is started here, because the tests need different ones. Each test calls start_level
// first and takes controller() after it, since that dereferences the handler belonging to the
// loaded scene.
class DestructionSceneTest : public ::testing::Test {
protected:
    bt::test::DestructionTestGame game;
    Gameplay_Script_Handler& controller() { return *Gameplay_Script_Handler::gsh; }
};

// Compares the built table with the content it came from, level by level, and then looks at the
// one copy that is being played. Level 4 is just the one started; the table has to be complete
// whichever level runs.
TEST_F(DestructionSceneTest, LevelTableHoldsEveryLevelOfTheContent) {
    game.start_level(4);
    const auto& levels = game.content().levels;
    Gameplay_Script_Handler& gsh = controller();
    // The extra slot is the empty one at index 0, which lets a level number index the table
    // directly. The objectives have no such slot: level 4 is totalLevels_mode2[4], but
    // objectiveText_mode2[3] and levels[3].
    ASSERT_EQ(gsh.totalLevels_mode2.size(), levels.size() + 1);
    EXPECT_FALSE(gsh.totalLevels_mode2[0]);
    ASSERT_EQ(gsh.objectiveText_mode2.size(), levels.size());
    EXPECT_EQ(gsh.rate_page, game.content().links.rate_page);
    ASSERT_TRUE(gsh.totalLevels_Parent_mode2);

    for (std::size_t n = 1; n <= levels.size(); ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const bt::LevelContent& l = levels[n - 1];
        ASSERT_TRUE(gsh.totalLevels_mode2[n]);
        GameObject& entry = *gsh.totalLevels_mode2[n];
        EXPECT_EQ(gsh.objectiveText_mode2[n - 1], l.objective);
        // Table entries are patterns and stay switched off, even the one for the level being
        // played; what runs is a copy under totalLevels_Parent_mode2.
        EXPECT_FALSE(entry.active_self());
        // The entry's own height of 0.6 is why 0.6 is added to the content's y in the position
        // checks below.
        EXPECT_TRUE(near(entry.transform().position(), {0, 0.6f, 0}));

        auto* model = entry.get_component<Level_Model_Destruction>();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->isDayMode, l.isDayMode);
        EXPECT_EQ(model->isEvening, l.isEvening);
        EXPECT_EQ(model->isRaining, l.isRaining);
        EXPECT_EQ(model->DogLevel, l.DogLevel);
        EXPECT_EQ(model->isCutscene, l.isCutscene);
        EXPECT_FLOAT_EQ(model->Cutscene_delay, l.Cutscene_delay);
        // ASSERT rather than EXPECT, because the loop below indexes the model's list by the
        // content's length.
        ASSERT_EQ(model->Tasks.size(), l.tasks.size());
        for (std::size_t i = 0; i < l.tasks.size(); ++i) {
            EXPECT_EQ(model->Tasks[i].taskType, l.tasks[i].type);
            EXPECT_EQ(model->Tasks[i].Target, l.tasks[i].target);
        }

        // Child 0 the props, child 1 the start point, the cutscene and the checkpoints if any,
        // the trigger last.
        ASSERT_EQ(entry.child_count(), (l.isCutscene ? 4u : 3u) + (l.checkpoints.empty() ? 0u : 1u));
        // A level with neither cutscene nor checkpoints has 3 children, one with both has 5. The
        // fixed indices 0 and 1 hold in either case.
        GameObject& props = *entry.child(0);
        ASSERT_EQ(props.child_count(), l.props.size());
        for (std::size_t i = 0; i < l.props.size(); ++i) {
            auto* type = props.child(i)->get_component<ObjectType>();
            ASSERT_NE(type, nullptr);
            EXPECT_EQ(type->task_Type, l.props[i].type);
            EXPECT_EQ(type->Reward, l.props[i].reward);
            EXPECT_TRUE(near(props.child(i)->transform().position(), l.props[i].position + glm::vec3(0, 0.6f, 0)));
        }
        GameObject& start = *entry.child(1);
        EXPECT_TRUE(near(start.transform().position(), l.start_position + glm::vec3(0, 0.6f, 0)));
        EXPECT_NEAR(start.transform().euler_angles().y, l.start_yaw, 1e-2f);
        // A cutscene comes before the checkpoints, so it is at index 2 whenever there is one;
        // without one the model's reference must be null.
        EXPECT_EQ(model->Cutscene.get(), l.isCutscene ? entry.child(2) : nullptr);
        // Found from the end because its index moves: 2 in the plainest level, 4 in one with both
        // a cutscene and checkpoints.
        GameObject& finish = *entry.child(entry.child_count() - 1);
        EXPECT_FALSE(finish.active_self());
        auto* volume = finish.get_component<bt::BoxCollider>();
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->is_trigger);
        EXPECT_TRUE(near(finish.transform().position(), l.finish_position + glm::vec3(0, 0.6f, 0)));
    }

    // The played copy is level 4, under the parent, and is the registered level.
    ASSERT_EQ(gsh.totalLevels_Parent_mode2->child_count(), 1u);
    GameObject& copy = *gsh.totalLevels_Parent_mode2->child(0);
    EXPECT_TRUE(copy.active_in_hierarchy());
    EXPECT_EQ(Level_Model_Destruction::instance.get(), copy.get_component<Level_Model_Destruction>());
}

TEST_F(DestructionSceneTest, DogSpawnsAtTheEntryStartOnThePlaza) {
    game.start_level(2);
    Gameplay_Script_Handler& gsh = controller();
    game.engine().run_frames(130);  // the loading overlay
    // Confirms the objective dialog by calling its handler directly; the dog is expected to be out
    // right after the call, with no further frames run.
    gsh.Ok_dailoug_pressed();
    ASSERT_TRUE(gsh.TP_Dog_control && gsh.TP_Dog_control->active_in_hierarchy());
    const glm::vec3 start = gsh.totalLevels_mode2[2]->child(1)->transform().position();
    EXPECT_TRUE(near(gsh.TP_Dog_control->transform().position(), start));
    EXPECT_TRUE(gsh.TP_Dog_control->compare_tag("Player"));

    // The navigation mesh covers the plaza: every prop of the level can be walked to.
    auto* nav = game.engine().service<bt::NavMeshService>();
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->has_mesh());
    // The content list counts from zero, so levels[1] is level 2, the one started above.
    for (const bt::PropContent& p : game.content().levels[1].props) {
        bt::NavMeshPath path;
        EXPECT_TRUE(nav->calculate_path(start, p.position + glm::vec3(0, 0.6f, 0), path))
            << "prop at " << p.position.x << ", " << p.position.z;
    }
    // The fountain in the middle is solid.
    bt::NavMeshHit hit;
    // Passes when no walkable point is found within 0.5 m of the centre, either because the query
    // fails or because it reports no hit.
    EXPECT_FALSE(nav->sample_position({0, 0.6f, 0}, 0.5f, hit) && hit.hit);
}

// Every kind of prop: a trigger around its whole look, its kind and reward, the hit sound, and
// the look as the first child.
class PropPrefabTest : public ::testing::TestWithParam<int> {
protected:
    // A bare engine with no scene loaded: the factory is tested by itself, one kind of prop per
    // run.
    bt::Engine engine;
};

TEST_P(PropPrefabTest, TriggerWrapsItsLook) {
    const auto type = static_cast<Task_Type>(GetParam());
    bt::build::WorldKit kit;
    bt::AudioClipPtr hit = shipped_sounds().effect("hit").clip;
    PropFactory factory(kit, hit);
    GameObject& root = engine.create_object("Props");
    // Set away from the origin on purpose of the later comparison: a trigger center mistaken for a
    // world point would land well clear of the look and fail.
    root.transform().set_position({3, 0.6f, -2});
    GameObject& prop = factory.build(root, "Prop", type, 25, {1, 0, 1});

    auto* type_of = prop.get_component<ObjectType>();
    ASSERT_NE(type_of, nullptr);
    EXPECT_EQ(type_of->task_Type, type);
    EXPECT_EQ(type_of->Reward, 25);
    EXPECT_FALSE(type_of->isTriggered);
    auto* sound = prop.get_component<bt::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->clip, hit);
    EXPECT_FALSE(sound->play_on_awake);

    auto* trigger = prop.get_component<bt::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->is_trigger);
    EXPECT_GE(std::min({trigger->size.x, trigger->size.y, trigger->size.z}), PropFactory::kMinTriggerSide);
    // The center is carried into world space but the size is used as it is, which holds only while
    // the prop and its parent are neither turned nor scaled, as here.
    const bt::Bounds box = bt::Bounds::from_center_size(prop.transform().transform_point(trigger->center), trigger->size);

    ASSERT_GE(prop.child_count(), 1u);
    GameObject& look = *prop.child(0);
    ASSERT_GT(look.child_count(), 0u);
    for (std::size_t i = 0; i < look.child_count(); ++i) {
        auto* r = look.child(i)->get_component<bt::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->material);
        const bt::Bounds part = r->world_bounds();
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(part.min, box.min - 1e-3f)) &&
                    glm::all(glm::lessThanEqual(part.max, box.max + 1e-3f)))
            << task_type_name(type) << " part " << i << " sticks out of the trigger";
    }
}

// The range leaves out its upper end, so it runs from 0 to kTaskTypeCount - 1 and takes in a new
// kind once the count grows. The kind's name becomes part of the test's name, so names must be
// unique and made of letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Kinds, PropPrefabTest, ::testing::Range(0, kTaskTypeCount),
                         [](const auto& info) { return std::string(task_type_name(static_cast<Task_Type>(info.param))); });

TEST(PropPrefab, UnknownKindIsLoggedAndDrawnAsABox) {
    bt::Engine engine;
    // The captured lines are shared by the whole process; without clearing them, a message left by
    // an earlier test could satisfy the search below.
    bt::Log::clear_capture();
    bt::build::WorldKit kit;
    // No hit sound is given, so build also has to manage with a null clip.
    PropFactory factory(kit, nullptr);
    GameObject& prop = factory.build(engine.create_object("Props"), "Odd", static_cast<Task_Type>(40), 5, {});
    EXPECT_EQ(prop.child(0)->child_count(), 2u);  // the box's look
    bool logged = false;
    for (const auto& line : bt::Log::captured()) logged |= line.find("unknown task type 40") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace

// A bite at a prop in reach counts it as running into it does, once: the dog stands a step
// short of a crate, facing it, and bites twice.
TEST(DestructionBite, ABiteAtAPropInReachCountsItOnce) {
    bt::test::DestructionTestGame game;
    game.start_level(2);
    Gameplay_Script_Handler& gsh = *Gameplay_Script_Handler::gsh;
    game.engine().run_frames(130);
    gsh.Ok_dailoug_pressed();
    game.engine().run_frames(10);
    GameObject& dog = *gsh.TP_Dog_control;
    GameObject* crate = game.engine().find_path("/Levels/Level_2/Props/Break_Crates_0");
    ASSERT_NE(crate, nullptr);
    auto* kind = crate->get_component<ObjectType>();
    ASSERT_NE(kind, nullptr);
    auto* controller = dog.get_component<bt::AnimalController>();
    ASSERT_NE(controller, nullptr);

    // A step short of the crate on the side towards the dog's start, looking at it.
    const glm::vec3 at = crate->transform().position();
    // The direction from crate to dog, flattened before it is normalized so that a difference in
    // height cannot shorten the step along the ground. The two must not stand at the same x and z,
    // or there would be no direction to normalize.
    glm::vec3 away = dog.transform().position() - at;
    away.y = 0;
    away = glm::normalize(away);
    // The crate's trigger reaches 0.72 m out and the dog's body 0.55 m ahead of it; the bite 1.2 m.
    const glm::vec3 stand = at + away * 1.55f + glm::vec3(0, dog.transform().position().y - at.y, 0);
    auto* body = dog.get_component<bt::Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->move_to(stand);
    // The target is at the dog's own height, which keeps the dog level while it turns to the
    // crate.
    dog.transform().look_at(glm::vec3(at.x, stand.y, at.z));
    game.engine().run_frames(5);
    // Checks the setup, after a few frames in which a touch would have counted. At 1.55 m the gap
    // between body and trigger is 1.55 - 0.72 - 0.55 = 0.28 m, and the trigger's edge is 0.83 m
    // from the dog, inside the bite's 1.2 m. Without this check a mere bump could pass for a bite.
    ASSERT_FALSE(kind->isTriggered) << "the dog's body must not reach the crate";
    // Taken just before the bite, so the test measures the gain and does not depend on what the
    // dog had already earned.
    const int32_t coins = dog.get_component<CollisionHandler>()->levelCoins;

    controller->attack();
    game.engine().run_frames(30);
    EXPECT_TRUE(kind->isTriggered) << "the bite reaches the crate";
    const int32_t after_one = dog.get_component<CollisionHandler>()->levelCoins;
    EXPECT_EQ(after_one, coins + kind->Reward);
    // The dog has not been moved by the test and the crate is already triggered, so another reward
    // here would mean it was counted twice.
    controller->attack();
    game.engine().run_frames(30);
    EXPECT_EQ(dog.get_component<CollisionHandler>()->levelCoins, after_one) << "a prop counts once";
}
