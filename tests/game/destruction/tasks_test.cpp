/*
 * Checks how a hit becomes progress, coins and a finished level. The first tests call the level's
 * ExecuteTask directly and follow the count into the task rows and on to the controller's
 * completion. The later ones add a dog with a CollisionHandler and props with an ObjectType, so a
 * contact passes through the handler to the task count, the reward, the slogans and the sounds.
 * Some contacts come from the physics engine, others are handed to the methods directly. Helpers
 * that return rows or props refer to the currently loaded scene, so they are used after start().
 */
#include <gtest/gtest.h>

#include "destruction_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/destruction/CollisionHandler.h"
#include "game/destruction/ObjectType.h"

namespace destruction_test {
namespace {

class Tasks : public DestructionTest {
protected:
    // Rows are created in the order of the level's tasks, so index i names the same task here and
    // in level().Tasks.
    Objective& row(std::size_t i) { return *find("/Hud/List/Rows").child(i)->get_component<Objective>(); }
    std::string progress(std::size_t i) { return row(i).objectiveProgressText->text; }
    // Goes straight to the level, without a prop or a contact, so rewards and sounds play no part.
    void hit(Task_Type type, int times = 1) {
        for (int i = 0; i < times; ++i) level().ExecuteTask(type);
    }
};

TEST_F(Tasks, RowsFollowTheTasksAndAReachedTargetMarksItsRowOnce) {
    levels[1].tasks = {{Task_Type::Break_Boxes, 10}, {Task_Type::Hit_Can, 2}, {Task_Type::Pop_Balloon, 1}};
    start(1);
    bt::GameObject& rows = find("/Hud/List/Rows");
    ASSERT_EQ(rows.child_count(), 3u);
    EXPECT_EQ(find("/Hud/List").get_component<ListCreator>()->numberOfItems, 3);
    // The content height is 134 for each row, and 3 rows give 402.
    EXPECT_EQ(rows.get_component<bt::RectTransform>()->size_delta, glm::vec2(0, 402));
    const char* lines[] = {"Break the boxes", "Hit Cans", "Pop Balloons"};
    for (std::size_t i = 0; i < 3; ++i) {
        // The rows stand at y = 0, -134 and -268. The depth of 2 comes from the Rows object that
        // the fixture placed there.
        EXPECT_EQ(rows.child(i)->transform().local_position(), glm::vec3(0, -134.0f * static_cast<float>(i), 2));
        EXPECT_EQ(rows.child(i)->get_component<bt::RectTransform>()->anchored_position3,
                  glm::vec3(0, -134.0f * static_cast<float>(i), 0))
            << "the UI lays rows out by their rects, stepping down from the template's place";
        EXPECT_EQ(row(i).objectiveText->text, lines[i]);
        // The line is also written back into the level's own task, not just into the row.
        EXPECT_EQ(level().Tasks[i].objectiveText, lines[i]);
        EXPECT_FALSE(row(i).objectiveStatus->game_object().active_self());
    }
    EXPECT_EQ(progress(0), "0/10");

    hit(Task_Type::Break_Boxes, 3);
    EXPECT_EQ(progress(0), "3/10");
    // The filler shows the share that is done: 3 of 10 gives 0.3.
    EXPECT_FLOAT_EQ(row(0).objectiveProgressFiller->fill_amount(), 0.3f);
    hit(Task_Type::Break_Boxes, 7);
    EXPECT_EQ(progress(0), "10/10");
    EXPECT_FLOAT_EQ(row(0).objectiveProgressFiller->fill_amount(), 1.0f);
    EXPECT_TRUE(row(0).objectiveStatus->game_object().active_self());
    EXPECT_TRUE(level().Tasks[0].isCompleted);
    // A finished task takes no more hits, so the count stays at 10 and does not become 12.
    hit(Task_Type::Break_Boxes, 2);
    EXPECT_EQ(level().Tasks[0].currentTask, 10);
    EXPECT_EQ(progress(0), "10/10");
    EXPECT_EQ(progress(1), "0/2") << "other rows untouched";
    hit(Task_Type::Break_Crates);  // no task of that kind: nothing
    // Longer than the 2 s that the completion panel waits, so a completion begun by mistake would
    // be noticed.
    run_seconds(3);
    EXPECT_FALSE(gsh().level_complete_or_fail_event) << "two tasks are still open";
    EXPECT_TRUE(gsh().Canvas->game_object().active_self());
}

TEST_F(Tasks, OnlyTheFirstTaskOfAKindCountsSoTheSecondNeverCompletes) {
    levels[1].tasks = {{Task_Type::Break_Boxes, 1}, {Task_Type::Break_Boxes, 1}};
    start(1);
    // The first hit completes the first task. The other three find that same task again and are
    // ignored; they do not pass on to the second.
    hit(Task_Type::Break_Boxes, 4);
    EXPECT_TRUE(level().Tasks[0].isCompleted);
    EXPECT_EQ(level().Tasks[1].currentTask, 0);
    EXPECT_EQ(progress(1), "0/1");
    run_seconds(3);
    // One task stays open, so the level does not complete however often boxes are hit.
    EXPECT_FALSE(shown("/Complete"));
    EXPECT_TRUE(gsh().Canvas->game_object().active_self());
}

TEST_F(Tasks, TheHitThatCompletesTheLastTaskCompletesTheLevelOnce) {
    levels[5].tasks = {{Task_Type::Break_Boxes, 2}, {Task_Type::Hit_Can, 1}};
    play(5);
    hit(Task_Type::Break_Boxes, 2);
    // The first task is done but Hit_Can is open, so the HUD must still be active.
    EXPECT_TRUE(gsh().Canvas->game_object().active_self());
    hit(Task_Type::Hit_Can);
    EXPECT_FALSE(gsh().Canvas->game_object().active_self()) << "level_complete_dailoug ran at once";
    EXPECT_EQ(stored("totalCoins_Earned", -1), 500);
    run_seconds(1.9);
    EXPECT_FALSE(shown("/Complete")) << "the panel waits 2 s";
    run_seconds(0.2);
    EXPECT_TRUE(shown("/Complete"));
    // Both tasks are already complete, so these hits must not start a second completion. The 3 s
    // wait gives a second panel or payment time to show up.
    hit(Task_Type::Hit_Can);
    hit(Task_Type::Break_Boxes);
    run_seconds(3);
    EXPECT_EQ(events("Destruction_Level_Completed_5"), 1);
    EXPECT_EQ(stored("totalCoins_Earned", -1), 500) << "one completion only";
    EXPECT_EQ(stored("GoldCollected", -1), 2000);
}

// ---------------------------------------------------------------- the dog's hits

class Hits : public Tasks {
protected:
    // Both pointers refer to objects of the current scene. start_with_dog() sets them again after
    // each load, and the old values must not be used after that.
    CollisionHandler* dog = nullptr;
    bt::GameObject* coins = nullptr;

