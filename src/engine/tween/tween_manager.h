// TweenManager: the engine service that owns and runs every tween, advancing each once per
// frame in its update (after the components' updates) by the scaled or the real frame time.
//
// Tweens made for a transform have its game object as target, and so do the anchored
// position tweens of a rect transform: on a UI object the rect and the transform are one
// place, so kill_tweens_of(the object) stops its moves, scales and turns together. A canvas
// group's fade has the group as target and survives that. A tween whose target is destroyed ends
// quietly at the next update: no more writes, no completion, no log line (a panel destroyed
// while it animates is normal). Its handle then reads empty.
//
// Timing: a tween made during a frame before the manager's update (in a component's
// on_enable or update) first moves in that same frame's update, by that frame's time; one
// made later, or by a completion callback, first moves in the next frame. A duration of 0
// therefore sets the end value and runs the completion in that first update (after the
// delay, if any), never inside the call that made it, so the chained setters still apply.
// Defaults: ease OutQuad, one loop, restart loops, scaled time, no delay.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/tween/property_tween.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_handle.h"

namespace bt {

class Transform;
class GameObject;
class RectTransform;
class CanvasGroup;

class TweenManager : public Service {
public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void update() override;

    // --- transforms (target: the owning game object); the start is the value when the delay ends
    TweenHandle move_to(Transform& t, const glm::vec3& end, float duration);        // world position
    TweenHandle move_local_to(Transform& t, const glm::vec3& end, float duration);
    TweenHandle rotate_local_to(Transform& t, const glm::vec3& end_degrees, float duration,
                                RotateMode mode = RotateMode::Fast);
    TweenHandle scale_local_to(Transform& t, const glm::vec3& end, float duration);
    TweenHandle scale_local_to(Transform& t, float end, float duration);            // all three axes

    // --- UI (target: the rect's game object; they also end if the rect transform alone goes)
    TweenHandle anchored_move_to(RectTransform& rect, const glm::vec2& end, float duration);    // keeps z
    TweenHandle anchored_move_3d_to(RectTransform& rect, const glm::vec3& end, float duration);
    TweenHandle fade_to(CanvasGroup& group, float end, float duration);  // target: the group

    // --- any value of a target, through a getter and a setter. They are only called while
    // the target lives, so they may hold plain pointers to it. An empty target: logged, no tween.
    TweenHandle to(Ref<Object> target, std::function<float()> get, std::function<void(float)> set, float end,
                   float duration);
    TweenHandle to(Ref<Object> target, std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set,
                   const glm::vec2& end, float duration);
    TweenHandle to(Ref<Object> target, std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                   const glm::vec3& end, float duration);

    // --- a free value from `from` to `to`, handed to on_update each update (no target)
    TweenHandle value(float from, float to, float duration, std::function<void(float)> on_update);
    TweenHandle value(const glm::vec3& from, const glm::vec3& to, float duration,
                      std::function<void(const glm::vec3&)> on_update);

    // --- sequences and delayed calls
    Sequence sequence(Ref<Object> target = {});
    // Runs `call` after `seconds`; real time by default, so it runs on behind a pause.
    // Bind it with set_target to drop it along with its owner.
    TweenHandle delayed_call(float seconds, std::function<void()> call, bool unscaled = true);

    // --- killing: top-level tweens and sequences only (what is inside a sequence goes with it).
    // Those whose target is `target` or whose value lives in it (a rect transform's moves).
    int kill_tweens_of(const Object& target, bool complete = false);  // how many it ended
    int kill_tweens_of(const Transform& t, bool complete = false);    // those of its game object
    int kill_all(bool complete = false);
    int count_tweens_of(const Object& target) const;
    std::size_t count() const;  // live top-level tweens

    // --- for makers of other kinds (the UI ones): adds a tween of a target's value
    // `guard`, if given, is what the value lives in when that is not the target itself.
    template <typename T>
    TweenHandle add_property(Ref<Object> target, typename PropertyTween<T>::Getter get,
                             typename PropertyTween<T>::Setter set, const T& end, float duration,
                             Ref<Object> guard = {}) {
        if (!target) return refuse_target();
        auto tween = std::make_unique<PropertyTween<T>>(std::move(get), std::move(set), end);
        tween->target = target;
        tween->bound = true;
        if (guard) {
            tween->guard = guard;
            tween->guarded = true;
        }
        return add(std::move(tween), duration);
    }

private:
    friend class TweenHandle;
    friend class Sequence;

    struct Slot {
        Tween* tween = nullptr;
        uint64_t serial = 0;
    };

    TweenHandle add(std::unique_ptr<Tween> tween, float duration);
    TweenHandle refuse_target();
    Tween* resolve(uint32_t slot, uint64_t serial) const {
        if (slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[slot];
        return s.serial == serial ? s.tween : nullptr;
    }
    void kill(Tween& tween, bool complete);
    void release(Tween& tween);                     // its handle (and those inside it) read empty
    std::unique_ptr<Tween> take(Tween& tween);      // out of the top level, into a sequence
    template <typename F>
    int kill_matching(F&& match, bool complete);

    std::vector<std::unique_ptr<Tween>> tweens_;    // top level, in the order made
    std::vector<std::unique_ptr<Tween>> incoming_;  // made since the last update
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_slots_;
    bool has_holes_ = false;
};

}  // namespace bt
