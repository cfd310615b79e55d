// The dog panel on the menu scene: its store keys, the progress unlock rules, the dog it
// opens on, buying, and the guards against indices beyond its arrays.
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/menu/Dog_material_set.h"
#include "menu_fixture.h"

namespace {

using menu_test::logged;
using menu_test::MenuScene;

// The number is neither padded nor offset. These texts are the keys in the player's store, so a
// different form would make dogs already unlocked look locked.
TEST(DogStoreKeys, UnlockKeysAreThePlainDecimalNumber) {
    EXPECT_EQ(Dog_Selection::unlock_key(0), "char_unlock0");
    EXPECT_EQ(Dog_Selection::unlock_key(3), "char_unlock3");
    EXPECT_EQ(Dog_Selection::unlock_key(12), "char_unlock12");
}

// Opening the panel on an empty store writes the first entries itself: dog 0 is unlocked and the
// gold is 0. Since dog 0 is owned, it offers selecting and no price, and as the first dog it has
// no arrow back.
TEST_F(MenuScene, EmptyStoreOpeningWritesKeysAndShowsDogZero) {
    load_menu();
    Dog_Selection& dogs = open_dogs();
    EXPECT_EQ(stored("char_unlock0"), 1);
    EXPECT_EQ(stored("GoldCollected"), 0);
    EXPECT_EQ(dogs.count, 0);
    EXPECT_EQ(dogs.index, 0);
    EXPECT_TRUE(dogs.select_btn->active_self());
    EXPECT_FALSE(dogs.video_btn->active_self());
    EXPECT_FALSE(dogs.Dog_Price->active_self());
    EXPECT_FALSE(dogs.previous_btn->active_self());
    EXPECT_TRUE(dogs.next_btn->active_self());
    EXPECT_FALSE(dogs.locks[0]->active_self());
    EXPECT_TRUE(dogs.characters_stats[0]->active_self());
    EXPECT_EQ(dogs.GoldCoinstext->text, "0");
}

// The rules compare for equality, not for having reached a value: level 6 of mode 2 unlocks dog 3,
// and 5 or 7 does not. In mode 1 the values are 4 for dog 1 and 9 for dog 2.
TEST_F(MenuScene, ProgressRulesFireOnlyAtTheirExactValueAndOnce) {
    struct Case {
        const char* key;
        int value;
        int dog;
        bool fires;
    };
    const Case cases[] = {
        {"unlockLevel_mode2", 6, 3, true},  {"unlockLevel_mode2", 7, 3, false}, {"unlockLevel_mode2", 5, 3, false},
        {"unlockLevel_mode1", 4, 1, true},  {"unlockLevel_mode1", 9, 2, true},  {"unlockLevel_mode1", 10, 2, false},
    };
    load_menu();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.value));
        // Locks, flags and both mode values are cleared so that only the value under test can fire
        // a rule. A flag left at 1 by an earlier case would silence its rule.
        for (int d = 1; d < 8; ++d) engine.store().set_int(Dog_Selection::unlock_key(d), 0);
        for (const char* flag : {"unlockLevel_Dog1_Dialoge", "unlockLevel_Dog2_Dialoge", "unlockLevel_Dog3_Dialoge"})
            engine.store().set_int(flag, 0);
        engine.store().set_int("unlockLevel_mode1", 0);
        engine.store().set_int("unlockLevel_mode2", 0);
        engine.store().set_int(c.key, c.value);
        open_dogs();
        EXPECT_EQ(stored(Dog_Selection::unlock_key(c.dog)), c.fires ? 1 : 0);
        EXPECT_EQ(stored("unlockLevel_Dog" + std::to_string(c.dog) + "_Dialoge"), c.fires ? 1 : 0);
        // The rules run when the panel opens, so it is closed here to make the next opening run
        // them again.
        menu().backButton_Dogselection();
        if (c.fires) {  // the flag stops a second firing after the dog was locked again
            engine.store().set_int(Dog_Selection::unlock_key(c.dog), 0);
            open_dogs();
            EXPECT_EQ(stored(Dog_Selection::unlock_key(c.dog)), 0);
            menu().backButton_Dogselection();
        }
    }
}

// The search goes up from dog 0 and stops at the first locked one. With 1 and 3 unlocked it stops
// at 2 and opens on dog 1. When all eight are unlocked it finds no locked dog, and the panel opens
// on dog 0.
TEST_F(MenuScene, PanelOpensOnTheLastDogOfTheUnbrokenRunFromDogZero) {
    struct Case {
        std::vector<int> unlocked;  // dogs besides 0
        int start;
    };
    const Case cases[] = {
        {{}, 0}, {{1, 3}, 1}, {{2}, 0}, {{1, 2, 3, 4, 5, 6}, 6}, {{1, 2, 3, 4, 5, 6, 7}, 0},
    };
    load_menu();
    for (const Case& c : cases) {
        for (int d = 1; d < 8; ++d) engine.store().set_int(Dog_Selection::unlock_key(d), 0);
        for (int d : c.unlocked) engine.store().set_int(Dog_Selection::unlock_key(d), 1);
        Dog_Selection& dogs = open_dogs();
        EXPECT_EQ(dogs.count, c.start);
        EXPECT_EQ(dogs.index, c.start);
        menu().backButton_Dogselection();
    }
}

