// The highlight of a target (a task's prop, a quest's actor or collectable): a soft disc of
// light on the ground under it, hidden until lit, and the TargetGlow that pulses its look.
// One factory shares the disc's mesh, picture and material among all the targets it dresses.
#pragma once

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

class TargetGlow;

class TargetGlowFactory {
public:
    static constexpr int kDiscPixels = 64;
    static constexpr float kLift = 0.03f;  // metres above the target's foot: over paving and grass

    TargetGlowFactory();

    // TargetGlow on `holder` for the renderers below `look`, with a disc `diameter` metres
    // across as a child of `ground`.
    TargetGlow& dress(bt::GameObject& holder, bt::GameObject& look, bt::GameObject& ground, float diameter);

    // The disc's alpha at `r` (0 centre, 1 rim): a faint middle, a bright soft ring near the rim
    // and nothing beyond it.
    static float disc_alpha(float r);

private:
    bt::MeshPtr disc_;
    bt::MaterialPtr light_;
};
