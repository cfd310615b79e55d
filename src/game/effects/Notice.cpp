/*
 * Puts a message in a text, makes the object fully visible and runs one routine that waits, fades
 * and deactivates it. The CanvasGroup's alpha carries the fade, and show() undoes what the last
 * run left behind: an alpha of 0 and an inactive object.
 */
#include "game/effects/Notice.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"

BT_REFLECT(Notice) {
    t.field("Label", &Notice::Label).op("show", &Notice::show);
}

void Notice::show(const std::string& message) {
    bt::Text* label = Label ? Label.get() : game_object().get_component<bt::Text>();
    if (label) label->text = message;
    else bt::log("Notice: ", game_object().name(), " has no text to show \"", message, "\" in");
    bt::GameObject& object = game_object();
    bt::CanvasGroup* group = object.get_component<bt::CanvasGroup>();
    if (!group) group = &object.add_component<bt::CanvasGroup>();
    group->set_alpha(1);
    object.set_active(true);
    // Drops a fade still under way, which would otherwise dim and hide the new message too early.
    stop_all_routines();
    start_routine(fade_out());
}

bt::Routine Notice::fade_out() {
    co_await bt::wait_real_seconds(kShownSeconds);
    const double start = bt::Engine::get().time().real_time();
    for (;;) {
        // The share of the fade that has passed: 0.125 seconds in, t is 0.25 and the alpha 0.75.
        const double t = (bt::Engine::get().time().real_time() - start) / kFadeSeconds;
        if (t >= 1) break;
        if (auto* group = game_object().get_component<bt::CanvasGroup>()) group->set_alpha(static_cast<float>(1 - t));
        co_await bt::next_frame();
    }
    // The loop leaves before drawing t = 1, so the last step to 0 is made here.
    if (auto* group = game_object().get_component<bt::CanvasGroup>()) group->set_alpha(0);
    game_object().set_active(false);
}
