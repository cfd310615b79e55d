// GunScript: the gun of a ranged enemy, beside its Patrol. Each Shoot() from the attack step
// fires one shot when the gun is ready: bursts of continuousFireCount shots at FireRate, then a
// pause as long as the reload clip, with the reload pose switched on half a second (real time)
// after the burst's last shot. A dead dog (health stat at 0) draws no fire.
#pragma once

#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/particles/particle_system.h"

class GunScript : public bt::Component {
    BT_COMPONENT(GunScript, bt::Component)
public:
    static constexpr float kReloadPoseDelay = 0.5f;  // real seconds after a burst's last shot
    static constexpr float kAimHeight = 1.5f;        // the muzzle aims this far above the dog's feet

    bt::Ref<bt::ParticleSystem> MuzzleFlash;
    float FireRate = 15.0f;            // shots per second within a burst
    float NextTimeToFire = 0.0f;       // game time (scaled seconds) of the next possible shot
    bt::AudioClipPtr FireSound;
    bt::Ref<bt::AudioSource> GunPlay;
    float reloadAnimationClip = 1.0f;  // the reload clip's length in seconds: the pause after a burst
    int32_t fireCount = 0;             // shots fired so far
    int32_t continuousFireCount = 4;   // burst length, 4 or 5, drawn at start
    bt::Ref<bt::Animator> animator;

    void Shoot();

protected:
    void start() override;

private:
    bool dog_can_be_hurt() const;

    bool told_bad_rate_ = false;
};
