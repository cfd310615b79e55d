/*
 * Sets up timed popups by filling in components; the waiting, hiding and scaling are left to
 * Auto_hide, EnableObjectAfterDelay and TweenManager. For the stars, one timing component on the
 * parent holds parallel lists of objects and times, which must grow together.
 */
#include "scenes/builder/timed_popups.h"

#include <glm/vec4.hpp>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_service.h"
#include "game/effects/Auto_hide.h"
#include "game/effects/EnableObjectAfterDelay.h"
#include "game/effects/TweenManager.h"

namespace bt::build {

namespace {
constexpr glm::vec4 kStarGold{1.0f, 0.84f, 0.0f, 1.0f};
constexpr float kStarSize = 52;
constexpr float kStarGap = 14;
}  // namespace

void self_hiding_popup(GameObject& popup, const std::vector<Picture>& pictures) {
    auto& hide = popup.add_component<Auto_hide>();
    // The popup needs its Image before this call, since the reference is taken here once.
    hide.Slogan = Ref<Image>(popup.get_component<Image>());
    UiService* ui = Engine::get().service<UiService>();
    for (const Picture& p : pictures) {
        hide.Slogan_sprites.push_back(p.sprite);
        // Without a UI service the sprites are still listed and only their sizes go unregistered.
        if (ui) ui->set_sprite_size(p.sprite, p.size);
    }
}

void popping_stars(const Ui& parent, glm::vec2 position, int count, float first, float step) {
    auto& timing = parent.object().add_component<EnableObjectAfterDelay>();
    // Stars plus the gaps between them: three stars take 3 * 52 + 2 * 14 = 184 units.
    const float width = static_cast<float>(count) * kStarSize + static_cast<float>(count - 1) * kStarGap;
    for (int i = 0; i < count; ++i) {
        Ui star = parent.child("Star_" + std::to_string(i));
        const float x = position.x - 0.5f * width + (static_cast<float>(i) + 0.5f) * (kStarSize + kStarGap);
        star.at({0.5f, 1}, {x, position.y}, {kStarSize, kStarSize}).image("star", kStarGold);
        star.object().get_component<Image>()->raycast_target = false;  // never in the way of a button
        auto& pop = star.add<::TweenManager>();  // lands from twice its size, in real time
        pop.isPosition = false;
        pop.isScale = true;
        pop.startScale = 2.2f;
        pop.endScale = 1.0f;
        pop.duration = 0.3f;
        // Starts hidden; the timing sits on the parent, which stays able to switch the star on.
        star.active(false);
        timing.EnableObjects.emplace_back(&star.object());
        // With `first` 0.5 and `step` 0.3, three stars appear at 0.5, 0.8 and 1.1 seconds.
        timing.EnableTime.push_back(first + step * static_cast<float>(i));
        // Shown again later, the panel hides its stars at once and plays them in again.
        timing.DisableObjects.emplace_back(&star.object());
        timing.DisableTime.push_back(0.0f);
    }
}

}  // namespace bt::build