TEST_F(MenuScene, BuyingPaysFromGoldRefusesWhatItCannotCover) {
    load_menu();
    Dog_Selection& dogs = open_dogs();
    const int price = content.dogs[1].price;
    // next and Next are two different operations. The lower-case one moves count, the dog shown
    // and bought; the capitalised one moves index, the stand the camera goes to.
    dogs.next();
    dogs.Next();
    EXPECT_TRUE(dogs.video_btn->active_self());
    dogs.Buy();  // no gold yet
    EXPECT_TRUE(dogs.NotEnoughCoins->active_self());
    // The fallback of 0 makes a key that was never written count as locked.
    EXPECT_EQ(stored("char_unlock1", 0), 0);
    EXPECT_EQ(stored("GoldCollected"), 0);

    engine.store().set_int("GoldCollected", price);  // read again when the panel opens
    // The panel has to be closed and opened for the new balance to count. It opens on dog 0 again,
    // because dog 1 is still locked, so next() is needed once more.
    menu().backButton_Dogselection();
    open_dogs();
    dogs.next();
    // Drops the messages of the refused purchase, so the two balances found below belong to this
    // one.
    bt::Log::clear_capture();
    dogs.Buy();
    EXPECT_EQ(stored("GoldCollected"), 0) << "a balance equal to the price buys the dog";
    EXPECT_EQ(stored("char_unlock1"), 1);
    EXPECT_TRUE(logged(std::to_string(price) + "  before  "));
    EXPECT_TRUE(logged("0  after  "));
    EXPECT_TRUE(dogs.select_btn->active_self());
    EXPECT_FALSE(dogs.locks[1]->active_self());
    EXPECT_EQ(dogs.GoldCoinstext->text, "0");
}

TEST_F(MenuScene, CountsBeyondTheCarouselAreLoggedNotRead) {
    load_menu();
    Dog_Selection& dogs = open_dogs();
    // This takes count from 0 to -1. Each array lookup checks the number itself and logs a message
    // in place of reading outside the array.
    dogs.previous();  // the arrow is hidden on dog 0, but the operation does not clamp
    EXPECT_EQ(dogs.count, -1);
    EXPECT_TRUE(logged("Dog_Selection: no lock for dog -1; the panel has 8"));
    dogs.Buy();
    EXPECT_TRUE(logged("Dog_Selection: no price for dog -1"));
    // Ten steps from -1 lead to 9, past the last dog, which is 7. The panel goes on counting there
    // and only reports what it cannot show.
    for (int i = 0; i < 10; ++i) dogs.next();
    EXPECT_EQ(dogs.count, 9);
    EXPECT_TRUE(logged("Dog_Selection: no stats card for dog 9; the panel has 8"));
    EXPECT_FALSE(dogs.next_btn->active_self());
}

TEST_F(MenuScene, CameraGlidesToTheStandAndItsIndexWrapsBothWays) {
    load_menu();
    Dog_Selection& dogs = open_dogs();
    dogs.Previous();
    // Going back from stand 0 wraps to the last of the eight, unlike count above, which simply
    // runs on.
    EXPECT_EQ(dogs.index, 7);
    const TransitionTween& last = dogs.CameraTransform[7];
    // The tween's length in frames at 60 a second, plus two so that it has surely arrived.
    engine.run_frames(static_cast<int>(last.tweenDuration * 60) + 2);
    const bt::Transform& camera = dogs.cameraObject->transform();
    const bt::Transform& stand = last.endingTransform->transform();
    EXPECT_LT(glm::distance(camera.position(), stand.position()), 1e-3f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared; close to 1 means the same facing.
    EXPECT_GT(std::abs(glm::dot(camera.rotation(), stand.rotation())), 0.9999f) << "facing the way the stand does";
    dogs.Next();
    EXPECT_EQ(dogs.index, 0);
}

TEST(DogMaterialSet, PutsStoredCoatOnSharedMaterialMendsBadIndex) {
    bt::Log::set_echo(false);
    struct Case {
        int stored;
        int applied;
        bool logs;
    };
    // The valid numbers are 0 to 7, so 8 is the first one too high and -1 the first too low. Both
    // fall back to dog 0 and log it.
    for (Case c : {Case{2, 2, false}, Case{8, 0, true}, Case{-1, 0, true}}) {
        bt::Engine engine;
        bt::Log::clear_capture();
        engine.store().set_int("SelectedDog", c.stored);
        bt::GameObject& dog = engine.create_object("Dog");
        // The coat is put on when the object is shown, so the material and its textures must be in
        // place before that.
        dog.set_active(false);
        auto& set = dog.add_component<Dog_material_set>();
        set.Dog_mat = std::make_shared<bt::Material>("Dog");
        for (int i = 0; i < 8; ++i)
            set.Dog_textures.push_back(bt::Texture::solid("Coat " + std::to_string(i), 4, 4, bt::Color::white()));
        dog.set_active(true);
        EXPECT_EQ(set.Selected_Dog, c.applied);
        EXPECT_EQ(set.Dog_mat->main_texture(), set.Dog_textures[static_cast<std::size_t>(c.applied)]);
        // The same texture goes into the emission slot too; changing only the main one would leave
        // the previous coat glowing through.
        EXPECT_EQ(set.Dog_mat->get_texture("_EmissionMap"), set.Dog_textures[static_cast<std::size_t>(c.applied)]);
        EXPECT_EQ(logged("is not one of the 8 dog textures; dog 0 is used"), c.logs) << "stored " << c.stored;
    }
    bt::Log::set_echo(true);
}

}  // namespace
