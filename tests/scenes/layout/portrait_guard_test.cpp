// Turned upright in play, the level pauses as its pause button does and the world waits;
// turned back, the pause panel is still up for the player. An upright window with no play on
// (the menu, a panel already up) presses nothing.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "frontend/window/portrait_guard.h"
#include "game/destruction/Gameplay_Script_Handler.h"
#include "layout_game.h"

namespace bt::test {
namespace {

constexpr glm::ivec2 kUpright{390, 844}, kSideways{844, 390};

TEST(PortraitGuard, UprightPausesPlayOnceAndTurnedBackThePanelWaits) {
    EXPECT_TRUE(frontend::PortraitGuard::is_portrait({720, 1280}));
    EXPECT_FALSE(frontend::PortraitGuard::is_portrait({1280, 720}));
    EXPECT_FALSE(frontend::PortraitGuard::is_portrait({800, 800}));  // square plays

    LayoutGame g;
    g.start_destruction(1);
    g.run(2.2);
    frontend::PortraitGuard guard(g.engine());
    // The objective dialog waits by itself: nothing to pause.
    EXPECT_FALSE(guard.update(kUpright));
    auto& gsh = *g.engine().find_object_of_type<Gameplay_Script_Handler>();
    EXPECT_FALSE(gsh.pause_dailoug->active_in_hierarchy());
    EXPECT_TRUE(guard.update(kSideways));

    GameObject* dialogs = g.engine().active_scene()->find_root("Dialogs");
    ASSERT_TRUE(dialogs->find_child("objective_dailoug/Window/Ok_Button")->get_component<Button>()->click());
    ASSERT_TRUE(g.engine().active_scene()->find_root("Skip_canvas")->find_child("Skip_Button")->get_component<Button>()->click());
    g.run(2.2);
    ASSERT_FALSE(gsh.pause_dailoug->active_in_hierarchy());

    EXPECT_FALSE(guard.update(kUpright));
    EXPECT_TRUE(guard.portrait());
    EXPECT_TRUE(gsh.pause_dailoug->active_in_hierarchy());
    // Still upright, frame after frame: the pause is not pressed again (that would resume).
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(guard.update(kUpright));
    EXPECT_TRUE(guard.update(kSideways));
    g.run(1);
    EXPECT_TRUE(gsh.pause_dailoug->active_in_hierarchy());
    EXPECT_FLOAT_EQ(g.engine().time().time_scale(), 0.001f);

    // Upright again behind the open panel: it stays open.
    EXPECT_FALSE(guard.update(kUpright));
    EXPECT_TRUE(guard.update(kSideways));
    g.run(0.5);
    EXPECT_TRUE(gsh.pause_dailoug->active_in_hierarchy());
}

}  // namespace
}  // namespace bt::test
