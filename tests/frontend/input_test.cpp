// The window's input as a player gives it: keys, mouse and finger drags on the on-screen
// stick and on the free screen, and a game pad, ending in the dog's controller, the follow
// camera's turn inputs, the device's back key and the UI.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/device/device.h"
#include "engine/input/tap_listener.h"
#include "engine/render/camera.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "game/camera/CameraManager.h"
#include "scenes/builder/ui_builder.h"
#include "scenes/prefabs/camera_rig.h"
#include "scenes/prefabs/dog_prefab.h"
#include "sdk/animal/animal_controller.h"
#include "window_fixture.h"

namespace bt::test {
namespace {
using build::Ui;

// Counts the taps delivered to the object it sits on. The count only goes up here, so a test that
// checks several taps has to set it back to zero itself.
struct TapCounter : Component, TapListener {
    BT_COMPONENT(TapCounter, Component)
    int taps = 0;
    void on_tap() override { ++taps; }
};
BT_REFLECT(TapCounter) {}

// The same number must go to register_scene and to load_scene_now, or the loaded scene is not the
// one built below.
constexpr int kInputScene = 40;

// A dog standing on a floor with its camera rig, the on-screen stick where the destruction
// scene has it, and a button at the top right.
struct InputTest : WindowFixture {
    // The base sets up first because everything below uses its engine. A failed ASSERT in the base
    // only leaves the base's own function, so the check for a fatal failure is what stops this one
    // from going on with a half-made fixture.
    void SetUp() override {
        WindowFixture::SetUp();
        if (HasFatalFailure()) return;
        engine->register_scene(kInputScene, "InputTest", [](Scene& scene) {
            GameObject& floor = scene.create_object("Floor");
            floor.add_component<BoxCollider>().size = {60, 1, 60};
            // The box is 1 high and centred at y = -0.5, so its top face lies at -0.5 + 0.5 = 0,
            // the ground height.
            floor.transform().set_position({0, -0.5f, 0});
            GameObject& dog = build_dog(scene, nullptr);
            GameObject& rig = build_camera_rig(scene, dog);
            Ui controls = Ui::canvas(scene, "Canvas_CF", {1280.0f, 720.0f}, 1);
            Ui stick = controls.child("gp_1");
            // The stick is 280 units across, so 140 units from its centre to an edge count as a
            // full push. The drags below are given as shares of the whole size: half of it or more
            // is full, a quarter is half.
            stick.at({0, 0}, {190, 190}, {280, 280}).image("joystick_area");
            stick.child("Knob").at({0.5f, 0.5f}, {0, 0}, {110, 110}).image("joystick_knob");
            // Gives the turn tests a clickable spot away from the stick. A click would call
            // LeftCameraON on the rig, which is why the rig has to exist before this line.
            controls.child("Cam_Button").at({1, 1}, {-100, -100}, {120, 120}).image("button").button(
                *rig.get_component<CameraManager>(), "LeftCameraON");
        });
        engine->load_scene_now(kInputScene);
        for (int i = 0; i < 30; ++i) frame();  // the dog settles on the floor
    }
    // Dereferences the player without a check, so it is only for use once the scene is loaded. The
    // first test asserts that there is a player before calling it.
    AnimalController& dog() { return *controls->player(); }
    // Looks the stick up afresh at each call and gives its rectangle in screen pixels, the same
    // space the mouse and finger helpers take.
    UiRect stick_rect() { return engine->find_path("/Canvas_CF/gp_1")->get_component<RectTransform>()->screen_rect(); }
    UiRect rect_of(const char* path) { return engine->find_path(path)->get_component<RectTransform>()->screen_rect(); }
    CameraManager& rig() { return *CameraManager::singelton; }
    // The rig's turn input that turns it `degrees` in one drive step.
    float turn_input(float degrees) { return degrees / rig().turnSpeedController; }
};

TEST_F(InputTest, HeldKeysMoveAndRunTheDogUntilLetGo) {
    struct Case {
        SDL_Scancode key;
        glm::vec2 move;
        bool run;
    } cases[] = {
        {SDL_SCANCODE_W, {0, 1}, false},     {SDL_SCANCODE_UP, {0, 1}, false},
        {SDL_SCANCODE_S, {0, -1}, false},    {SDL_SCANCODE_DOWN, {0, -1}, false},
        {SDL_SCANCODE_A, {-1, 0}, false},    {SDL_SCANCODE_LEFT, {-1, 0}, false},
        {SDL_SCANCODE_D, {1, 0}, false},     {SDL_SCANCODE_RIGHT, {1, 0}, false},
        {SDL_SCANCODE_LSHIFT, {0, 0}, true}, {SDL_SCANCODE_RSHIFT, {0, 0}, true},
    };
    ASSERT_NE(controls->player(), nullptr);
    for (const Case& c : cases) {
        key(c.key, true);
        for (int i = 0; i < 20; ++i) frame();  // past the turn keys' easing in
        EXPECT_EQ(dog().input(), c.move) << SDL_GetScancodeName(c.key);
        EXPECT_EQ(dog().running(), c.run) << SDL_GetScancodeName(c.key);
        key(c.key, false);
        frame();
        EXPECT_EQ(dog().input(), glm::vec2(0)) << SDL_GetScancodeName(c.key) << " let go";
        EXPECT_FALSE(dog().running()) << SDL_GetScancodeName(c.key) << " let go";
    }
    // Two keys at once: forward and right together, kept to length 1, running.
    key(SDL_SCANCODE_W, true);
    key(SDL_SCANCODE_D, true);
    key(SDL_SCANCODE_LSHIFT, true);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_NEAR(dog().input().x, 0.7071f, 1e-3f);
    EXPECT_NEAR(dog().input().y, 0.7071f, 1e-3f);
    EXPECT_TRUE(dog().running());
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_GT(dog().speed(), dog().walk_speed) << "the dog runs off";
}

float yaw_of(const GameObject& o) {
    const glm::vec3 f = o.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// The turn keys ease in: a tap turns the dog a little, a held key reaches the full rate
// (180 degrees a second) in 0.3 s and stops at once when let go. The pad's stick turns at
// the rate it is pushed from the first frame.
TEST_F(InputTest, TurnKeysEaseInWhileTheStickTurnsAtOnce) {
    auto pad_x = [&](Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = value;
        push(e);
    };
    struct Case {
        const char* name;
        bool pad;           // the pad's stick, else the D key
        int frames;         // held this long, at 60 frames a second
        float min, max;     // degrees turned, from the press until well after the release
        float rate_at_end;  // the sideways input on the last frame held
    } cases[] = {
        {"a 0.1 s tap", false, 6, 0.2f, 5, 0.3f},
        {"a 0.3 s tap", false, 18, 18, 36, 1.0f},
        {"a key held for 1 s", false, 60, 140, 165, 1.0f},
        {"the stick pushed for 0.1 s", true, 6, 14, 23, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float before = yaw_of(dog().game_object());
        if (c.pad) pad_x(32767);
        else key(SDL_SCANCODE_D, true);
        for (int i = 0; i < c.frames; ++i) frame();
        EXPECT_GE(dog().input().x, c.rate_at_end - 0.2f);
        EXPECT_LE(dog().input().x, c.rate_at_end + 1e-4f);
        if (c.pad) pad_x(0);
        else key(SDL_SCANCODE_D, false);
        frame();
        EXPECT_EQ(dog().input().x, 0.0f) << "let go, it stops turning";
        for (int i = 0; i < 10; ++i) frame();
        const float turned = std::abs(glm::mod(yaw_of(dog().game_object()) - before + 540.0f, 360.0f) - 180.0f);
        EXPECT_GE(turned, c.min);
        EXPECT_LE(turned, c.max);
    }
}

TEST_F(InputTest, HeldNothingLeavesWhatTheGameSetAlone) {
    dog().set_input({0.3f, 0.5f});  // as the task autopilot does
    // With no key, pointer or pad in use, the controls must not write a zero over this value.
    // Several frames are run because a single late write would be enough to stop a dog that other
    // code is steering.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(dog().input(), glm::vec2(0.3f, 0.5f));
}

TEST_F(InputTest, SpaceJumpsAndEBites) {
    // The jump needs a dog that has landed, so the test stops here if the settling frames of the
    // setup were not enough.
    ASSERT_TRUE(dog().grounded());
    key(SDL_SCANCODE_SPACE, true);
    frame();
    key(SDL_SCANCODE_SPACE, false);
    // The key is already up in these frames, and the count must still be exactly one: a press
    // makes one jump, however many frames follow it.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(dog().jumps(), 1);
    key(SDL_SCANCODE_E, true);
    frame();
    EXPECT_TRUE(dog().attacking());
    EXPECT_EQ(dog().attacks(), 1);
    // A held key's repeats are not more presses.
    SDL_Event repeat{};
    // The repeat event is filled in by hand because SDL tells a repeat from a first press only by
    // this flag. E is still down from above, as it would be when the system sends repeats.
    repeat.type = SDL_KEYDOWN;
    repeat.key.repeat = 1;
    repeat.key.keysym.scancode = SDL_SCANCODE_E;
    push(repeat);
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(dog().attacks(), 1);
}

TEST_F(InputTest, EscapeIsTheBackKeyForOneFrame) {
    Device& device = *engine->service<Device>();
    // This scene has no pause button, so nothing takes Escape before it reaches the device. The
    // shortcut test at the end covers the other case.
    key(SDL_SCANCODE_ESCAPE, true);
    frame();
    EXPECT_TRUE(device.back_pressed_this_frame());
    key(SDL_SCANCODE_ESCAPE, false);
    frame();
    EXPECT_FALSE(device.back_pressed_this_frame());
}

TEST_F(InputTest, MouseDragOnTheStickSteersAndLettingGoStops) {
    // Screen y grows downwards, so a negative y offset from the centre moves up the screen and
    // means forward for the dog.
    UiRect r = stick_rect();
    glm::vec2 c = r.center();
    GameObject* knob = engine->find_path("/Canvas_CF/gp_1/Knob");
    ASSERT_NE(knob, nullptr);
    mouse_button(c, true);
    // A whole width from the centre is twice the distance to the edge, so the input has to be cut
    // off at 1 rather than reach 2.
    mouse_drag_to(c + glm::vec2(r.size.x, 0));  // past the right edge: full right
    frame();
    EXPECT_NEAR(dog().input().x, 1.0f, 1e-3f);
    EXPECT_NEAR(dog().input().y, 0.0f, 1e-3f);
    EXPECT_GT(knob->get_component<RectTransform>()->anchored_position().x, 100.0f) << "the knob follows";
    // A quarter of the height is half of the way from the centre to the edge: 0.25 / 0.5 = 0.5.
    // The wider tolerance leaves room for the pointer landing on whole pixels.
    mouse_drag_to(c + glm::vec2(0, -r.size.y * 0.25f));  // up the screen: half forward
    frame();
    EXPECT_NEAR(dog().input().x, 0.0f, 1e-3f);
    EXPECT_NEAR(dog().input().y, 0.5f, 0.02f);
    // Let go where the drag ended and not at the centre, so the zero that follows comes from the
    // release and not from the pointer's position.
    mouse_button(c + glm::vec2(0, -r.size.y * 0.25f), false);
    frame();
    EXPECT_EQ(dog().input(), glm::vec2(0));
    EXPECT_EQ(knob->get_component<RectTransform>()->anchored_position(), glm::vec2(0)) << "the knob goes home";

    // A drag that starts outside the stick does not steer.
    mouse_button(c + glm::vec2(r.size.x * 2, 0), true);
    mouse_drag_to(c);
    frame();
    EXPECT_EQ(dog().input(), glm::vec2(0));
    mouse_button(c, false);
    frame();
}

TEST_F(InputTest, OneFingerSteersWhileAnotherIsIgnoredByTheStick) {
    UiRect r = stick_rect();
    glm::vec2 c = r.center();
    finger(SDL_FINGERDOWN, 7, c);
    finger(SDL_FINGERMOTION, 7, c + glm::vec2(0, -r.size.y));  // straight up: full forward
    // At 0.4 of the height this finger is still inside the stick, whose edge is at 0.5. It is
    // ignored because finger 7 already holds the stick, not because it missed.
    finger(SDL_FINGERDOWN, 8, c + glm::vec2(0, -r.size.y * 0.4f));  // a second thumb lands on it
    // If the stick followed this finger, the dog would be steered to the right, which the check on
    // x would catch.
    finger(SDL_FINGERMOTION, 8, c + glm::vec2(r.size.x, 0));
    frame();
    EXPECT_NEAR(dog().input().x, 0.0f, 1e-3f);
    EXPECT_NEAR(dog().input().y, 1.0f, 1e-3f);
    finger(SDL_FINGERUP, 8, c);
    frame();
    EXPECT_NEAR(dog().input().y, 1.0f, 1e-3f) << "the steering finger still holds it";
    finger(SDL_FINGERUP, 7, c);
    frame();
    EXPECT_EQ(dog().input(), glm::vec2(0));
}

TEST_F(InputTest, PadStickAndButtonsDriveTheDog) {
    // Builds the event SDL sends when an axis changes. Such events come only on a change, so the
    // last value counts until another replaces it, and a test must send a new one to let the stick
    // go.
    auto axis = [&](Uint8 which, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = which;
        e.caxis.value = value;
        push(e);
    };
    auto button = [&](Uint8 which, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = which;
        push(e);
    };
    // SDL gives a stick pushed away a negative y, so the sign has to be turned round: -32767
    // becomes +1 forward.
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed away: forward
    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    frame();
    EXPECT_NEAR(dog().input().y, 1.0f, 1e-3f);
    EXPECT_TRUE(dog().running());
    // 3000 of 32767 is about 0.09 of the full way. The input must be exactly zero here, not merely
    // small, or a worn stick would make the dog creep.
    axis(SDL_CONTROLLER_AXIS_LEFTY, 3000);  // inside the dead zone
    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    button(SDL_CONTROLLER_BUTTON_X, true);
    frame();
    EXPECT_EQ(dog().input(), glm::vec2(0));
    EXPECT_FALSE(dog().running());
    EXPECT_EQ(dog().attacks(), 1);
    button(SDL_CONTROLLER_BUTTON_B, true);
    frame();
    EXPECT_TRUE(engine->service<Device>()->back_pressed_this_frame());
}

TEST_F(InputTest, DragOnFreeScreenTurnsOnlyTheCamera) {
    ASSERT_TRUE(CameraManager::singelton);
    const glm::vec2 screen = UiService::current_screen_size();
    const glm::vec2 free_spot = screen * 0.5f;
    const glm::vec2 stick = stick_rect().center();
    const glm::vec2 button = rect_of("/Canvas_CF/Cam_Button").center();
    struct Case {
        const char* name;
        glm::vec2 from, by;
        float yaw, tilt;  // degrees asked of the rig this frame
    } cases[] = {
        {"a quarter of the width to the right", free_spot, {screen.x * 0.25f, 0}, 45, 0},
        {"to the left and up", free_spot, {-screen.x * 0.1f, -screen.x * 0.05f}, -18, 9},
        {"from the stick", stick, {screen.x * 0.25f, 0}, 0, 0},
        {"from a button", button, {-screen.x * 0.25f, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mouse_button(c.from, true);
        frame();
        mouse_drag_to(c.from + c.by * 0.5f);
        mouse_drag_to(c.from + c.by);  // two moves in one frame add up
        frame();
        EXPECT_NEAR(rig().x, turn_input(c.yaw), 1e-3f);
        EXPECT_NEAR(rig().y, turn_input(c.tilt), 1e-3f);
        frame();
        EXPECT_EQ(rig().x, 0.0f) << "held still: no turn";
        EXPECT_EQ(rig().y, 0.0f);
        mouse_button(c.from + c.by, false);
        frame();
    }
    EXPECT_EQ(rig().target->name(), "Cam_Main") << "the drag from the button clicked nothing";
}

TEST_F(InputTest, ClickOnFreeScreenTapsTheObjectADragDoesNot) {
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // A crate between the camera and the dog, a little to the left.
    GameObject& crate = engine->create_object("Crate");
    // Two units ahead and half a unit to the left, placed by the camera's own axes so that the
    // crate is in view whichever way the rig faces.
    crate.transform().set_position(camera->transform().position() + camera->transform().forward() * 2.0f -
                                   camera->transform().right() * 0.5f);
    crate.add_component<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    auto& counter = crate.add_component<TapCounter>();
    frame();
    const glm::vec2 screen = UiService::current_screen_size();
    // The click point is worked out from the crate's position rather than fixed, so it still hits
    // if the rig or the window size changes. Only x and y are kept; the depth is dropped.
    const glm::vec2 at = glm::vec2(camera->world_to_screen_point(crate.transform().position(), screen));
    // The wobble is about 5.8 pixels long and still counts as a click, while 80 pixels is a drag.
    // The last row points 5 pixels below the top edge, away from the crate.
    struct Case {
        const char* name;
        glm::vec2 from, by;
        int taps;
    } cases[] = {
        {"a click", at, {0, 0}, 1},
        {"a click with a small wobble", at, {5, 3}, 1},
        {"a drag that turns the camera", at, {80, 0}, 0},
        {"a click on empty sky", {screen.x * 0.5f, 5}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset in each round because the move back at the end of the loop is itself a click when
        // the row has no drag, and may add to the count.
        counter.taps = 0;
        mouse_button(c.from, true);
        frame();
        mouse_drag_to(c.from + c.by);
        mouse_button(c.from + c.by, false);
        frame();
        EXPECT_EQ(counter.taps, c.taps);
        // Put the camera back where the case found it.
        mouse_button(c.from + c.by, true);
        // The same drag in reverse undoes the turn, so the screen point worked out before the loop
        // still lies on the crate for the next row.
        mouse_drag_to(c.from);
        mouse_button(c.from, false);
        frame();
    }
}

TEST_F(InputTest, DragAcrossTheScreenTurnsFreeFollowHalfAround) {
    // Switches the rig to the mode in which lookAngle follows the turn inputs; the angle is read
    // before the drag so that only the difference is judged.
    rig().isSmoothFollow = false;
    const float yaw = rig().lookAngle;
    const glm::vec2 screen = UiService::current_screen_size();
    // Starts at 0.02 of the width and takes 24 steps of 0.04, ending at 0.98, so the pointer stays
    // inside the window. Half the height keeps it clear of the stick and the button in the
    // corners.
    glm::vec2 at{screen.x * 0.02f, screen.y * 0.5f};
    mouse_button(at, true);
    for (int i = 0; i < 24; ++i) {
        at.x += screen.x * 0.04f;
        mouse_drag_to(at);
        frame();
    }
    mouse_button(at, false);
    for (int i = 0; i < 60; ++i) frame();  // the smoothing settles
    // 24 steps of 0.04 cover 0.96 of the width, and 0.96 * 180 is 172.8 degrees.
    EXPECT_NEAR(rig().lookAngle - yaw, 0.96f * 180, 3.0f);
}

TEST_F(InputTest, OneFingerSteersWhileAnotherTurnsTheCamera) {
    UiRect r = stick_rect();
    const glm::vec2 c = r.center();
    const glm::vec2 screen = UiService::current_screen_size();
    const glm::vec2 free_spot = screen * 0.5f;
    finger(SDL_FINGERDOWN, 3, c);
    finger(SDL_FINGERDOWN, 4, free_spot);
    frame();
    finger(SDL_FINGERMOTION, 3, c + glm::vec2(0, -r.size.y));
    finger(SDL_FINGERMOTION, 4, free_spot + glm::vec2(screen.x * 0.25f, 0));
    frame();
    EXPECT_NEAR(dog().input().y, 1.0f, 1e-3f);
    EXPECT_NEAR(rig().x, turn_input(45), 0.05f) << "fingers land on whole pixels";
    finger(SDL_FINGERUP, 4, free_spot + glm::vec2(screen.x * 0.25f, 0));
    finger(SDL_FINGERDOWN, 5, free_spot);  // a new finger takes the free screen over
    // The turn is counted from where finger 5 landed: -0.1 * 180 = -18. Counted from finger 4's
    // last place it would be -0.35 * 180 = -63, a jump of the camera at each change of finger.
    finger(SDL_FINGERMOTION, 5, free_spot + glm::vec2(-screen.x * 0.1f, 0));
    frame();
    EXPECT_NEAR(rig().x, turn_input(-18), 0.05f);
    finger(SDL_FINGERUP, 5, free_spot);
    finger(SDL_FINGERUP, 3, c);
    frame();
}

TEST_F(InputTest, ThePadsRightStickTurnsTheCamera) {
    auto axis = [&](Uint8 which, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = which;
        e.caxis.value = value;
        push(e);
    };
    // The pad gives a rate, unlike a drag: a stick held at its end asks for 2 degrees in each
    // frame for as long as it stays there.
    struct Case {
        Sint16 right_x, right_y;
        float yaw, tilt;  // degrees a frame
    } cases[] = {
        {32767, 0, 2, 0},     // full right
        {0, -32767, 0, 2},    // pushed up: look up
        {-32767, 0, -2, 0},
        {3000, -3000, 0, 0},  // inside the dead zone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right_x);
        SCOPED_TRACE(c.right_y);
        // Both axes are sent in every row because an axis keeps its last value; otherwise the full
        // right of the first row would still be there in the second.
        axis(SDL_CONTROLLER_AXIS_RIGHTX, c.right_x);
        axis(SDL_CONTROLLER_AXIS_RIGHTY, c.right_y);
        frame();
        EXPECT_NEAR(rig().x, turn_input(c.yaw), 1e-3f);
        EXPECT_NEAR(rig().y, turn_input(c.tilt), 1e-3f);
        EXPECT_EQ(dog().input(), glm::vec2(0)) << "the right stick does not walk";
    }
}

// Keys and pad buttons press on-screen buttons by name: the first of a shortcut's list that
// can be clicked now, never a hidden or dimmed one.
TEST_F(InputTest, ShortcutKeysAndPadButtonsPressTheButtonsTheyName) {
    Ui hud = Ui::canvas(*engine->active_scene(), "Shortcut_HUD", {1280.0f, 720.0f}, 2);
    std::map<std::string, int> clicks;
    // All the buttons are put on the same spot, so a press can only be told apart by name. The
    // listener keeps a reference to clicks and the bare name pointer, which is fine for the string
    // literals passed here but not for a temporary string.
    auto make = [&](const char* name, bool shown, bool interactable) {
        Ui b = hud.child(name).at({0.5f, 0.5f}, {0, 0}, {80, 80}).image("button");
        auto& button = b.object().add_component<Button>();
        button.interactable = interactable;
        button.add_listener([&clicks, name] { ++clicks[name]; });
        b.active(shown);
    };
    make("Pause_Button", true, true);
    make("Resume_Button", false, true);
    make("Tounge_Button", true, false);
    make("Jump_Pad_Button", true, true);
    frame();

    auto tap = [&](SDL_Scancode code) {
        key(code, true);
        frame();
        key(code, false);
        frame();
    };
    // Sends only the press. Each pad button is used once in this test, so no release is needed
    // between them.
    auto pad = [&](Uint8 which) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = which;
        push(e);
        frame();
    };
    tap(SDL_SCANCODE_P);  // the resume button is hidden: pause
    EXPECT_EQ(clicks["Pause_Button"], 1);
    // Now both buttons can be clicked, and the order of the shortcut's list decides. The pause
    // count staying at 1 shows that one press clicks one button, not every match.
    engine->find_path("/Shortcut_HUD/Resume_Button")->set_active(true);
    pad(SDL_CONTROLLER_BUTTON_START);  // the pause panel's resume comes first
    EXPECT_EQ(clicks["Resume_Button"], 1);
    EXPECT_EQ(clicks["Pause_Button"], 1);
    tap(SDL_SCANCODE_Q);  // dimmed: not pressed
    pad(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(clicks["Tounge_Button"], 0);
    tap(SDL_SCANCODE_J);
    pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
    // One click from J and one from the pad's up button.
    EXPECT_EQ(clicks["Jump_Pad_Button"], 2);
    EXPECT_FALSE(dog().attacking()) << "a shortcut is not a bite";

    // In play Escape pauses rather than going back; with no pause button it is the back key.
    engine->find_path("/Shortcut_HUD/Resume_Button")->set_active(false);
    Device& device = *engine->service<Device>();
    key(SDL_SCANCODE_ESCAPE, true);
    frame();
    EXPECT_EQ(clicks["Pause_Button"], 2);
    EXPECT_FALSE(device.back_pressed_this_frame());
    key(SDL_SCANCODE_ESCAPE, false);
    // Hidden only after Escape has been let go, so the next press is a new one and has no button
    // to click.
    engine->find_path("/Shortcut_HUD/Pause_Button")->set_active(false);
    frame();
    key(SDL_SCANCODE_ESCAPE, true);
    frame();
    EXPECT_TRUE(device.back_pressed_this_frame());
    EXPECT_EQ(clicks["Pause_Button"], 2);
    key(SDL_SCANCODE_ESCAPE, false);
    frame();
}

TEST_F(InputTest, EachPadKeepsItsOwnStickAndUnpluggingOneInPlayPauses) {
    auto axis = [&](int pad, Uint8 which, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = which;
        e.caxis.value = value;
        push(e);
    };
    auto unplug = [&](int pad) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERDEVICEREMOVED;
        e.cdevice.which = pad;
        push(e);
    };
    Ui hud = Ui::canvas(*engine->active_scene(), "Pad_HUD", {1280.0f, 720.0f}, 2);
    int pauses = 0;
    Ui pause = hud.child("Pause_Button").at({0.5f, 1}, {0, -60}, {80, 80}).image("button");
    pause.object().add_component<Button>().add_listener([&] { ++pauses; });

    axis(0, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // the first pad pushed forward
    axis(1, SDL_CONTROLLER_AXIS_LEFTY, 2000);    // the second resting in its dead zone
    axis(1, SDL_CONTROLLER_AXIS_LEFTX, -1500);
    frame();
    EXPECT_NEAR(dog().input().y, 1.0f, 1e-3f) << "a pad at rest takes nothing from the other";
    unplug(1);
    frame();
    EXPECT_NEAR(dog().input().y, 1.0f, 1e-3f) << "unplugging one lets go of its own input only";
    EXPECT_EQ(pauses, 1) << "a pad pulled out in play pauses";
    unplug(0);
    frame();
    EXPECT_EQ(dog().input(), glm::vec2(0));
    EXPECT_EQ(pauses, 2);
    unplug(5);  // never seen
    frame();
    EXPECT_EQ(pauses, 2);
}

TEST_F(InputTest, APanelTakesTheDpadTheStickAndAWhilePlayKeepsThem) {
    auto button = [&](Uint8 which) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = which;
        push(e);
        e.type = SDL_CONTROLLERBUTTONUP;
        push(e);
        frame();
    };
    auto stick_x = [&](Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = value;
        push(e);
        frame();
    };
    std::map<std::string, int> clicks;
    Ui dialogs = Ui::canvas(*engine->active_scene(), "Dialogs", {1280.0f, 720.0f}, 5);
    Ui panel = dialogs.child("Panel").fill().image("dim", {0, 0, 0, 0.5f});
    for (auto [name, x] : {std::pair{"Left", -150.0f}, std::pair{"Right", 150.0f}}) {
        Ui b = panel.child(name).at({0.5f, 0.5f}, {x, 0}, {200, 80}).image("button");
        b.object().add_component<Button>().add_listener([&clicks, n = std::string(name)] { ++clicks[n]; });
    }
    panel.active(false);
    frame();
    UiFocus& focus = engine->service<UiService>()->focus();

    // In play A jumps and the D-pad and stick do not touch the focus.
    EXPECT_FALSE(game->input().navigating());
    button(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(focus.shown());

    panel.active(true);
    frame();
    EXPECT_TRUE(game->input().navigating());
    button(SDL_CONTROLLER_BUTTON_A);  // the first press shows the focus
    ASSERT_TRUE(focus.shown());
    EXPECT_EQ(focus.focused()->game_object().name(), "Left");
    EXPECT_TRUE(clicks.empty());
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focus.focused()->game_object().name(), "Right");
    stick_x(-30000);  // a flick left
    EXPECT_EQ(focus.focused()->game_object().name(), "Left");
    stick_x(-32000);  // still out: no second step
    EXPECT_EQ(focus.focused()->game_object().name(), "Left");
    EXPECT_EQ(game->input().held().move, glm::vec2(0)) << "the stick that moves the focus does not walk the dog";
    stick_x(0);
    stick_x(30000);
    EXPECT_EQ(focus.focused()->game_object().name(), "Right");
    stick_x(0);
    button(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(clicks["Right"], 1);
    EXPECT_EQ(clicks["Left"], 0);
    // The arrow keys and Tab too, and Enter presses.
    key(SDL_SCANCODE_LEFT, true);
    key(SDL_SCANCODE_LEFT, false);
    frame();
    EXPECT_EQ(focus.focused()->game_object().name(), "Left");
    key(SDL_SCANCODE_TAB, true);
    key(SDL_SCANCODE_TAB, false);
    key(SDL_SCANCODE_RETURN, true);
    key(SDL_SCANCODE_RETURN, false);
    frame();
    EXPECT_EQ(clicks["Right"], 2);
    // Back in play the ring goes, and comes back with the next panel.
    panel.active(false);
    frame();
    EXPECT_FALSE(focus.shown()) << "no focus ring in play";
    panel.active(true);
    frame();
    EXPECT_TRUE(focus.shown());
    // A click with the mouse hides the focus.
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 5;
    m.button.y = 5;
    push(m);
    frame();
    EXPECT_FALSE(focus.shown());
}

// Real pads on SDL's own path: virtual controllers plugged in, opened as they arrive, moved by
// SDL's joystick state, and one pulled out.
TEST_F(InputTest, VirtualPadsComeAndGoOnSdlsOwnPath) {
    Ui hud = Ui::canvas(*engine->active_scene(), "Pad_HUD", {1280.0f, 720.0f}, 2);
    int pauses = 0;
    hud.child("Pause_Button").at({0.5f, 1}, {0, -60}, {80, 80}).image("button").object().add_component<Button>().add_listener(
        [&] { ++pauses; });
    // The test's window is hidden, without the focus SDL otherwise wants for stick input.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    const int before = game->input().pads().open_count();
    const int first = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(first, 0) << SDL_GetError();
    const int second = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(second, 0) << SDL_GetError();
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_EQ(game->input().pads().open_count(), before + 2);
    SDL_Joystick* one = SDL_JoystickOpen(first);
    SDL_Joystick* two = SDL_JoystickOpen(second);
    ASSERT_TRUE(one && two) << SDL_GetError();

    SDL_JoystickSetVirtualAxis(one, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // forward
    SDL_JoystickSetVirtualAxis(two, SDL_CONTROLLER_AXIS_LEFTY, 1500);    // resting
    frame();
    frame();
    EXPECT_NEAR(dog().input().y, 1.0f, 1e-3f);
    SDL_JoystickClose(two);
    ASSERT_EQ(SDL_JoystickDetachVirtual(second), 0) << SDL_GetError();
    frame();
    frame();
    EXPECT_EQ(game->input().pads().open_count(), before + 1);
    EXPECT_NEAR(dog().input().y, 1.0f, 1e-3f) << "the other pad still walks the dog";
    EXPECT_EQ(pauses, 1) << "a pad pulled out in play pauses";
    SDL_JoystickSetVirtualAxis(one, SDL_CONTROLLER_AXIS_LEFTY, 0);
    frame();
    frame();
    EXPECT_EQ(dog().input(), glm::vec2(0));
    SDL_JoystickClose(one);
    SDL_JoystickDetachVirtual(first);
    frame();
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

}  // namespace
}  // namespace bt::test
