// HeadingFollowPoint: a point for a camera rig to follow, on a child of the animal it keeps
// up with. It stays at its parent's position and turns toward the parent's heading along a
// critically damped spring (`headingSmooth` seconds, scaled time), so a rig that rides on its
// heading swings in and out of a turn smoothly instead of jerking with every start and stop
// of the animal's turn. A heading more than `snapAngle` away (the animal placed somewhere
// new, or just shown) is taken at once.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

class HeadingFollowPoint : public bt::Component {
    BT_COMPONENT(HeadingFollowPoint, bt::Component)
public:
    float headingSmooth = 0.12f;  // seconds; 0 or less follows the parent's heading exactly
    float snapAngle = 90;         // degrees

    float heading() const { return yaw_; }  // degrees, the point's own yaw

protected:
    void on_enable() override;
    void update() override;

private:
    float parent_yaw() const;
    void face(float yaw);

    float yaw_ = 0;
    float velocity_ = 0;  // the spring's, degrees a second
};
