// A small quest scene for the pickup and mini-game tests: the HUD controller with its tongue
// button, fade panel, hint and horn panel; a quest manager running one football quest; the dog
// with its carried displays, tongue animation, tongue line and horns. Collectables, jump pads
// and touch-to-remove objects are added by each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/text.h"
#include "game/actors/CharacterPickup.h"
#include "game/actors/FootBallTriger.h"
#include "game/core/AnimalType.h"
#include "game/menu/hornselection.h"
#include "game/quest/Quest.h"
#include "game/quest/nextTaskupdate.h"
#include "quest_fixture.h"

namespace pickups_test {

// Tests call start() first and then add their own objects to the running scene. hud(), dog() and
// counted() depend on what build() creates, so they are of no use before that.
class PickupsTest : public quest_test::QuestFixture {
protected:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr int kFootballs = 3;  // what the running quest asks for


    // Stores the chain position, loads the quest scene and runs its first frame.
    void start(int32_t stored_quest = 0) { start_quest_scene(stored_quest, kFrame); }

    // Rounds to the nearest whole frame, since a plain cast could lose one to floating-point
    // error: 1.8 s is 108 frames, 0.15 s is 9.
    void run_seconds(double seconds) { engine.run_frames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }
    // Three frames give physics time to notice the new overlap or its end and deliver the trigger
    // callbacks. They also use up 0.05 s of game time, which tests with tight waits have to count
    // in.
    void move_dog(glm::vec3 to) {
        find("/Dog").transform().set_position(to);
        engine.run_frames(3, kFrame);
    }

    // A collectable: the visible object at `at` and, below it, its trigger volume.
    FootBallTriger& collectable(const char* name, glm::vec3 at, bool direct = false, int32_t index = 0,
                                Animals kind = Animals::FootBall) {
        // The trigger sits on a child, so tests look for the parent's path, such as "/Food", to
        // see whether the visible object has gone.
        bt::GameObject& look = engine.create_object(name);
        look.transform().set_position(at);
        bt::GameObject& volume = look.create_child("Volume");
        volume.add_component<bt::BoxCollider>().is_trigger = true;
        volume.add_component<AnimalType>().Animtype = kind;
        auto& trigger = volume.add_component<FootBallTriger>();
        trigger.directCounting = direct;
        trigger.indexopenobject = index;
        // Returned so the caller can set further fields, such as directwaitTime, before the dog is
        // moved onto it.
        return trigger;
    }

    GamePlayUIHandler& hud() { return *GamePlayUIHandler::GPH; }
    CharacterPickup& dog() { return *find("/Dog").get_component<CharacterPickup>(); }
    // With no quest running the EXPECT records a failure but does not stop the test, so -1 is
    // returned in place of a null access; no real count equals it.
    int32_t counted() {
        Quest* quest = QuestManager::instance ? QuestManager::instance->currentQuest.get() : nullptr;
        EXPECT_NE(quest, nullptr) << "no quest is running";
        return quest ? quest->currentTargetAchieved : -1;
    }
    // Looks at the whole chain of parents, so an active object below a hidden one counts as not
    // shown.
    bool shown(std::string_view path) { return find(path).active_in_hierarchy(); }
    bool logged_containing(std::string_view part) const {
        for (const auto& l : bt::Log::captured())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

private:
    // The scene owns the new object, not the Ref. That is why build() can dereference the returned
    // temporary and keep a plain reference.
    static bt::Ref<bt::GameObject> child(bt::GameObject& parent, const char* name, bool active = true) {
        bt::GameObject& o = parent.create_child(name);
        o.set_active(active);
        return bt::Ref<bt::GameObject>(&o);
    }

    void build(bt::Scene& s) override {
        // The HUD first: the quest manager writes its texts as soon as it is enabled.
        bt::GameObject& hud_object = s.create_object("Hud");
        auto& h = hud_object.add_component<GamePlayUIHandler>();
        h.toungebutton = child(hud_object, "TongueButton");
        // The fade and the horn panel start hidden, so a test that finds one shown knows the game
        // opened it.
        h.Fadein_out = child(hud_object, "Fade", false);
        h.jumpbtn = child(hud_object, "JumpButton");
        bt::GameObject& hint = *child(hud_object, "Hint");
        auto& next = hint.add_component<nextTaskupdate>();
        // The hint's text is wired up here because the quest manager writes to the HUD from the
        // moment it is enabled.
        next.msg = bt::Ref<bt::Text>(&hint.create_child("Msg").add_component<bt::Text>());
        h.nexttaskupdate = bt::Ref<nextTaskupdate>(&next);
        bt::GameObject& panel = *child(hud_object, "HornPanel", false);
        panel.add_component<hornselection>();
        h.hornPanel = bt::Ref<bt::GameObject>(&panel);

        bt::GameObject& dog_object = s.create_object("Dog");
        // The tag marks this object as the player; another body with the same collider but no tag
        // stands for a stranger's touch.
        dog_object.set_tag("Player");
        dog_object.add_component<bt::SphereCollider>().radius = 0.5f;
        // Kinematic, so gravity and contacts do not shift the dog and it stays exactly where
        // move_dog() puts it.
        dog_object.add_component<bt::Rigidbody>().set_kinematic(true);
        auto& pickup = dog_object.add_component<CharacterPickup>();
        bt::GameObject& mouth = *child(dog_object, "Mouth");
        mouth.transform().set_local_position({0, 0.5f, 0.6f});
        pickup.tongueLine = bt::Ref<bt::LineRenderer>(&mouth.add_component<bt::LineRenderer>());
        bt::GameObject& carried = *child(mouth, "Carried");
        // Offsets add up: mouth at (0, 0.5, 0.6) plus (0, 0, 1) puts the carried displays at (0,
        // 0.5, 1.6) from the dog's origin.
        carried.transform().set_local_position({0, 0, 1.0f});
        // Push order is the index: Ball is 0 and Snack is 1, just as Horn0 to Horn2 are 0 to 2
        // below.
        for (const char* name : {"Ball", "Snack"}) pickup.pickupcharacter.push_back(child(carried, name));
        bt::GameObject& tongue = *child(dog_object, "Tongue");
        pickup.animatorfortounge = bt::Ref<bt::Animator>(&tongue.add_component<bt::Animator>());
        bt::GameObject& horns = *child(dog_object, "Horns");
        for (const char* name : {"Horn0", "Horn1", "Horn2"}) pickup.horns.push_back(child(horns, name));
        pickup.toungs = child(dog_object, "Toungs");
        // Linked only now because the HUD has to be created before the dog whose component it
        // points to.
        h.charpickup = bt::Ref<CharacterPickup>(&pickup);

        bt::GameObject& manager_object = s.create_object("Quests");
        bt::GameObject& football = *child(manager_object, "FootballQuest", false);
        auto& quest = football.add_component<Quest>();
        quest.objectiveText = "Find the footballs";
        QuestTarget balls;
        balls.animalType = Animals::FootBall;
        // With three asked for, a single pickup leaves the quest running, so counted() still has a
        // current quest to read.
        balls.targetCount = kFootballs;
        quest.questTargets.push_back(balls);
        auto& manager = manager_object.add_component<QuestManager>();
        manager.quests.push_back(bt::Ref<Quest>(&quest));
        manager.player = bt::Ref<bt::GameObject>(&dog_object);
    }
};

}  // namespace pickups_test
