// The timed object behaviours: which clock each one runs on while the game is stopped, the
// world hiding behind panels opened over each other, and the random choices drawn from the
// game's seeded random source.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "game/effects/Auto_hide.h"
#include "game/effects/EnableObjectAfterDelay.h"
#include "game/effects/Rotate.h"
#include "game/effects/auto_ResetPosition.h"
#include "game/effects/disableAllObjects.h"
#include "game/effects/enableRondomObject.h"
#include "game/quest/GamePlayUIHandler.h"

namespace {

// The frame length used by run_seconds and by the two-frame margins in the clock test.
constexpr double kFrame = 1.0 / 60;

// An engine with a quest HUD whose designated world hiding holds one building and a camera.
// The HUD's object stays hidden, so the HUD itself does nothing; GPH is set by hand.
struct TimedBehaviours : ::testing::Test {
    // The engine must stay the first member: barn and camera are references filled from it by
    // their initialisers, which run in order of declaration.
    bt::Engine engine;
    bt::GameObject& barn = engine.create_object("Barn");
    bt::Camera& camera = engine.create_object("Camera").add_component<bt::Camera>();
    disableAllObjects* world = nullptr;

    TimedBehaviours() {
        bt::Log::set_echo(false);
        bt::Log::clear_capture();
        bt::GameObject& hud_object = engine.create_object("HUD");
        // Hidden before the component is added, so the HUD never becomes active and its own
        // start-up does not run.
        hud_object.set_active(false);
        auto& hud = hud_object.add_component<GamePlayUIHandler>();
        // GPH is a static reference. A panel that opens finds the HUD through it, and through the
        // HUD's disableobect the one instance that holds the list of things to hide.
        GamePlayUIHandler::GPH = bt::Ref<GamePlayUIHandler>(&hud);
        world = &engine.create_object("World").add_component<disableAllObjects>();
        world->disableobject.emplace_back(&barn);
        world->cameravalue = bt::Ref<bt::Camera>(&camera);
        hud.disableobect = bt::Ref<disableAllObjects>(world);
        // A value well away from the cut distance of 5, so that a saved, a cut and a restored
        // distance can be told apart.
        camera.far_clip_plane = 300;
    }
    ~TimedBehaviours() override {
        // The static reference outlives this fixture's engine. Without the reset, whatever runs
        // next in the process would find it still set to a HUD that is gone.
        GamePlayUIHandler::GPH.reset();
        bt::Log::set_echo(true);
    }

