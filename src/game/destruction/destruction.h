// destruction: a prop the dog can smash. Each bump from the dog takes its hit handler's Damage
// off Health and breaks the prop at 0; anything else breaks it at once by hitting it faster
// than `strength`; a tap breaks it when BreakByClick is set, and AutoDestroy breaks it on its
// own. Breaking hides the intact look, throws the fragments apart, plays the effect and the
// sound, drops a coin above it and removes the prop `time` seconds later. A prop breaks once:
// the automatic break still waiting is called off by an earlier one.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/input/tap_listener.h"
#include "engine/physics/physics_listener.h"

class destruction : public bt::Component, public bt::PhysicsListener, public bt::TapListener {
    BT_COMPONENT(destruction, bt::Component)
public:
    static constexpr float kCoinLift = 0.5f;  // metres above the prop's origin
    static constexpr float kMinPitch = 0.7f, kMaxPitch = 1.1f;
    static constexpr float kSpinRange = 5.0f;  // the random spin factors run from -5 to 5

    std::vector<bt::Ref<bt::GameObject>> Chunks;      // fragments, hidden until the break
    std::vector<bt::Ref<bt::GameObject>> HidingObjs;  // the intact look
    int32_t Health = 100;
    float ExplosionForce = 200;
    float ChunksRotation = 20;
    float strength = 5;             // impact speed above which anything but the dog breaks it
    bool BreakByClick = false;
    bool DestroyAftertime = true;
    float time = 15;                // scaled seconds from the break to the removal
    bt::Ref<bt::GameObject> FX;
    bool AutoDestroy = true;
    float AutoDestTime = 2;         // scaled seconds from the first frame to its own break
    bt::Ref<bt::GameObject> Coin;   // template of the coin dropped at the break

    bool broken() const { return broken_; }

    void Crushing();
    void DestructObject();

    void on_collision_enter(const bt::Collision& collision) override;
    void on_tap() override;

protected:
    void start() override;

private:
    void throw_fragments();
    bool broken_ = false;
    double last_bump_at_ = -1;  // fixed time of the dog's last damaging bump
};
