// The secondary objective dialog: a dark banner below the pause button, between the task list
// and the coin counters, on a canvas of its own over the HUD. A glowing ring stands for the
// checkpoints, the text sits on the banner's first child, OK (at its left end) closes it early, and a thin bar
// runs down over the 8 seconds after which it closes by itself.
#include <glm/vec4.hpp>

#include "game/destruction/Gameplay_Script_Handler.h"
#include "game/effects/RectTweener.h"
#include "scenes/destruction/destruction_parts.h"

namespace bt::build::destruction {

namespace {
constexpr glm::vec4 kBanner{0.04f, 0.10f, 0.16f, 0.86f};
constexpr glm::vec4 kRingTint{0.45f, 0.95f, 1.0f, 1.0f};
constexpr glm::vec2 kSize{600, 112};
constexpr float kOpenSeconds = 8;  // the dialog routine's wait
}  // namespace

void build_secondary_objective(Scene& scene, Gameplay_Script_Handler& gsh) {
    Ui canvas = Ui::canvas(scene, "Objectives", {1280.0f, 720.0f}, 4);
    // Right of the middle: the task list ends 250 units left of it, the coins start 370 right.
    Ui banner = canvas.child("secObjective_dailoug");
    banner.at({0.5f, 1}, {60, -162}, kSize).image("hint_panel", kBanner);
    Ui text = label(banner, "Text", "", {0.5f, 0.5f}, {10, 6}, {388, 88}, 25);
    text.label()->color = glm::vec4(1.0f);

    Ui icon = banner.child("Ring_Icon").at({1, 0.5f}, {-52, 4}, {68, 68}).image("ring_icon", kRingTint);
    icon.child("Spark").at({0.5f, 0.5f}, {0, 0}, {20, 20}).image("circle", {0.8f, 1.0f, 1.0f, 1.0f});

    // Big enough for a thumb on a phone (48 CSS px at the smallest canvas scale), at the end away
    // from the camera buttons.
    Ui ok = labelled_button(banner, "Ok_Button", "OK", {0, 0.5f}, {58, 4}, {96, 80}, gsh, "Ok_dailoug_pressedSec");
    ok.object().find_child("Label")->get_component<Text>()->font_size = 24;

    Ui timer = banner.child("Timer").at({0.5f, 0}, {-kSize.x * 0.5f + 24, 11}, {kSize.x - 48, 5});
    timer.image("bar_fill", kRingTint);
    timer.rect().pivot = {0, 0.5f};  // runs down towards its left end
    auto& run_down = timer.add<RectTweener>();
    run_down.tweenType = TweenType::Scale;
    run_down.startVector = glm::vec3(1);
    run_down.endVector = {0, 1, 1};
    run_down.duration = kOpenSeconds;

    auto& pop = banner.add<RectTweener>();
    pop.tweenType = TweenType::Scale;
    pop.startVector = {0.7f, 0.7f, 1};
    pop.endVector = glm::vec3(1);
    pop.duration = 0.25f;
    pop.ease = Ease::OutBack;

    gsh.secObjective_dailoug = Ref<GameObject>(&banner.object());
    banner.active(false);
}

}  // namespace bt::build::destruction