    // Runs only the first frame of the level, so the overlay is still open; hits count without
    // pressing OK.
    void start_with_dog(int level_number) {
        start(level_number);
        bt::GameObject& player = engine.create_object("Player");
        player.set_tag("Player");
        player.add_component<bt::SphereCollider>().radius = 0.5f;
        // A kinematic body is not moved by gravity or by contacts, so the dog stays where a test
        // puts it.
        player.add_component<bt::Rigidbody>().set_kinematic(true);
        coins = &engine.create_object("CoinPanel");
        bt::GameObject& coin = engine.create_object("CoinTemplate");
        // Coins are copied from this template into the coin panel, so the panel's child count
        // tells how many were shown.
        coin.set_active(false);
        dog = &player.add_component<CollisionHandler>();
        dog->Coin_Anim = bt::Ref<bt::GameObject>(&coin);
        dog->Coin_Panel = bt::Ref<bt::GameObject>(coins);
    }
    bt::GameObject& prop(const char* name, Task_Type type, int reward, glm::vec3 at) {
        bt::GameObject& o = engine.create_object(name);
        o.transform().set_position(at);
        // As a trigger, the box reports an overlap to the dog's on_trigger_enter without pushing
        // it away.
        o.add_component<bt::BoxCollider>().is_trigger = true;
        auto& t = o.add_component<ObjectType>();
        t.task_Type = type;
        t.Reward = reward;
        auto& source = o.add_component<bt::AudioSource>();
        // Silent at creation, so a counted "hit" sound comes from a bump and not from making the
        // prop.
        source.play_on_awake = false;
        source.clip = sounds.effect("hit").clip;
        // Child 0 stands for the visible part. It is hidden when the prop breaks, while the prop
        // itself remains.
        o.create_child("Look");
        return o;
    }
    // Setting the position reports no contact by itself. The three frames, 0.05 s at normal speed,
    // let the physics notice the new place.
    void move_dog_to(glm::vec3 at) {
        dog->transform().set_position(at);
        engine.run_frames(3, kFrame);
    }
};

TEST_F(Hits, FirstContactCountsPaysBreaksHalfARealSecondLater) {
    levels[2].tasks = {{Task_Type::Break_Boxes, 3}};
    start_with_dog(2);
    bt::GameObject& crate = prop("Crate", Task_Type::Break_Boxes, 25, {10, 0, 0});
    // Same kind as the crate but without a reward, which decides whether a prop breaks. The two
    // stand 20 apart, so the dog touches one at a time.
    bt::GameObject& plant = prop("Plant", Task_Type::Break_Boxes, 0, {-10, 0, 0});
    const int crunches_before = plays_of("crate");
    engine.time().set_time_scale(0.001f);  // the coin text and the break do not wait for game time
    dog->transform().set_position({10, 0, 0});
    // With game time almost stopped, the number of frames until the contact is noticed is not
    // fixed. Up to 200 are tried, about 3.3 real seconds, and the loop ends at the contact so that
    // the half second measured below starts there.
    for (int i = 0; i < 200 && !crate.get_component<ObjectType>()->isTriggered; ++i) engine.step(kFrame);
    ASSERT_TRUE(crate.get_component<ObjectType>()->isTriggered);
    EXPECT_EQ(level().Tasks[0].currentTask, 1);
    EXPECT_EQ(gsh().Total_Coins->text, "525") << "from the stored Coins default of 500";
    EXPECT_EQ(gsh().Level_Coins->text, "25");
    EXPECT_EQ(coins->child_count(), 1u);
    // A prop with a reward loses its collider at once, while its look stays for another half
    // second.
    EXPECT_FALSE(crate.get_component<bt::BoxCollider>()->enabled());
    EXPECT_EQ(plays_of("crate"), crunches_before + 1) << "the crate's own source, with a box's crunch";
    EXPECT_TRUE(crate.child(0)->active_self());
    // The checks lie at 0.4 s and 0.55 s, on both sides of the half second.
    run_seconds(0.4);
    EXPECT_TRUE(crate.child(0)->active_self());
    run_seconds(0.15);
    EXPECT_FALSE(crate.child(0)->active_self());

    engine.time().set_time_scale(1);
    // The dog has to leave first, because a new contact is reported only after the old one has
    // ended.
    move_dog_to({0, 50, 0});
    move_dog_to({10, 0, 0});  // the spent crate's collider is off; nothing more counts
    EXPECT_EQ(level().Tasks[0].currentTask, 1);

    move_dog_to({-10, 0, 0});
    ASSERT_TRUE(plant.get_component<ObjectType>()->isTriggered);
    EXPECT_EQ(level().Tasks[0].currentTask, 2) << "no reward, still counts";
    EXPECT_EQ(gsh().Total_Coins->text, "525");
    EXPECT_EQ(coins->child_count(), 1u);
    EXPECT_TRUE(plant.get_component<bt::BoxCollider>()->enabled()) << "stays solid";
    // Twice the delay of the break, so a plant that was going to disappear would be gone by now.
    run_seconds(1);
    EXPECT_TRUE(plant.child(0)->active_self());
    // The plant's collider is still on, so the dog touches it again. Here it is the isTriggered
    // mark that prevents a second count.
    move_dog_to({0, 50, 0});
    move_dog_to({-10, 0, 0});
    EXPECT_EQ(level().Tasks[0].currentTask, 2) << "a spent object counts once";
}

TEST_F(Hits, SlogansFollowBothTablesAndOnlyTheLastOneShows) {
    // The stored mode 2 level selects the row of the first table and the stored mode 3 level that
    // of the second. Each table that lists the task kind adds one slogan, so the count is 0, 1 or
    // 2.
    struct Case { int level; int row; Task_Type type; std::size_t slogans; };
    const Case cases[] = {
        {1, 1, Task_Type::Collect_Coins, 2},  // in both rows
        {2, 1, Task_Type::Break_plants, 1},   // second table only
        {2, 1, Task_Type::Hit_Can, 0},
        {6, 1, Task_Type::Hit_Can, 1},        // first table only
        {11, 1, Task_Type::Collect_Coins, 1}, // no first-table row for 11
        {0, 0, Task_Type::Collect_Coins, 0},
        {3, 2, Task_Type::Hit_cushion, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.row) + " " +
                     std::string(task_type_name(c.type)));
        start_with_dog(1);
        // Written after level 1 has started, so the played level stays the same and the new values
        // only affect the choice of slogans. That allows numbers such as 0 and 11, which have no
        // level.
        engine.store().set_int("Selected_level_mode2", c.level);
        engine.store().set_int("Selected_level_mode3", c.row);
        bt::GameObject& o = prop("Prop", c.type, 0, {30, 0, 0});
        // Calls the handler directly. The prop is 30 away from the dog, so the physics adds no
        // contact of its own.
        dog->on_trigger_enter(*o.get_component<bt::BoxCollider>());
        dog->on_trigger_enter(*o.get_component<bt::BoxCollider>());  // spent: no more slogans
        bt::GameObject& panel = *gsh().Slogan_panel;
        ASSERT_EQ(panel.child_count(), c.slogans);
        // Earlier slogans stay in the panel but are switched off. With two slogans, child 0 is
        // inactive and child 1 active.
        for (std::size_t i = 0; i < c.slogans; ++i) EXPECT_EQ(panel.child(i)->active_self(), i + 1 == c.slogans);
    }
}

TEST_F(Hits, BumpsOfAnAnimalSoundOnlyOnHitKinds) {
    start_with_dog(1);
    bt::GameObject& animal = engine.create_object("Animal");
    animal.set_tag("Animal");
    bt::GameObject& stranger = engine.create_object("Stranger");
    bt::Collision by_animal;
    by_animal.game_object = bt::Ref<bt::GameObject>(&animal);
    bt::Collision by_stranger;
    by_stranger.game_object = bt::Ref<bt::GameObject>(&stranger);
    // Each pair holds a task kind and whether a bump by an animal should be heard. The breaking
    // and collecting kinds stay silent.
    for (auto [type, sounds_hit] : {std::pair{Task_Type::Hit_Ball, true}, std::pair{Task_Type::Eat_Apple, true},
                                    std::pair{Task_Type::Hit_Trophy, true}, std::pair{Task_Type::Break_Boxes, false},
                                    std::pair{Task_Type::Collect_Coins, false}}) {
        auto& object = prop("Prop", type, 5, {40, 0, 0}).get_component<ObjectType>()->game_object();
        auto& t = *object.get_component<ObjectType>();
        t.isTriggered = true;  // spent objects still sound
        const int before = plays_of("hit");
        // The stranger has no tag, so its bump is silent even for the kinds that do sound.
        t.on_collision_enter(by_stranger);
        EXPECT_EQ(plays_of("hit"), before) << task_type_name(type);
        t.on_collision_enter(by_animal);
        EXPECT_EQ(plays_of("hit"), before + (sounds_hit ? 1 : 0)) << task_type_name(type);
    }
}

TEST_F(Hits, WithoutALevelTheRewardIsStillPaid) {
    // Level 11 lies past the end of the table, so the controller runs without a level. The hit has
    // no task to count, but the 40 coins still raise the total from 500 to 540.
    start_with_dog(11);
    ASSERT_FALSE(Level_Model_Destruction::instance);
    bt::GameObject& o = prop("Prop", Task_Type::Break_Boxes, 40, {30, 0, 0});
    dog->on_trigger_enter(*o.get_component<bt::BoxCollider>());
    EXPECT_EQ(gsh().Level_Coins->text, "40");
    EXPECT_EQ(gsh().Total_Coins->text, "540");
}

}  // namespace
}  // namespace destruction_test
