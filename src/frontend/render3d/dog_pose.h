// DogPose: the pose of a four-legged rig at draw time — the dog's, and the animals' made like
// it. The pivots "Leg_FL", "Leg_FR", "Leg_BL", "Leg_BR" (hips), "Tail" and "Head" turn with
// the gait, the jump and the bite read from the Animator's parameters ("Speed", "Grounded",
// "Jump", "Attack"), its state and the clock. ActorPose applies it to the draw list.
#pragma once

#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace bt {
class Animator;
}  // namespace bt

namespace bt::frontend {

struct PartPose {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // about the pivot, in the pivot's axes
    glm::vec3 offset{0.0f};                      // in the pivot's axes
};

struct RigPose {
    enum Leg { FrontLeft, FrontRight, BackLeft, BackRight };
    PartPose model;
    PartPose head;
    PartPose tail;
    std::array<PartPose, 4> legs;
};

class DogPose {
public:
    static constexpr float kWalkFrequency = 1.8f;  // strides per second
    static constexpr float kRunFrequency = 2.8f;

    // The pose of a rig for its animator at `time` seconds (the animator's own clock), at
    // the animator's "Speed".
    static RigPose pose_for(const Animator& animator, double time);
    // The same at `speed` in the dog's terms (a bigger animal's speed scaled down to the
    // dog's size), striding `stride_rate` times as often as the dog does.
    static RigPose pose_for(const Animator& animator, double time, float speed, float stride_rate);
};

}  // namespace bt::frontend
