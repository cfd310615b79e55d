/*
 * Waits out a delay on each enable, then puts the element at its start value and tweens it to its
 * end value. The work is split in two: on_enable() takes the RectTransform and books a delayed
 * call, and setup() builds the tween when that call comes. Callbacks hold a reference to the
 * component and test it before use, since it may be gone by then. Until setup() runs, the element
 * keeps the pose it had.
 */
#include "game/effects/RectTweener.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

BT_REFLECT(RectTweener) {
    t.field("tweenType", &RectTweener::tweenType)
        .field("isLoop", &RectTweener::isLoop)
        .field("isSound", &RectTweener::isSound)
        .field("delay", &RectTweener::delay)
        .field("duration", &RectTweener::duration)
        .field("startVector", &RectTweener::startVector)
        .field("endVector", &RectTweener::endVector)
        .field("loopType", &RectTweener::loopType)
        .field("rotateMode", &RectTweener::rotateMode)
        .field("ease", &RectTweener::ease)
        .field("rect", &RectTweener::rect);
}

void RectTweener::on_enable() {
    // Replaces whatever the reflected field held, so a rect set from outside does not last past an
    // enable.
    rect = bt::Ref<bt::RectTransform>(game_object().get_component<bt::RectTransform>());
    auto* tweens = bt::Engine::get().service<bt::TweenManager>();
    if (!tweens) {
        bt::log("RectTweener: ", game_object().name(), " plays nothing: the engine has no tween service");
        return;
    }
    // Not bound to the element: a setup still waiting when the object is hidden runs anyway.
    bt::Ref<RectTweener> self(this);
    tweens->delayed_call(delay, [self] {
        if (self) self->setup();
    });
}

void RectTweener::setup() {
    auto* tweens = bt::Engine::get().service<bt::TweenManager>();
    if (!tweens) return;
    // Checked for all tween types, so a scale or rotation also needs a RectTransform although it
    // works on the transform.
    if (!rect) {
        bt::log("RectTweener: ", game_object().name(), " plays nothing: it has no RectTransform");
        return;
    }
    // Comes before the start value is written and the new tween is made, so it is aimed at earlier
    // runs and not at this one.
    tweens->kill_tweens_of(game_object());
    bt::Ref<RectTweener> self(this);
    auto sound = [self] {
        if (self) self->play_sound();
    };
    bt::TweenHandle tween;
    switch (tweenType) {
        case TweenType::Scale:
            // The start value is written first because the tween is given just its end value and
            // sets out from where the element stands. The same order holds in the other cases.
            transform().set_local_scale(startVector);
            tween = tweens->scale_local_to(transform(), endVector, duration);
            break;
        case TweenType::Position:
            rect->anchored_position3 = startVector;
            tween = tweens->anchored_move_3d_to(*rect, endVector, duration);
            tween.on_complete(sound);
            break;
        case TweenType::Rotation:
            transform().set_local_euler_angles(startVector);
            tween = tweens->rotate_local_to(transform(), endVector, duration, rotateMode);
            tween.on_complete(sound);
            break;
        // Leaves before the shared settings below, as no tween has been put in the handle.
        default:
            bt::log("RectTweener: ", game_object().name(), " has an unknown tween type ",
                    static_cast<int32_t>(tweenType), "; nothing animated");
            return;
    }
    // A loop count of -1 asks for endless repeats, 1 for a single run. Unscaled time keeps the
    // tween on the same clock as the delay.
    tween.set_ease(ease).set_unscaled().set_loops(isLoop ? -1 : 1, loopType);
}

void RectTweener::play_sound() {
    if (!isSound) return;
    // An element without an audio source simply stays silent.
    if (auto* source = game_object().get_component<bt::AudioSource>()) source->play();
}
