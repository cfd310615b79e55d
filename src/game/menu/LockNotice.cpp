/*
 * Shows a short message at full opacity, holds it, fades it out in real time and then deactivates
 * its own object.
 */
#include "game/menu/LockNotice.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"

BT_REFLECT(LockNotice) {
    t.field("label", &LockNotice::label)
        .field("holdSeconds", &LockNotice::holdSeconds)
        .field("fadeSeconds", &LockNotice::fadeSeconds)
        .op("show_reason", &LockNotice::show_reason);
}

void LockNotice::show_reason(const std::string& reason) {
    if (label) label->text = reason;
    else bt::log("LockNotice: no label to show \"", reason, "\" on");
    // Ends the fade of an earlier notice, which would otherwise dim and hide the new one.
    stop_all_routines();
    set_alpha(1);
    game_object().set_active(true);
    // The object can stay inactive under an inactive parent, so the routine starts only if it is
    // really active.
    if (is_active_and_enabled()) start_routine(fade_out());
}

void LockNotice::set_alpha(float alpha) {
    if (auto* group = game_object().get_component<bt::CanvasGroup>()) group->set_alpha(alpha);
}

bt::Routine LockNotice::fade_out() {
    co_await bt::wait_real_seconds(std::max(holdSeconds, 0.0f));
    const float fade = std::max(fadeSeconds, 0.0f);
    // A fade of 0 skips the loop, so the division never sees 0. With 0.5 seconds, alpha is 0.5
    // after 0.25.
    for (float gone = 0; gone < fade; gone += bt::Engine::get().time().unscaled_delta_time()) {
        set_alpha(1 - gone / fade);
        co_await bt::next_frame();
    }
    set_alpha(0);
    game_object().set_active(false);
}
