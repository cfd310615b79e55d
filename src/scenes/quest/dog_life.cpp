// The dog's life on the farm: its health on the HUD while hunters can shoot it, the fail panel,
// and the binding of the dog's death to the quest's failure.
#include <glm/vec4.hpp>

#include "engine/ui/image.h"
#include "game/quest/GamePlayUIHandler.h"
#include "game/quest/PlayerDeath.h"
#include "game/quest/PlayerHealthBar.h"
#include "scenes/quest/quest_parts.h"
#include "sdk/animal/damage_receiver.h"

namespace bt::build::quest {

namespace {
constexpr glm::vec4 kPanelTint{0.0f, 0.0f, 0.0f, 0.45f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kHealthRed{0.9f, 0.16f, 0.2f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kButton{220, 80};

// Under the gold and the quest numbers, in the same column: a paw, the bar and the points.
void health_panel(Ui& canvas, GameObject& dog) {
    Ui panel = canvas.child("Dog_Health");
    panel.at({0, 1}, {160, -196}, {280, 56}).image("caption", kPanelTint);
    panel.child("Icon").at({0, 0.5f}, {30, 0}, {40, 40}).image("icon_paw", kWhite);
    Ui back = panel.child("Bar_Back");
    back.at({0, 0.5f}, {130, 0}, {150, 22}).image("bar_back", {0.2f, 0.2f, 0.2f, 1});
    Ui fill = back.child("Dog_HealthBar");
    fill.fill().image("bar_fill", kHealthRed);
    Image& bar = *fill.object().get_component<Image>();
    bar.image_type = ImageType::Filled;
    bar.fill_method = FillMethod::Horizontal;
    bar.fill_origin = 0;
    bar.set_fill_amount(1);
    Ui points = label(panel, "Dog_HealthText", "100", {1, 0.5f}, {-36, 0}, {60, 44}, 26);
    points.label()->color = kWhite;

    auto& health = canvas.add<PlayerHealthBar>();
    health.player = Ref<GameObject>(&dog);
    health.panel = Ref<GameObject>(&panel.object());
    health.bar = Ref<Image>(&bar);
    health.healthText = Ref<Text>(points.label());
    panel.active(false);
}

// Over the stopped farm, as the town's: what happened, then Restart and Home.
GameObject& fail_panel(Scene& scene, GamePlayUIHandler& gph) {
    GameObject* root = scene.find_root("Dialogs");
    Ui dialogs = root ? Ui(*root) : Ui::canvas(scene, "Dialogs", {1280.0f, 720.0f}, 5);
    Ui fail(dialogs.object());
    Ui w = window(dialogs, "Quest_Fail_Panel", {520, 300}, &fail);
    // Beside the medium rectangle, in the upper half, so the dog lying below the middle of the
    // view stays in sight.
    build::beside_advert(w, {520, 300}, 90);
    label(w, "Title", "Quest Failed", {0.5f, 1}, {0, -48}, {460, 60}, 46);
    label(w, "Reason", "The hunters got your dog.", {0.5f, 1}, {0, -110}, {460, 44}, 28);
    labelled_button(w, "Restart_Button", "Restart", {0.5f, 0}, {-125, 70}, kButton, gph, "Restart");
    labelled_button(w, "Home_Button", "Home", {0.5f, 0}, {125, 70}, kButton, gph, "Home");
    fail.active(false);
    return fail.object();
}
}  // namespace

void build_dog_life(Scene& scene, GamePlayUIHandler& gph, Hud& hud, GameObject& dog) {
    health_panel(hud.canvas, dog);
    auto& death = gph.game_object().add_component<PlayerDeath>();
    death.player = Ref<GameObject>(&dog);
    death.failPanel = Ref<GameObject>(&fail_panel(scene, gph));
    if (auto* receiver = dog.get_component<DamageReceiver>())
        receiver->on_death = [binding = Ref<PlayerDeath>(&death)] {
            if (binding) binding->OnPlayerDied();
        };
}

}  // namespace bt::build::quest
