// Both play scenes, the town's destruction levels and the farm's quests, under a player's
// finger and mouse: the on-screen stick walks the dog, a drag on the free screen turns the
// camera, and every button on the screen takes a tap and a click.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "game/camera/CameraManager.h"
#include "game/core/GameConstants.h"
#include "game/menu/Menus_Script_Handler.h"
#include "scenes/destruction_scene.h"
#include "scenes/quest_scene.h"
#include "sdk/ads/ads_service.h"
#include "sdk/animal/animal_controller.h"
#include "window_fixture.h"

namespace bt::test {
namespace {

// Drives the town and farm play scenes with synthetic finger and mouse events and checks what
// reaches the dog, the camera and the buttons. Each test walks the same list of place and hand
// pairs, and enter() loads the scene afresh for each pair before any input is sent. The down, drag
// and up helpers hide which device is in use, so one test body serves both. Input is followed by
// at least one frame before its effect is checked.
enum class Place { Town, Farm };
enum class Hand { Finger, Mouse };

const char* name_of(Place p) { return p == Place::Town ? "town" : "farm"; }
const char* name_of(Hand h) { return h == Hand::Finger ? "finger" : "mouse"; }

// Heading in degrees about the vertical axis: 0 when facing +z, 90 when facing +x. The result
// jumps between 180 and -180, so two headings can't simply be subtracted.
float yaw_of(const GameObject& o) {
    const glm::vec3 f = o.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

struct PlaySceneInputTest : WindowFixture {
    void TearDown() override {
        // Mode2 is static and enter() sets it for the town, so without this reset it would carry
        // over into later tests.
        GameConstants::Mode2 = false;
        WindowFixture::TearDown();
    }
    void frames(float seconds) {
        // Counts sixty frames to the second, rounded to the nearest: 2.2 seconds is 132 frames,
        // 0.6 is 36.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) frame();
    }
    // Brings the scene to play: the dog on its feet, its controls on the screen.
    void enter(Place place) {
        engine->service<ads::AdsService>()->simulator().set_fill(false);  // no banner over the buttons
        engine->load_scene_now(0);
        engine->run_frames(10);
        if (place == Place::Town) {
            // The level and the mode are set before the scene loads, so they are already in place
            // when it starts.
            engine->store().set_int("Selected_level_mode2", 3);
            GameConstants::Mode2 = true;
            engine->load_scene_now(kDestructionSceneIndex);
            frames(2.2f);
            GameObject* ok = engine->find_path("/Dialogs/objective_dailoug/Window/Ok_Button");
            ASSERT_NE(ok, nullptr);
            ASSERT_TRUE(ok->get_component<Button>()->click());
            frames(2.2f);
        } else {
            engine->store().set_int("QuestCompleted", 0);
            Menus_Script_Handler::ismode3 = false;
            engine->load_scene_now(kQuestSceneIndex);
            frames(4.5f);  // past the objective panel
        }
        // A failed ASSERT returns only from enter(), not from the test that called it, which is
        // why callers check HasFatalFailure() straight after.
        ASSERT_NE(controls->player(), nullptr);
    }
    const char* stick_path(Place place) { return place == Place::Town ? "/Canvas_CF/gp_1" : "/Control_Canvas/Joystick"; }
    UiRect rect_of(const std::string& path) {
        GameObject* o = engine->find_path(path);
        // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a
        // value; a missing object is reported and yields an empty rect.
        EXPECT_NE(o, nullptr) << path;
        return o ? o->get_component<RectTransform>()->screen_rect() : UiRect{};
    }
    glm::vec3 dog_at() { return controls->player()->game_object().transform().position(); }

    // Press, drag and release all pass the same finger number, so the events belong to one touch.
    void down(Hand hand, glm::vec2 p) {
        if (hand == Hand::Finger) finger(SDL_FINGERDOWN, 3, p);
        else mouse_button(p, true);
    }
    void drag(Hand hand, glm::vec2 p) {
        if (hand == Hand::Finger) finger(SDL_FINGERMOTION, 3, p);
        else mouse_drag_to(p);
    }
    void up(Hand hand, glm::vec2 p) {
        if (hand == Hand::Finger) finger(SDL_FINGERUP, 3, p);
        else mouse_button(p, false);
    }
};

struct Case {
    Place place;
    Hand hand;
};
std::vector<Case> all_cases() {
    return {{Place::Town, Hand::Finger}, {Place::Town, Hand::Mouse}, {Place::Farm, Hand::Finger}, {Place::Farm, Hand::Mouse}};
}

TEST_F(PlaySceneInputTest, TheStickWalksTheDogAndTheKnobFollows) {
    for (const Case& c : all_cases()) {
        SCOPED_TRACE(std::string(name_of(c.place)) + " by " + name_of(c.hand));
        enter(c.place);
        if (HasFatalFailure()) return;
        const std::string path = stick_path(c.place);
        GameObject* knob = engine->find_path(path + "/Knob");
        ASSERT_NE(knob, nullptr);
        const UiRect r = rect_of(path);
        const glm::vec2 centre = r.center();
        const glm::vec3 from = dog_at();
        down(c.hand, centre);
        // The edge of the rect is half its height from the centre, so a full height goes twice as
        // far: for a 300 pixel stick, 300 up where the edge is at 150. The input is still expected
        // to stop at 1.
        drag(c.hand, centre - glm::vec2(0, r.size.y));  // up the screen, past the rim: full forward
        frames(1.5f);
        EXPECT_NEAR(controls->player()->input().x, 0.0f, 1e-3f);
        EXPECT_NEAR(controls->player()->input().y, 1.0f, 1e-3f);
        // Anchored y grows upward while screen y grows downward, so a drag to a smaller screen y
        // gives a positive value here.
        EXPECT_GT(knob->get_component<RectTransform>()->anchored_position().y, 100.0f) << "the knob follows";
        const glm::vec3 walked = dog_at() - from;
        // Only x and z count, so a change of height is not taken for walking.
        EXPECT_GT(std::hypot(walked.x, walked.z), 1.5f) << "the dog walks off";
        up(c.hand, centre - glm::vec2(0, r.size.y));
        frame();
        EXPECT_EQ(controls->player()->input(), glm::vec2(0)) << "let go, it stops";
        EXPECT_EQ(knob->get_component<RectTransform>()->anchored_position(), glm::vec2(0)) << "the knob goes home";
    }
}

TEST_F(PlaySceneInputTest, ADragOnTheFreeScreenTurnsTheCamera) {
    for (const Case& c : all_cases()) {
        SCOPED_TRACE(std::string(name_of(c.place)) + " by " + name_of(c.hand));
        enter(c.place);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CameraManager::singelton);
        const glm::vec2 screen = UiService::current_screen_size();
        const glm::vec2 from = {screen.x * 0.55f, screen.y * 0.55f};
        // If an element lay under this point the drag could go to it instead of the camera, so the
        // free spot is checked first.
        ASSERT_EQ(engine->service<UiService>()->hit_test(from), nullptr) << "the middle of the screen is free";
        const float yaw = yaw_of(CameraManager::singelton->game_object());
        down(c.hand, from);
        frame();
        for (int i = 1; i <= 10; ++i) {  // a quarter of the screen to the right: 45 degrees
            // Ten steps of 2.5% of the width each, from 55% to 80% across, so the pointer stays on
            // the screen throughout.
            drag(c.hand, from + glm::vec2(screen.x * 0.25f * float(i) / 10, 0));
            frame();
            EXPECT_EQ(controls->player()->input(), glm::vec2(0)) << "the dog stays where it is";
        }
        up(c.hand, from + glm::vec2(screen.x * 0.25f, 0));
        frames(0.6f);  // the rig's own easing settles
        // Wraps the difference into -180 to 180 so that crossing the jump in yaw_of() does no
        // harm. From 170 to -145 the raw difference is -315; adding 540 gives 225, the remainder
        // by 360 is still 225, and less 180 that is 45.
        const float turned = std::fmod(yaw_of(CameraManager::singelton->game_object()) - yaw + 540.0f, 360.0f) - 180.0f;
        EXPECT_NEAR(turned, 45.0f, 6.0f) << "the camera turns with the drag";
    }
}

// Each button on the screen, tapped or clicked at its middle, is the one pressed. The test
// takes the buttons' own work away first so that one press does not change the screen.
TEST_F(PlaySceneInputTest, EveryButtonOnTheScreenTakesATapAndAClick) {
    for (const Case& c : all_cases()) {
        SCOPED_TRACE(std::string(name_of(c.place)) + " by " + name_of(c.hand));
        enter(c.place);
        if (HasFatalFailure()) return;
        std::vector<Ref<Button>> buttons;
        const glm::vec2 screen = UiService::current_screen_size();
        engine->for_each_object(
            [&](GameObject& o) {
                if (auto* b = o.get_component<Button>(); b && b->clickable()) {
                    const UiRect r = o.get_component<RectTransform>()->screen_rect();
                    // Keeps buttons that overlap the screen even in part; one whose right edge is
                    // exactly at 0 is left out.
                    if (r.max().x > 0 && r.max().y > 0 && r.min.x < screen.x && r.min.y < screen.y) buttons.emplace_back(b);
                }
                return true;
            },
            false);
        // With an empty list the loops below would check nothing and the test would pass.
        ASSERT_GE(buttons.size(), 3u) << "the play screen shows its buttons";
        std::vector<int> presses(buttons.size(), 0);
        for (size_t i = 0; i < buttons.size(); ++i) {
            buttons[i]->on_click.clear();
            buttons[i]->remove_all_listeners();
            // Every button gets its counter before the first press, so a press landing on the
            // wrong one shows up too. The index is captured by copy because the loop goes on
            // changing it.
            buttons[i]->add_listener([&presses, i] { ++presses[i]; });
        }
        for (size_t i = 0; i < buttons.size(); ++i) {
            const glm::vec2 p = buttons[i]->game_object().get_component<RectTransform>()->screen_rect().center();
            down(c.hand, p);
            // Press and release go in separate frames, as they would from a player's hand.
            frame();
            up(c.hand, p);
            frame();
            for (size_t j = 0; j < buttons.size(); ++j)
                EXPECT_EQ(presses[j], j == i ? 1 : 0)
                    << buttons[j]->game_object().name() << " after a press on " << buttons[i]->game_object().name();
            // Back to zero in the same vector, which the listeners hold by reference, so the next
            // button is counted alone.
            presses.assign(buttons.size(), 0);
        }
    }
}

}  // namespace
}  // namespace bt::test
