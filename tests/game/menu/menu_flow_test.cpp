// What the menu does outside its screens: the turning sky, the outside pages and quitting.
#include "engine/render/material.h"
#include "menu_fixture.h"

namespace {

using menu_test::logged;
using menu_test::MenuScene;

TEST_F(MenuScene, SkyTurnsWithGameTimeEveryPhysicsStep) {
    load_menu();
    bt::RenderSettings* settings = bt::RenderSettings::current();
    ASSERT_TRUE(settings && settings->skybox);
    // load_menu has already stepped one frame of 1/60 s, so 59 more make sixty.
    engine.run_frames(59);  // one second in all
    const double t = engine.time().time();
    // At t = 1 the expected rotation is about 0.4. The tolerance of 0.008 is the turn made in one
    // 0.02 s physics step.
    EXPECT_NEAR(settings->skybox->get_float("_Rotation", -1), t * 0.4, 0.02 * 0.4)
        << "set on the last physics step, at most one step behind the frame";
    engine.time().set_time_scale(0);
    // Read after the scale is set to 0, so the thirty frames below start from the stopped value.
    const float held = settings->skybox->get_float("_Rotation");
    engine.run_frames(30);
    EXPECT_FLOAT_EQ(settings->skybox->get_float("_Rotation"), held) << "game time stands still, so does the sky";
}

TEST_F(MenuScene, OutsidePagesOpenTheAddressesFromContent) {
    load_menu();
    struct Case {
        const char* op;
        std::string address;
    };
    const Case cases[] = {
        {"rateUSButton", content.links.rate_page},       {"moreAppsButton", content.links.developer_page},
        {"privacyButton_Click", content.links.privacy_page}, {"Facebook", content.links.social_page},
        {"tamsel_cp", content.links.cross_promo_page},
    };
    for (const Case& c : cases) {
        bt::Log::clear_capture();
        // Calls the method by its name through the type's table, so a name that cannot be called
        // fails here before the log is looked at.
        ASSERT_TRUE(Menus_Script_Handler::static_type().call(menu(), c.op));
        EXPECT_TRUE(logged("Device: open " + c.address)) << c.op;
    }
    // Clears the address on the component and leaves the content alone. The capture is emptied
    // next, so the absence of an open line speaks for this press and not for the loop above.
    menu().privacy_url.clear();
    bt::Log::clear_capture();
    menu().privacyButton_Click();
    EXPECT_TRUE(logged("Menus_Script_Handler: no address set for the privacy policy; nothing opened"));
    EXPECT_FALSE(logged("Device: open"));
}

TEST_F(MenuScene, ExitYesQuitsAndExitNoOnlyHidesTheDialog) {
    load_menu();
    bt::Device& device = *engine.service<bt::Device>();
    menu().Exit_screen->set_active(true);
    // The refusal goes first: the quit flag has to be seen unset before ExitYes sets it.
    menu().ExitNo();
    EXPECT_FALSE(menu().Exit_screen->active_self());
    EXPECT_FALSE(device.quit_requested());
    menu().ExitYes();
    EXPECT_TRUE(device.quit_requested());
}

TEST_F(MenuScene, MenuRunsWithoutItsPartnersScreensOrServices) {
    // A scene missing what the controller points at: every step is skipped, nothing breaks.
    engine.register_scene(5, "Bare", [](bt::Scene& s) { s.create_object("Menu").add_component<Menus_Script_Handler>(); });
    // The sound manager is held in a static pointer that can outlive a scene, so it is dropped
    // before the bare scene loads.
    SoundManager_Script::_instance.reset();
    engine.load_scene_now(5);
    engine.step(1.0 / 60);
    Menus_Script_Handler& bare = menu();
    for (const char* op : {"playButton", "Select_Mode1", "Select_Mode2", "selected_Mode3", "backButton_levelselection",
                           "backButton_Dogselection", "backbutton_Modeselection", "ExitNo", "levelCheck_mode1"})
        EXPECT_TRUE(Menus_Script_Handler::static_type().call(bare, op)) << op;
    bare.PlayLevel(1);
    bare.Select_Dog();
    // The load follows with a delay, so frames must pass before the log is read. Scene 2 is not
    // registered on this engine, which is why the request ends in a log line.
    engine.run_frames(160);
    EXPECT_TRUE(logged("scene 2 is not in the build"));
    EXPECT_TRUE(logged("no audio service in the menu scene"));
}

}  // namespace
