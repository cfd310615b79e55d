// The checkpoint ring of the destruction levels' chains: a glowing upright ring facing the way
// the dog comes, over a soft disc of light on the ground, with sparks turning round it and a
// trail of dots on the ground from where the dog comes from. The root carries the trigger
// volume and, in this order, the step hook, the checkpoint and the ring's look component; the
// ring is hidden until its chain shows it. A sparkle burst can mark a ring that was reached.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

class LevelStepHook;
class LevelTaskHandler;

struct CheckpointRingParts {
    bt::GameObject& root;
    LevelStepHook& hook;
    LevelTaskHandler& checkpoint;
};

class CheckpointRingFactory {
public:
    static constexpr float kRadius = 1.25f;        // the ring's middle line, metres
    static constexpr float kTube = 0.14f;          // the ring's thickness (half)
    static constexpr float kCentreHeight = 1.6f;   // above the ground
    static constexpr float kVolumeSide = 3.0f;     // the trigger's square footprint: entered from any side
    static constexpr float kVolumeHeight = 3.4f;
    static constexpr float kTrailStep = 1.5f;      // metres between the trail's dots
    // However far the ring: past this many dots they stand further apart instead.
    static constexpr int kMostTrailDots = 100;

    CheckpointRingFactory();  // the meshes and materials every ring shares

    // A ring standing at `position` in `parent`'s space, its trail coming from `from` (same
    // space). Built hidden.
    CheckpointRingParts build(bt::GameObject& parent, std::string name, const glm::vec3& position,
                              const glm::vec3& from);
    // A one-off burst of sparks at `position`, which plays the first time it is shown. Built hidden.
    bt::GameObject& sparkle(bt::GameObject& parent, std::string name, const glm::vec3& position);

    // A torus around the z axis: `segments` around the ring, `sides` around the tube.
    static bt::MeshPtr torus(float radius, float tube, int segments, int sides);

private:
    void trail(bt::GameObject& ring, const glm::vec3& position, const glm::vec3& from);

    bt::MeshPtr ring_, halo_, disc_, dot_, bead_;
    bt::MaterialPtr core_, haze_, floor_, dots_, sparks_;
};
