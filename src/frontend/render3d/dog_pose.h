// DogPose: poses the procedural animals at draw time. A rig is a "Model" object whose parent
// carries an Animator; below it the pivots "Leg_FL", "Leg_FR", "Leg_BL", "Leg_BR" (hips),
// "Tail" and "Head" turn with the gait, the jump and the bite read from the Animator's
// parameters ("Speed", "Grounded", "Jump", "Attack"), its state and the clock. The pose is
// applied to the draw list only, as extra local transforms of the pivots composed into the
// drawn world matrices; the game objects are never written.
#pragma once

#include <array>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/render/draw_list.h"

namespace bt {
class Animator;
class GameObject;
class Time;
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

    // The pose of a rig for its animator at `time` seconds (the animator's own clock).
    static RigPose pose_for(const Animator& animator, double time);

    // Re-composes the world matrices of the items that belong to a rig; others are untouched.
    void apply(std::vector<DrawItem>& items, const Time& time);

private:
    struct Rig {
        const GameObject* model = nullptr;
        RigPose pose;
    };
    const Rig* rig_for(const GameObject& model, const Animator& animator, const Time& time);

    std::vector<Rig> rigs_;  // this frame's, found as items come
};

}  // namespace bt::frontend
