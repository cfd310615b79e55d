// The target hint keeps clear of the HUD: wherever the target is (in view, to a side, behind
// the camera, near or far), the marker lands on none of the panels, counters and controls the
// HUD shows in play, at window shapes from 4:3 to 21:9.
#include <cmath>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "game/destruction/TaskTargets.h"
#include "game/effects/TargetPointer.h"
#include "game/quest/QuestTargets.h"
#include "layout_game.h"

namespace bt::test {
namespace {

const glm::ivec2 kWindows[] = {{960, 720}, {1280, 800}, {1280, 720}, {1560, 720}, {2340, 1080}, {1680, 720}};

std::string list(const std::vector<NamedRect>& rects) {
    std::string out;
    for (const NamedRect& r : rects) out += "\n    " + r.name + " " + describe(r.rect);
    return out;
}

// Points all round the camera: on the ground and above it, near and far.
std::vector<glm::vec3> targets_around(const glm::vec3& eye) {
    std::vector<glm::vec3> out;
    for (int a = 0; a < 360; a += 15)
        for (float d : {3.0f, 8.0f, 20.0f, 60.0f})
            for (float h : {-1.5f, 2.0f}) {
                const float r = glm::radians(static_cast<float>(a));
                out.push_back(eye + glm::vec3(std::sin(r) * d, h, std::cos(r) * d));
            }
    return out;
}

// Points the hint at each target in turn (the scene's own chooser stood aside) and checks
// the marker against the HUD's pieces, which do not move meanwhile.
void check_pointer(LayoutGame& game, Component& chooser, const std::vector<std::string>& hud) {
    chooser.set_enabled(false);
    TargetPointer* pointer = game.engine().find_object_of_type<TargetPointer>();
    ASSERT_NE(pointer, nullptr);
    for (glm::ivec2 w : kWindows) {
        SCOPED_TRACE(std::to_string(w.x) + "x" + std::to_string(w.y));
        game.set_window(w);
        game.run(1.0 / 60);
        const std::vector<NamedRect> pieces = game.hud_pieces(hud, &pointer->game_object());
        ASSERT_GT(pieces.size(), 3u) << "the HUD is not up";
        const Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        int shown = 0, in_view = 0;
        for (const glm::vec3& target : targets_around(camera->transform().position())) {
            pointer->point_at(target);
            game.run(1.0 / 60);
            const RectTransform& marker = *pointer->marker;
            if (!marker.game_object().active_in_hierarchy()) continue;
            ++shown;
            in_view += pointer->onScreen ? 1 : 0;
            const UiRect at = marker.screen_rect();
            std::vector<NamedRect> under;
            for (const NamedRect& p : pieces)
                if (overlaps(p.rect, at)) under.push_back(p);
            EXPECT_TRUE(under.empty()) << "the marker " << describe(at) << " for (" << target.x << ", " << target.y
                                       << ", " << target.z << ") lies on:" << list(under);
        }
        // Targets in view and out of it were both shown, so both placements were checked.
        EXPECT_GT(shown, 100);
        EXPECT_GT(in_view, 5);
    }
}

TEST(TargetArrowLayout, KeepsClearOfTheTownHud) {
    LayoutGame game;
    game.start_destruction(1);
    game.run(2.2);
    GameObject* dialogs = game.engine().active_scene()->find_root("Dialogs");
    ASSERT_TRUE(dialogs->find_child("objective_dailoug/Window/Ok_Button")->get_component<Button>()->click());
    ASSERT_TRUE(game.engine().active_scene()->find_root("Skip_canvas")->find_child("Skip_Button")->get_component<Button>()->click());
    game.run(2.2);
    check_pointer(game, *game.engine().find_object_of_type<TaskTargets>(), {"Canvas", "Canvas_CF"});
}

TEST(TargetArrowLayout, KeepsClearOfTheFarmHud) {
    LayoutGame game;
    game.start_quest(0);
    game.run(5);
    check_pointer(game, *game.engine().find_object_of_type<QuestTargets>(), {"Canvas", "Control_Canvas"});
}

}  // namespace
}  // namespace bt::test
