/*
 * Owns the top-level tweens and drives them frame by frame. The makers build a tween and pass it
 * to add, which gives it a slot and a serial and parks it in incoming_; the next update moves it
 * to tweens_ and seeks it by the frame's time. Ending goes through release, which marks the tween
 * dead and frees its slot but leaves the object allocated for a later sweep in update. Callbacks
 * can therefore make or kill tweens while the lists are being walked.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/call_tween.h"
#include "engine/tween/rotation_tween.h"
#include "engine/tween/sequence_tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace bt {

namespace {

// Handles carry a serial that no other tween of any manager ever had, so a handle kept from
// an earlier engine (or an earlier use of its slot) reads empty.
uint64_t g_next_serial = 1;

// The cast is unchecked, so use it only where the tween's target was made from a game_object().
GameObject& owner(Object* target) { return *static_cast<GameObject*>(target); }

}  // namespace

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() = default;

// Takes ownership and returns the only link game code gets. Nothing is written yet; the first seek
// comes from update.
TweenHandle TweenManager::add(std::unique_ptr<Tween> tween, float duration) {
    if (!(duration >= 0) || !std::isfinite(duration)) {
        log("Tweens: duration ", duration, " is not a finite number of seconds >= 0; using 0");
        duration = 0;
    }
    tween->duration = duration;
    uint32_t slot;
    if (!free_slots_.empty()) {
        // Reuse is told apart by serial: if slot 3 held serial 7 and now holds 12, a handle kept
        // as (3, 7) no longer resolves.
        slot = free_slots_.back();
        free_slots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    tween->slot = slot;
    tween->serial = g_next_serial++;
    slots_[slot] = {tween.get(), tween->serial};
    // Built before the move below, which leaves `tween` null.
    TweenHandle handle(slot, tween->serial);
    incoming_.push_back(std::move(tween));
    return handle;
}

TweenHandle TweenManager::refuse_target() {
    log("Tweens: no tween made: its target is empty or already destroyed");
    // An empty handle, so setters chained onto the refused call do nothing.
    return {};
}

// --- transforms

TweenHandle TweenManager::move_to(Transform& t, const glm::vec3& end, float duration) {
    // The lambdas reach the transform through the target on each call instead of capturing `t`.
    // seek checks for a lost target before it reads or writes, so the target is there when they
    // run.
    return add_property<glm::vec3>(
        Ref<Object>(&t.game_object()), [](Object* o) { return owner(o).transform().position(); },
        [](Object* o, const glm::vec3& v) { owner(o).transform().set_position(v); }, end, duration);
}

TweenHandle TweenManager::move_local_to(Transform& t, const glm::vec3& end, float duration) {
    return add_property<glm::vec3>(
        Ref<Object>(&t.game_object()), [](Object* o) { return owner(o).transform().local_position(); },
        [](Object* o, const glm::vec3& v) { owner(o).transform().set_local_position(v); }, end, duration);
}

TweenHandle TweenManager::rotate_local_to(Transform& t, const glm::vec3& end_degrees, float duration,
                                          RotateMode mode) {
    // Does not go through add_property, so the target and the bound flag are set by hand.
    auto tween = std::make_unique<RotationTween>(end_degrees, mode);
    tween->target = Ref<Object>(&t.game_object());
    tween->bound = true;
    return add(std::move(tween), duration);
}

TweenHandle TweenManager::scale_local_to(Transform& t, const glm::vec3& end, float duration) {
    return add_property<glm::vec3>(
        Ref<Object>(&t.game_object()), [](Object* o) { return owner(o).transform().local_scale(); },
        [](Object* o, const glm::vec3& v) { owner(o).transform().set_local_scale(v); }, end, duration);
}

TweenHandle TweenManager::scale_local_to(Transform& t, float end, float duration) {
    return scale_local_to(t, glm::vec3(end), duration);
}

// --- UI

TweenHandle TweenManager::anchored_move_to(RectTransform& rect, const glm::vec2& end, float duration) {
    // The rect transform can go while its game object lives on. It is therefore also passed as the
    // guard, which makes target_lost true before a lambda would follow an empty `r`.
    Ref<RectTransform> r(&rect);
    return add_property<glm::vec2>(
        Ref<Object>(&rect.game_object()), [r](Object*) { return r->anchored_position(); },
        [r](Object*, const glm::vec2& v) { r->set_anchored_position(v); }, end, duration, Ref<Object>(&rect));
}

TweenHandle TweenManager::anchored_move_3d_to(RectTransform& rect, const glm::vec3& end, float duration) {
    Ref<RectTransform> r(&rect);
    return add_property<glm::vec3>(
        Ref<Object>(&rect.game_object()), [r](Object*) { return r->anchored_position3; },
        [r](Object*, const glm::vec3& v) { r->anchored_position3 = v; }, end, duration, Ref<Object>(&rect));
}

TweenHandle TweenManager::fade_to(CanvasGroup& group, float end, float duration) {
    // The group itself is the target, so the casts are to CanvasGroup and no guard is needed.
    return add_property<float>(
        Ref<Object>(&group), [](Object* o) { return static_cast<CanvasGroup*>(o)->alpha(); },
        [](Object* o, const float& v) { static_cast<CanvasGroup*>(o)->set_alpha(v); }, end, duration);
}

// --- generic values

TweenHandle TweenManager::to(Ref<Object> target, std::function<float()> get, std::function<void(float)> set,
                             float end, float duration) {
    // The wrappers drop the object argument, as the caller's functions already know what they work
    // on.
    return add_property<float>(
        target, [get = std::move(get)](Object*) { return get(); },
        [set = std::move(set)](Object*, const float& v) { set(v); }, end, duration);
}

TweenHandle TweenManager::to(Ref<Object> target, std::function<glm::vec2()> get,
                             std::function<void(const glm::vec2&)> set, const glm::vec2& end, float duration) {
    return add_property<glm::vec2>(
        target, [get = std::move(get)](Object*) { return get(); },
        [set = std::move(set)](Object*, const glm::vec2& v) { set(v); }, end, duration);
}

TweenHandle TweenManager::to(Ref<Object> target, std::function<glm::vec3()> get,
                             std::function<void(const glm::vec3&)> set, const glm::vec3& end, float duration) {
    return add_property<glm::vec3>(
        target, [get = std::move(get)](Object*) { return get(); },
        [set = std::move(set)](Object*, const glm::vec3& v) { set(v); }, end, duration);
}

TweenHandle TweenManager::value(float from, float to, float duration, std::function<void(float)> on_update) {
    // Left unbound, so losing a target cannot end it and kill_tweens_of passes it by, unless
    // set_target binds it later.
    auto tween = std::make_unique<PropertyTween<float>>(
        [from](Object*) { return from; }, [f = std::move(on_update)](Object*, const float& v) { f(v); }, to);
    tween->from = from;
    return add(std::move(tween), duration);
}

TweenHandle TweenManager::value(const glm::vec3& from, const glm::vec3& to, float duration,
                                std::function<void(const glm::vec3&)> on_update) {
    auto tween = std::make_unique<PropertyTween<glm::vec3>>(
        [from](Object*) { return from; }, [f = std::move(on_update)](Object*, const glm::vec3& v) { f(v); }, to);
    tween->from = from;
    return add(std::move(tween), duration);
}

// --- sequences and delayed calls

Sequence TweenManager::sequence(Ref<Object> target) {
    auto tween = std::make_unique<SequenceTween>();
    // An empty target is accepted here, unlike in add_property: the sequence is simply left
    // unbound.
    if (target) {
        tween->target = target;
        tween->bound = true;
    }
    TweenHandle h = add(std::move(tween), 0);
    return Sequence(h.slot_, h.serial_);
}

TweenHandle TweenManager::delayed_call(float seconds, std::function<void()> call, bool unscaled) {
    auto tween = std::make_unique<CallTween>(std::move(call));
    tween->unscaled = unscaled;
    // A tween of zero length whose delay is the wait: with 1.5 seconds it reaches its end in the
    // first update that brings its position to 1.5 or more. set_delay also turns a bad number into
    // 0.
    TweenHandle h = add(std::move(tween), 0);
    h.set_delay(seconds);
    return h;
}

// --- the frame

void TweenManager::update() {
    const Time& time = Engine::get().time();
    const double scaled = time.delta_time();
    const double real = time.unscaled_delta_time();

    // Done before the walk, so what a callback adds to incoming_ during it waits for the next
    // update.
    for (auto& t : incoming_) tweens_.push_back(std::move(t));
    incoming_.clear();

    // By index: callbacks may make tweens (they wait in incoming_) or kill them (marked dead).
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        // A null entry is one that take moved into a sequence.
        if (!t || t->dead || t->paused) continue;
        if (t->target_lost()) {
            // Released without finish, so no end value is written and no callback runs.
            release(*t);
            continue;
        }
        t->seek(t->position + (t->unscaled ? real : scaled));
        // `t` is still valid after a callback that killed it, because killing only marks it; the
        // dead check covers that case.
        if (t->completed && !t->forever() && !t->dead) release(*t);
    }

    if (has_holes_) {
        // Tweens are destroyed here, after the walk, when no index or pointer of the loop is in
        // use. The order of the rest is kept.
        std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t || t->dead; });
        has_holes_ = false;
    }
}

void TweenManager::kill(Tween& tween, bool complete) {
    if (tween.dead) return;
    if (complete) tween.finish();
    // finish may run a callback that kills this same tween, hence the second look at dead.
    if (!tween.dead) release(tween);
}

void TweenManager::release(Tween& tween) {
    if (tween.dead) return;
    tween.dead = true;
    has_holes_ = true;
    // Clearing the slot sets its serial to 0, so old handles stop resolving at once, before the
    // slot is used again.
    if (tween.slot < slots_.size() && slots_[tween.slot].serial == tween.serial) {
        slots_[tween.slot] = {};
        free_slots_.push_back(tween.slot);
    }
    // Tweens inside have slots of their own, so they are released too, down through nested
    // sequences.
    if (tween.is_sequence())
        for (const auto& e : static_cast<SequenceTween&>(tween).entries())
            if (e.tween) release(*e.tween);
}

std::unique_ptr<Tween> TweenManager::take(Tween& tween) {
    for (auto it = incoming_.rbegin(); it != incoming_.rend(); ++it) {
        if (it->get() == &tween) {
            auto out = std::move(*it);
            // A reverse iterator's base() points one past its element, so it is stepped once
            // first: for the last of three, next(it).base() is index 2.
            incoming_.erase(std::next(it).base());
            return out;
        }
    }
    for (auto& t : tweens_) {
        if (t.get() == &tween) {
            // The entry is left null, not erased, because update may be walking this list by
            // index; the flag has it swept later.
            has_holes_ = true;
            return std::move(t);
        }
    }
    return nullptr;  // not reached: handles only resolve to tweens held here
}

template <typename F>
int TweenManager::kill_matching(F&& match, bool complete) {
    // Collected first: completing one may run callbacks that make or kill others.
    std::vector<Tween*> hits;
    // Both lists are searched, so tweens made since the last update are found too.
    for (const auto* list : {&tweens_, &incoming_})
        for (const auto& t : *list)
            if (t && !t->dead && match(*t)) hits.push_back(t.get());
    // An earlier callback may already have killed a later hit. Its pointer still holds and kill
    // returns at once, but it stays in the count. Tweens made by these callbacks are not in hits
    // and live on.
    for (Tween* t : hits) kill(*t, complete);
    return static_cast<int>(hits.size());
}

int TweenManager::kill_tweens_of(const Object& target, bool complete) {
    const Handle h = target.handle();
    // Matching the guard as well lets a rect transform find its moves, whose target is the game
    // object.
    return kill_matching(
        [h](const Tween& t) { return (t.bound && t.target.handle() == h) || (t.guarded && t.guard.handle() == h); },
        complete);
}

int TweenManager::kill_tweens_of(const Transform& t, bool complete) {
    return kill_tweens_of(t.game_object(), complete);
}

int TweenManager::kill_all(bool complete) {
    return kill_matching([](const Tween&) { return true; }, complete);
}

int TweenManager::count_tweens_of(const Object& target) const {
    const Handle h = target.handle();
    int n = 0;
    // The same test as in kill_tweens_of; change both together, or the count will no longer agree
    // with what a kill ends.
    for (const auto* list : {&tweens_, &incoming_})
        for (const auto& t : *list)
            if (t && !t->dead && ((t->bound && t->target.handle() == h) || (t->guarded && t->guard.handle() == h)))
                ++n;
    return n;
}

std::size_t TweenManager::count() const {
    std::size_t n = 0;
    for (const auto* list : {&tweens_, &incoming_})
        for (const auto& t : *list)
            if (t && !t->dead) ++n;
    return n;
}

}  // namespace bt
