// The follow camera under the player's hands: the right stick, a mouse drag and a finger drag
// on the free screen turn it away from the dog, and a moment after the input stops it comes
// back behind the dog; in the town, key C and the pad's D-pad right press the camera button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/box_collider.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_service.h"
#include "game/camera/CameraManager.h"
#include "game/camera/FollowCameraLook.h"
#include "game/camera/HeadingFollowPoint.h"
#include "game/core/GameConstants.h"
#include "scenes/builder/ui_builder.h"
#include "scenes/destruction_scene.h"
#include "scenes/prefabs/camera_rig.h"
#include "scenes/prefabs/dog_prefab.h"
#include "sdk/ads/ads_service.h"
#include "sdk/animal/animal_controller.h"
#include "window_fixture.h"

namespace bt::test {
namespace {
using build::Ui;

constexpr int kCameraScene = 41;

float yaw_of(const GameObject& o) {
    const glm::vec3 f = o.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// b - a in (-180, 180].
float angle_between(float a, float b) {
    float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return d == -180.0f ? 180.0f : d;
}

// A dog on a floor with its camera rig and the on-screen stick at the bottom left.
struct CameraInputTest : WindowFixture {
    void SetUp() override {
        WindowFixture::SetUp();
        if (HasFatalFailure()) return;
        engine->register_scene(kCameraScene, "CameraInputTest", [](Scene& scene) {
            GameObject& floor = scene.create_object("Floor");
            floor.add_component<BoxCollider>().size = {60, 1, 60};
            floor.transform().set_position({0, -0.5f, 0});
            GameObject& dog = build_dog(scene, nullptr);
            build_camera_rig(scene, dog);
            Ui controls = Ui::canvas(scene, "Canvas_CF", {1280.0f, 720.0f}, 1);
            Ui stick = controls.child("gp_1");
            stick.at({0, 0}, {190, 190}, {280, 280}).image("joystick_area");
            stick.child("Knob").at({0.5f, 0.5f}, {0, 0}, {110, 110}).image("joystick_knob");
        });
        engine->load_scene_now(kCameraScene);
        for (int i = 0; i < 30; ++i) frame();  // the dog settles on the floor
    }
    void frames(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) frame();
    }
    CameraManager& rig() { return *CameraManager::singelton; }
    GameObject& dog() { return controls->player()->game_object(); }
    // How far the camera looks to the right of the dog's heading, degrees.
    float camera_off_heading() { return angle_between(yaw_of(dog()), yaw_of(rig().game_object())); }
    float camera_pitch() {
        float p = rig().pivot->transform().local_euler_angles().x;
        return p > 180 ? p - 360 : p;
    }
    void right_stick(Sint16 x, Sint16 y) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
        e.caxis.value = x;
        push(e);
        e.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTY;
        e.caxis.value = y;
        push(e);
    }
};

TEST_F(CameraInputTest, EachInputTurnsTheCameraAndItEasesBackBehindTheDog) {
    ASSERT_TRUE(CameraManager::singelton);
    const FollowCameraLook* look = rig().game_object().get_component<FollowCameraLook>();
    ASSERT_NE(look, nullptr);
    const glm::vec2 screen = UiService::current_screen_size();
    const glm::vec2 free_spot = screen * 0.5f;
    enum class Input { RightStick, Mouse, Finger };
    struct Case {
        const char* name;
        Input input;
        glm::vec2 by;       // the stick's push (-1..1, y up), or the drag's way in screen widths
        float yaw, pitch;   // where the camera ends up, degrees off the dog's heading / pitched down
    } cases[] = {
        // Full right for half a second: 2 degrees a frame.
        {"the right stick to the right", Input::RightStick, {1, 0}, 60, 10},
        {"the right stick pulled halfway down", Input::RightStick, {0, -0.5f}, 0, 32.5f},
        // A quarter of the screen's width is 45 degrees.
        {"a mouse drag to the left", Input::Mouse, {-0.25f, 0}, -45, 10},
        {"a finger drag to the right", Input::Finger, {0.25f, 0}, 45, 10},
        {"a finger drag down", Input::Finger, {0, 0.1f}, 0, 28},
        {"a mouse drag up, past the highest look", Input::Mouse, {0, -0.1f}, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(rig().isSmoothFollow);
        ASSERT_NEAR(camera_off_heading(), 0, 1);
        const float dog_yaw = yaw_of(dog());
        const glm::vec2 drag = c.by * screen.x;
        switch (c.input) {
        case Input::RightStick:
            right_stick(static_cast<Sint16>(c.by.x * 32767), static_cast<Sint16>(-c.by.y * 32767));
            frames(0.5f);
            right_stick(0, 0);
            break;
        case Input::Mouse:
            mouse_button(free_spot, true);
            frame();
            for (int i = 1; i <= 10; ++i) {
                mouse_drag_to(free_spot + drag * (i / 10.0f));
                frame();
            }
            mouse_button(free_spot + drag, false);
            break;
        case Input::Finger:
            finger(SDL_FINGERDOWN, 9, free_spot);
            frame();
            for (int i = 1; i <= 10; ++i) {
                finger(SDL_FINGERMOTION, 9, free_spot + drag * (i / 10.0f));
                frame();
            }
            finger(SDL_FINGERUP, 9, free_spot + drag);
            break;
        }
        frames(0.6f);  // the rig's own easing settles
        EXPECT_FALSE(rig().isSmoothFollow) << "turned by the player";
        EXPECT_TRUE(look->is_looking());
        EXPECT_NEAR(camera_off_heading(), c.yaw, 4);
        EXPECT_NEAR(camera_pitch(), std::clamp(c.pitch, 5.0f, 60.0f), 3) << "within the state's tilt range";
        EXPECT_NEAR(angle_between(dog_yaw, yaw_of(dog())), 0, 0.5f) << "the dog did not turn";

        frames(0.5f);  // a moment without input: the camera stays where it was turned
        EXPECT_NEAR(camera_off_heading(), c.yaw, 4);

        frames(3);
        EXPECT_NEAR(camera_off_heading(), 0, 1) << "back behind the dog";
        EXPECT_NEAR(camera_pitch(), 10, 0.5f);
        EXPECT_TRUE(rig().isSmoothFollow) << "and riding on it again";
        EXPECT_FALSE(look->is_looking());
    }
}

// The camera swings after a turning dog without a jolt: a held turn key and its release
// change the camera's turn rate a little from one frame to the next, and it ends behind the dog.
TEST_F(CameraInputTest, TheCameraSwingsAfterATurningDogSmoothly) {
    float last_yaw = yaw_of(rig().game_object());
    float last_rate = 0, worst = 0, fastest = 0;
    auto sample = [&] {
        frame();
        const float yaw = yaw_of(rig().game_object());
        const float rate = angle_between(last_yaw, yaw) * 60;
        worst = std::max(worst, std::abs(rate - last_rate));
        fastest = std::max(fastest, std::abs(rate));
        last_yaw = yaw;
        last_rate = rate;
    };
    key(SDL_SCANCODE_D, true);
    for (int i = 0; i < 30; ++i) sample();
    key(SDL_SCANCODE_D, false);
    for (int i = 0; i < 90; ++i) sample();
    EXPECT_GT(fastest, 100) << "it does swing";
    // Degrees a second, from one frame to the next; riding on the dog's own heading, which
    // moves in physics steps, gives about 13.
    EXPECT_LT(worst, 10);
    EXPECT_NEAR(camera_off_heading(), 0, 1);
}

// A dog put down facing elsewhere (a level's start point) is followed at once, not swung to.
TEST_F(CameraInputTest, ADogTurnedAroundAtOnceIsFollowedAtOnce) {
    GameObject* heading = dog().find_child("Cam_Heading");
    ASSERT_NE(heading, nullptr);
    const HeadingFollowPoint* point = heading->get_component<HeadingFollowPoint>();
    ASSERT_NE(point, nullptr);
    dog().transform().set_rotation(glm::angleAxis(glm::radians(yaw_of(dog()) + 150), glm::vec3(0, 1, 0)));
    frame();
    EXPECT_NEAR(angle_between(yaw_of(dog()), point->heading()), 0, 0.5f);
    EXPECT_NEAR(angle_between(yaw_of(dog()), yaw_of(*heading)), 0, 0.5f);
}

// Turning the camera again before it is back keeps it turned; walking the dog off while it
// is turned leaves it following the dog.
TEST_F(CameraInputTest, TheCameraComesBackOnlyOnceThePlayerHasLetItBe) {
    right_stick(32767, 0);
    frames(0.25f);
    right_stick(0, 0);
    frames(1.0f);
    const float first = camera_off_heading();
    EXPECT_GT(first, 20);
    right_stick(32767, 0);  // again, within the moment's wait
    frames(0.25f);
    right_stick(0, 0);
    frames(1.0f);
    EXPECT_GT(camera_off_heading(), first + 20) << "the second turn adds to the first";

    key(SDL_SCANCODE_W, true);  // the dog walks away while the camera looks aside
    frames(1.5f);
    key(SDL_SCANCODE_W, false);
    frames(3);
    EXPECT_NEAR(camera_off_heading(), 0, 1);
    EXPECT_LT(glm::distance(rig().game_object().transform().position(), dog().transform().position()), 0.05f)
        << "the rig is back on the dog";
    EXPECT_TRUE(rig().isSmoothFollow);
}

// A rig the scene put in free follow is the scene's: it turns but is not brought back.
TEST_F(CameraInputTest, AFreeFollowRigIsLeftAsTheSceneSetIt) {
    rig().isSmoothFollow = false;
    right_stick(32767, 0);
    frames(0.25f);
    right_stick(0, 0);
    frames(4);
    EXPECT_FALSE(rig().isSmoothFollow);
    EXPECT_GT(std::abs(camera_off_heading()), 20);
}

// The town's camera button, by key C and by the pad's D-pad right, round the three follow points.
TEST_F(CameraInputTest, TheTownsCameraButtonByKeyAndPad) {
    engine->service<ads::AdsService>()->simulator().set_fill(false);
    engine->load_scene_now(0);
    engine->run_frames(10);
    engine->store().set_int("Selected_level_mode2", 3);
    GameConstants::Mode2 = true;
    engine->load_scene_now(kDestructionSceneIndex);
    frames(2.2f);
    GameObject* ok = engine->find_path("/Dialogs/objective_dailoug/Window/Ok_Button");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ok->get_component<Button>()->click());
    frames(2.2f);
    ASSERT_TRUE(CameraManager::singelton);
    ASSERT_TRUE(engine->find_path("/Canvas_CF/gp_2/L_CamButton")->active_in_hierarchy());
    auto pad_button = [&](Uint8 which) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = which;
        push(e);
        frame();
        e.type = SDL_CONTROLLERBUTTONUP;
        push(e);
        frame();
    };
    auto key_c = [&] {
        key(SDL_SCANCODE_C, true);
        frame();
        key(SDL_SCANCODE_C, false);
        frame();
    };
    key_c();
    EXPECT_EQ(rig().target->name(), "Cam_Left");
    EXPECT_TRUE(engine->find_path("/Canvas_CF/gp_2/R_CamButton")->active_in_hierarchy());
    pad_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(rig().target->name(), "Cam_Right");
    EXPECT_TRUE(engine->find_path("/Canvas_CF/gp_2/M_CamButton")->active_in_hierarchy());
    key_c();
    EXPECT_EQ(rig().target->name(), "Cam_Main");
    EXPECT_TRUE(engine->find_path("/Canvas_CF/gp_2/L_CamButton")->active_in_hierarchy());
    GameConstants::Mode2 = false;
}

}  // namespace
}  // namespace bt::test
