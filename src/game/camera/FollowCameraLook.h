// FollowCameraLook: lets the player turn a smooth-follow camera rig (the CameraManager on the
// same object) and brings it back behind its target afterwards. Smooth follow rides on the
// target's heading and has no use for the rig's turn inputs, so while `x` or `y` is non-zero
// the rig is put into free follow, starting from the yaw and tilt it shows, and the inputs
// turn it there. `returnDelay` seconds of scaled time after the last input, the free-follow
// yaw and tilt ease back to the target's heading and the smooth-follow pitch; once the rig
// is there, it is handed back to smooth follow. A rig that the scene set to free follow is
// left as it is.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

class CameraManager;

class FollowCameraLook : public bt::Component {
    BT_COMPONENT(FollowCameraLook, bt::Component)
public:
    static constexpr float kSmoothFollowPitch = 10;  // degrees, as smooth follow holds it

    float returnDelay = 1.2f;  // seconds without turn input before the camera comes back
    float returnRate = 3;      // each second closes this share of the way back (scaled by Δ)

    // True while the player's turning holds the rig out of smooth follow.
    bool is_looking() const { return took_over_; }

protected:
    void update() override;

private:
    void take_over(CameraManager& rig);
    void ease_back(CameraManager& rig, float dt);

    bool took_over_ = false;
    float idle_ = 0;  // scaled seconds since the last turn input
};
