/*
 * Starts an element's move, uniform scale and fade side by side whenever it is enabled.
 * on_enable() finds the RectTransform and the engine's tween service, clears the tweens aimed at
 * this object, then starts one tween for each kind switched on. The kinds have their own delays
 * and loop flags but share duration. Without a RectTransform even the fade is skipped, since the
 * early return comes before all three.
 */
#include "game/effects/TweenManager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"

BT_REFLECT(TweenManager) {
    t.field("isPosition", &TweenManager::isPosition)
        .field("isX", &TweenManager::isX)
        .field("startX", &TweenManager::startX)
        .field("endX", &TweenManager::endX)
        .field("isY", &TweenManager::isY)
        .field("startY", &TweenManager::startY)
        .field("endY", &TweenManager::endY)
        .field("positionDelay", &TweenManager::positionDelay)
        .field("isLoopable", &TweenManager::isLoopable)
        .field("isScale", &TweenManager::isScale)
        .field("startScale", &TweenManager::startScale)
        .field("endScale", &TweenManager::endScale)
        .field("delayDuration", &TweenManager::delayDuration)
        .field("isScaleLoop", &TweenManager::isScaleLoop)
        .field("isFade", &TweenManager::isFade)
        .field("startFadeVal", &TweenManager::startFadeVal)
        .field("endFadeVal", &TweenManager::endFadeVal)
        .field("fadeDelay", &TweenManager::fadeDelay)
        .field("isLoop", &TweenManager::isLoop)
        .field("duration", &TweenManager::duration)
        .field("ease", &TweenManager::ease)
        .field("rect", &TweenManager::rect);
}

namespace {
// The count handed to set_loops: -1 repeats without end, 1 plays a single run.
int loops(bool forever) { return forever ? -1 : 1; }
}  // namespace

void TweenManager::on_enable() {
    rect = bt::Ref<bt::RectTransform>(game_object().get_component<bt::RectTransform>());
    auto* tweens = bt::Engine::get().service<bt::TweenManager>();
    if (!tweens || !rect) {
        bt::log("TweenManager: ", game_object().name(), " plays nothing: ",
                !tweens ? "the engine has no tween service" : "it has no RectTransform");
        return;
    }
    // The rect's moves and scales have its object as target; a fade (target: the group) runs on.
    tweens->kill_tweens_of(game_object());

    if (isPosition) {
        // An axis that is switched off takes its present value as both start and end, so the tween
        // holds it still. With only isY set, now (30, 5), startY -200 and endY 0, the move runs
        // from (30, -200) to (30, 0).
        const glm::vec2 now = rect->anchored_position();
        const glm::vec2 start{isX ? startX : now.x, isY ? startY : now.y};
        const glm::vec2 end{isX ? endX : now.x, isY ? endY : now.y};
        // Placed at the start right away, so the element waits there during positionDelay rather
        // than at its old spot.
        rect->set_anchored_position(start);
        tweens->anchored_move_to(*rect, end, duration)
            .set_ease(ease)
            .set_unscaled()
            .set_loops(loops(isLoopable))
            .set_delay(positionDelay);
    }
    if (isScale) {
        transform().set_local_scale(glm::vec3(startScale));
        tweens->scale_local_to(transform(), endScale, duration)
            .set_unscaled()
            .set_delay(delayDuration)
            .set_loops(loops(isScaleLoop));
    }
    if (isFade) {
        // An object with no CanvasGroup skips the fade without a log line.
        if (auto* group = game_object().get_component<bt::CanvasGroup>()) {
            group->set_alpha(startFadeVal);
            tweens->fade_to(*group, endFadeVal, duration)
                .set_delay(fadeDelay)
                .set_ease(ease)
                .set_loops(loops(isLoop))
                .set_unscaled();
        }
    }
}