    // A hidden full-screen panel that hides the world while it is open.
    bt::GameObject& panel(const char* name) {
        bt::GameObject& p = engine.create_object(name);
        // The object is inactive while its flags are set, because the component reads them when
        // the panel is shown and again when it is closed.
        p.set_active(false);
        // The panel's own list of objects stays empty. What gets hidden is the list of the
        // instance named by the HUD, which is why several panels can act on the same world.
        auto& behind = p.add_component<disableAllObjects>();
        behind.isDisable = true;
        behind.isEnableondisable = true;
        return p;
    }
    // Seconds become whole frames, rounded to the nearest: 0.25 s is 15 frames and 0.1 s is 6.
    void run_seconds(double seconds) { engine.run_frames(static_cast<int>(std::lround(seconds / kFrame)), kFrame); }
};

// Real keeps counting at time scale 0; Scaled stands still there and goes on once the scale is
// back at 1.
enum class Clock { Real, Scaled };

TEST_F(TimedBehaviours, EachKeepsItsOwnClockWhileTheGameIsStopped) {
    struct Case {
        const char* what;
        Clock clock;
        double seconds;  // from being shown to acting
        // Sets the behaviour up on a hidden object, shows it and returns "has it acted?".
        std::function<std::function<bool()>(TimedBehaviours&)> start;
    };
    // The predicates returned by start hold references to objects of the fixture's engine. They
    // stay valid after start returns because those objects are not destroyed during the test.
    const Case cases[] = {
        {"Auto_hide hides its popup", Clock::Scaled, Auto_hide::kShownSeconds,
         [](TimedBehaviours& f) -> std::function<bool()> {
             bt::GameObject& popup = f.engine.create_object("Popup");
             popup.set_active(false);
             popup.add_component<Auto_hide>();
             popup.set_active(true);
             return [&popup] { return !popup.active_self(); };
         }},
        {"EnableObjectAfterDelay shows and hides its entries", Clock::Real, 1.0,
         [](TimedBehaviours& f) -> std::function<bool()> {
             bt::GameObject& later = f.engine.create_object("Later");
             later.set_active(false);
             bt::GameObject& gone = f.engine.create_object("Gone");
             bt::GameObject& lists = f.engine.create_object("Lists");
             lists.set_active(false);
             // The two lists have different times, 0.5 s for showing and 1 s for hiding, and the
             // predicate wants both. At 0.9 s the first has happened and the second has not, so
             // the case still counts as not acted.
             auto& timing = lists.add_component<EnableObjectAfterDelay>();
             timing.EnableObjects = {bt::Ref<bt::GameObject>(&later)};
             timing.EnableTime = {0.5f};
             timing.DisableObjects = {bt::Ref<bt::GameObject>(&gone)};
             timing.DisableTime = {1.0f};
             lists.set_active(true);
             return [&later, &gone] { return later.active_self() && !gone.active_self(); };
         }},
        {"disableAllObjects hides the world behind an open panel", Clock::Real, disableAllObjects::kHideDelay,
         [](TimedBehaviours& f) -> std::function<bool()> {
             // This panel is never closed again, so the barn stays hidden and the camera cut for
             // the cases that follow; they look at neither.
             f.panel("Pause").set_active(true);
             return [&f] { return !f.barn.active_self() && f.camera.far_clip_plane == 5.0f; };
         }},
        {"auto_ResetPosition puts its prop back, upright and still moving", Clock::Scaled,
         auto_ResetPosition::kRecordDelay + 3.0,
         [](TimedBehaviours& f) -> std::function<bool()> {
             bt::GameObject& ball = f.engine.create_object("Ball");
             ball.set_active(false);
             ball.transform().set_local_position({1, 2, 3});
             auto& body = ball.add_component<bt::Rigidbody>();
             auto& reset = ball.add_component<auto_ResetPosition>();
             reset.resetobject = bt::Ref<bt::Rigidbody>(&body);
             ball.set_active(true);
             // Recording the spot needs game time to pass, so the scale goes to 1 for a quarter of
             // a second. It is stopped again before the kick, which leaves the return trip for the
             // loop to time.
             f.engine.time().set_time_scale(1);
             f.run_seconds(0.25);  // the spot is recorded; then the ball is kicked away
             f.engine.time().set_time_scale(0);
             ball.transform().set_local_position({9, 2, 3});
             // Position and rotation are both disturbed, so that each must be put back. The
             // velocity is set to show the opposite: the reset leaves it alone.
             ball.transform().set_local_euler_angles({30, 60, 0});
             body.set_velocity({5, 0, 0});
             return [&ball, &body] {
                 return ball.transform().local_position() == glm::vec3(1, 2, 3) &&
                        ball.transform().local_rotation() == glm::quat(1, 0, 0, 0) && body.velocity() == glm::vec3(5, 0, 0);
             };
         }},
        {"Rotate turns a quarter turn per second", Clock::Real, 1.0,
         [](TimedBehaviours& f) -> std::function<bool()> {
             bt::GameObject& wheel = f.engine.create_object("Wheel");
             auto& spin = wheel.add_component<Rotate>();
             spin.rot = {0, 90, 0};
             spin.speed = 1;
             // At 90 degrees a second the early check sees about 54 frames, or 81 degrees, and the
             // next one 62 frames, or 93. The threshold is a little under 90 to allow for
             // rounding.
             return [&wheel] { return glm::degrees(glm::angle(wheel.transform().local_rotation())) >= 89.9f; };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case ended at scale 1, so the scale is set to 0 before the next behaviour
        // is set up.
        engine.time().set_time_scale(0);
        const std::function<bool()> acted = c.start(*this);
        // Set again because a start function may have let game time run, as the one for
        // auto_ResetPosition does.
        engine.time().set_time_scale(0);
        run_seconds(c.seconds * 0.9);
        EXPECT_FALSE(acted()) << "too early";
        // The remaining tenth plus two spare frames, which cover the rounding of both parts to
        // whole frames. For a duration of 1 s that is 54 + 8 = 62 frames.
        run_seconds(c.seconds * 0.1 + 2 * kFrame);
        EXPECT_EQ(acted(), c.clock == Clock::Real) << "after its time of real time at time scale 0";
        engine.time().set_time_scale(1);
        // A full duration is run again, since a behaviour on game time has not advanced at all so
        // far. One on real time has already acted and must still look that way afterwards.
        run_seconds(c.seconds + 2 * kFrame);
        EXPECT_TRUE(acted()) << "once game time runs";
    }
}

// The distance to restore is saved when the world is hidden. Saving it again while the world is
// already hidden would store the cut 5 in place of 300, and closing the panels would then leave
// the camera at 5.
TEST_F(TimedBehaviours, NestedHidingRestoresTheCameraDistance) {
    bt::GameObject& horns = panel("Horn panel");
    bt::GameObject& pause = panel("Pause panel");
    horns.set_active(true);
    run_seconds(0.25);
    ASSERT_FALSE(barn.active_self());
    ASSERT_FLOAT_EQ(camera.far_clip_plane, 5);
    pause.set_active(true);  // opened over the horn panel: hides the hidden world again
    run_seconds(0.25);
    EXPECT_FLOAT_EQ(world->defaultvalue, 300) << "the second hiding keeps the first saved distance";
    // Closing the upper panel brings the world back at once, although the horn panel is still
    // open. There is no count of open panels.
    pause.set_active(false);
    EXPECT_TRUE(barn.active_self());
    EXPECT_FLOAT_EQ(camera.far_clip_plane, 300);
    // A second restore on a world that is already shown must do no harm: the distance is set to
    // 300 once more.
    horns.set_active(false);
    EXPECT_FLOAT_EQ(camera.far_clip_plane, 300) << "not the cut 5";
    EXPECT_TRUE(barn.active_self());
}

TEST_F(TimedBehaviours, PanelClosedBeforeHidingLeavesCameraAlone) {
    bt::GameObject& pause = panel("Pause panel");
    pause.set_active(true);
    // 0.1 s is shorter than the hiding delay, so the panel closes while its hiding is still
    // waiting.
    run_seconds(0.1);
    pause.set_active(false);  // its hiding had not run: nothing was saved to give back
    EXPECT_FLOAT_EQ(camera.far_clip_plane, 300);
    run_seconds(0.3);
    EXPECT_TRUE(barn.active_self()) << "the cancelled hiding never runs";
    EXPECT_FLOAT_EQ(camera.far_clip_plane, 300);

    // Showing the world again needs both flags; without the designated instance nothing happens.
    pause.get_component<disableAllObjects>()->isDisable = false;
    // Called directly, disableme hides at once with no delay. The world is hidden by hand so that
    // a wrongly triggered restore would show at the next check.
    world->disableme();
    pause.set_active(true);
    pause.set_active(false);
    EXPECT_FALSE(barn.active_self()) << "isEnableondisable alone shows nothing";
    // Puts the world back before the last part, which then checks that nothing hides it.
    world->enableme();
    GamePlayUIHandler::GPH.reset();
    pause.get_component<disableAllObjects>()->isDisable = true;
    pause.set_active(true);
    run_seconds(0.3);
    EXPECT_TRUE(barn.active_self()) << "a scene without the quest HUD hides nothing";
}

TEST_F(TimedBehaviours, RandomChoicesComeFromTheSeededRandomSource) {
    auto& ui = engine.add_service<bt::UiService>();
    bt::GameObject& spot = engine.create_object("Spot");
    spot.set_active(false);
    auto& pick = spot.add_component<enableRondomObject>();
    std::vector<bt::GameObject*> variants;
    for (const char* name : {"Hay", "Barrels", "Cart", "Churns"}) {
        // Children and list are filled in the same order, so the number drawn is also the index
        // into variants.
        bt::GameObject& v = spot.create_child(name);
        variants.push_back(&v);
        pick.enablerandomobject.emplace_back(&v);
    }
    bt::GameObject& canvas = engine.create_object("Canvas");
    canvas.add_component<bt::Canvas>();
    bt::GameObject& popup = canvas.create_child("Popup");
    popup.add_component<bt::RectTransform>();
    popup.set_active(false);
    auto& picture = popup.add_component<bt::Image>();
    auto& cheer = popup.add_component<Auto_hide>();
    cheer.Slogan = bt::Ref<bt::Image>(&picture);
    // Each picture has its own size, so the size check also tells whether the right sprite's size
    // was used.
    const std::vector<std::pair<std::string, glm::vec2>> pictures = {
        {"wow", {400, 100}}, {"great", {300, 120}}, {"super", {500, 90}}};
    for (const auto& [sprite, size] : pictures) {
        cheer.Slogan_sprites.push_back(sprite);
        ui.set_sprite_size(sprite, size);
    }

    std::vector<int> variant_count(variants.size()), picture_count(pictures.size());
    // Each seed gives one draw for the variant and one for the picture. Sixty rounds are there so
    // that each choice turns up at least once, which the counts check at the end.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        bt::Random::seed(seed);
        // A rehearsal of the draws in the order the objects will make them: the variant first,
        // then the picture. The upper bound is excluded, so range(0, 4) gives 0 to 3. Seeding
        // again afterwards rewinds the source for the objects themselves.
        const int32_t expected_variant = bt::Random::range(0, 4);
        const int32_t expected_picture = bt::Random::range(0, 3);
        bt::Random::seed(seed);
        spot.set_active(false);
        // The choice is made on being shown, so hiding and showing the spot draws anew. It must
        // come before the popup, or the two draws would be swapped against the rehearsal.
        spot.set_active(true);
        popup.set_active(true);
        int shown = 0;
        for (std::size_t i = 0; i < variants.size(); ++i)
            if (variants[i]->active_self()) {
                ++shown;
                ++variant_count[i];
                EXPECT_EQ(static_cast<int32_t>(i), expected_variant);
            }
        EXPECT_EQ(shown, 1) << "one variant, the others hidden";
        const auto& [sprite, size] = pictures[static_cast<std::size_t>(expected_picture)];
        EXPECT_EQ(picture.sprite, sprite);
        EXPECT_EQ(popup.get_component<bt::RectTransform>()->rect().size, size) << "at the picture's own size";
        ++picture_count[static_cast<std::size_t>(expected_picture)];
        // No frame runs inside the loop, so the popup's own timer cannot hide it. It is hidden
        // here so that the next round shows it afresh and draws again.
        popup.set_active(false);
    }
    for (std::size_t i = 0; i < variants.size(); ++i) EXPECT_GT(variant_count[i], 0) << "variant " << i << " never shown";
    for (std::size_t i = 0; i < pictures.size(); ++i) EXPECT_GT(picture_count[i], 0) << "picture " << i << " never shown";

    // Nothing to choose from: nothing is drawn, shown or hidden.
    pick.enablerandomobject.clear();
    // Remembers which variant the last seed left visible. With an empty list, showing the spot
    // again must change none of them.
    std::vector<bool> before;
    for (bt::GameObject* v : variants) before.push_back(v->active_self());
    spot.set_active(false);
    spot.set_active(true);
    for (std::size_t i = 0; i < variants.size(); ++i) EXPECT_EQ(variants[i]->active_self(), before[i]);
}

}  // namespace
