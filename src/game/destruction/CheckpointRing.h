// CheckpointRing: the living look of a checkpoint ring. While its checkpoint is armed the ring
// turns slowly about its own axis (the look's z, from the pose it was built with) and its glow
// breathes; once the checkpoint is spent (its volume switched off) the ring swells a little,
// shrinks away and goes with its glow and trail. Game time: it stands still behind a pause.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"

class CheckpointRing : public bt::Component {
    BT_COMPONENT(CheckpointRing, bt::Component)
public:
    static constexpr float kBreathSeconds = 1.6f;  // one breath of the glow
    static constexpr float kSwell = 0.35f;         // how much bigger the ring gets before it shrinks

    float spinSpeed = 40;         // degrees per second about the ring's axis
    float breath = 0.08f;         // the glow's breathing, a share of its size
    float vanishSeconds = 0.6f;   // from spent to gone
    bt::Ref<bt::GameObject> look;     // turns about its z; shrinks away once spent
    bt::Ref<bt::GameObject> glow;     // breathes; goes with the look
    bt::Ref<bt::GameObject> trail;    // the way here; goes at once when spent
    bt::Ref<bt::Collider> trigger;    // the checkpoint's volume

    bool spent() const { return trigger && !trigger->enabled(); }
    // The look's size, a share of its built size, `t` seconds after the checkpoint was spent.
    float vanish_scale(float t) const;

protected:
    void awake() override;
    void update() override;

private:
    glm::vec3 look_scale_{1.0f}, glow_scale_{1.0f};
    glm::quat look_pose_{1, 0, 0, 0};
    float angle_ = 0;      // degrees turned
    float clock_ = 0;      // seconds of game time while live
    float vanished_ = -1;  // seconds since spent; negative while armed
};
