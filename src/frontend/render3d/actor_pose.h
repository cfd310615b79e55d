// ActorPose: poses every rig in the draw list — the dog, the animals and the people. A rig is
// a "Model" object whose parent (the actor) carries an Animator. A model with "Leg_L" is a
// person (BipedPose); any other is four-legged and takes the dog's gait (DogPose), its stride
// slowed or quickened by its size: the height of its "Leg_FL" hip against the dog's.
//
// How fast a rig moves is its Animator's "Speed" where it has one, else the speed of the
// actor's NavMeshAgent over the ground, else nothing. Every rig falls over while dying (the
// Animator's "Death" state or "Die" trigger): a person onto the back, an animal onto its side.
//
// The pose is applied to the draw list only: extra local transforms of the pivots composed
// into the drawn world matrices; the game objects are never written.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/draw_list.h"
#include "frontend/render3d/biped_pose.h"
#include "frontend/render3d/dog_pose.h"

namespace bt {
class Animator;
class GameObject;
class Time;
}  // namespace bt

namespace bt::frontend {

class ActorPose {
public:
    static constexpr float kDogHipHeight = 0.36f;  // the hip height the dog's gait is made for

    // Re-composes the world matrices of the items that belong to a rig; others are untouched.
    void apply(std::vector<DrawItem>& items, const Time& time);

    // How fast the actor carrying `animator` moves, in m/s.
    static float speed_of(const GameObject& actor, const Animator& animator);

private:
    struct Turn {
        const GameObject* pivot = nullptr;
        glm::mat4 change{1.0f};  // in world space
    };
    struct Rig {
        const GameObject* model = nullptr;
        bool biped = false;
        RigPose four;
        BipedRigPose two;
        glm::mat4 model_change{1.0f};
        std::vector<Turn> turns;  // the turned pivots met so far this frame
    };

    Rig& rig_for(const GameObject& model, const Animator& animator, const Time& time);
    // The world change of a part that is a turned pivot of the rig; null for any other part.
    static const glm::mat4* change_of(Rig& rig, const GameObject& part);

    std::vector<Rig> rigs_;  // kept from frame to frame so posing allocates nothing once warm
    std::size_t used_ = 0;   // how many of them this frame has found
};

}  // namespace bt::frontend
