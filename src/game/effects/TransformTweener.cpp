/*
 * Builds a tween on the object's transform at each enable and, when it completes, calls a list of
 * operations by name. The start value is written at once and the delay belongs to the tween, so
 * the object waits in its starting pose. raise_completed() then looks up every handler through the
 * engine's type information and skips, with a log line, those whose target, operation or argument
 * does not fit.
 */
#include "game/effects/TransformTweener.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween_manager.h"

BT_REFLECT(TransformTweener) {
    t.field("tweenType", &TransformTweener::tweenType)
        .field("isLoop", &TransformTweener::isLoop)
        .field("delay", &TransformTweener::delay)
        .field("duration", &TransformTweener::duration)
        .field("startVector", &TransformTweener::startVector)
        .field("endVector", &TransformTweener::endVector)
        .field("rotateMode", &TransformTweener::rotateMode)
        .field("ease", &TransformTweener::ease)
        .field("OnCompleted", &TransformTweener::OnCompleted);
}

void TransformTweener::on_enable() {
    auto* tweens = bt::Engine::get().service<bt::TweenManager>();
    if (!tweens) {
        bt::log("TransformTweener: ", game_object().name(), " plays nothing: the engine has no tween service");
        return;
    }
    // Clears an earlier run before the start value is written, as it would go on moving the same
    // transform.
    tweens->kill_tweens_of(transform());
    bt::Transform& t = transform();
    bt::TweenHandle tween;
    switch (tweenType) {
        case TweenType::Scale:  // the library's default ease
            // Set before the tween is made, which is given just an end value; the other cases do
            // the same.
            t.set_local_scale(startVector);
            tween = tweens->scale_local_to(t, endVector, duration);
            break;
        case TweenType::Position:
            t.set_local_position(startVector);
            tween = tweens->move_local_to(t, endVector, duration).set_ease(ease);
            break;
        case TweenType::Rotation:
            t.set_local_euler_angles(startVector);
            tween = tweens->rotate_local_to(t, endVector, duration, rotateMode).set_ease(ease);
            break;
        // The handle is still empty here, so the settings after the switch must not be reached.
        default:
            bt::log("TransformTweener: ", game_object().name(), " has an unknown tween type ",
                    static_cast<int32_t>(tweenType), "; nothing animated");
            return;
    }
    bt::Ref<TransformTweener> self(this);
    // These settings are shared by all three types, while the ease is set in the cases it applies
    // to. The callback tests `self`, because the component may be gone by the time the tween
    // completes.
    tween.set_unscaled().set_loops(isLoop ? -1 : 1).set_delay(delay).on_complete([self] {
        if (self) self->raise_completed();
    });
}

void TransformTweener::raise_completed() {
    const std::vector<bt::ClickHandler> handlers = OnCompleted;  // a handler may change the list
    for (const bt::ClickHandler& h : handlers) {
        bt::Component* target = h.resolve();
        // find_op() fills this in with the type the operation belongs to, which can be a base of
        // the target's own type.
        const bt::TypeInfo* owner = nullptr;
        const bt::OpInfo* op = target ? target->type().find_op(h.operation, &owner) : nullptr;
        // The order matters: a missing target leaves `op` null, and the argument is compared only
        // once an operation was found.
        if (!op || !bt::arg_kind_fits(op->arg, h.arg_kind)) {
            bt::log("TransformTweener: ", game_object().name(), " skipped ", h.describe(), " on completion: ",
                    !target ? "its target is gone" : !op ? "no such operation" : "the argument does not fit");
            continue;
        }
        // The operation takes an untyped pointer, so the target is first cast to the owning type;
        // its address there may differ from the component's. A static operation needs no instance
        // and gets null.
        void* instance = op->is_static ? nullptr : owner->cast(target);
        if (!op->is_static && !instance) continue;
        op->call(instance, h.argument());
    }
}
