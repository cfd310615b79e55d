// The player's dog as the game scenes lay it out: "TP_Dog_control", tagged "Player", a
// dynamic capsule under the animal controller with its stats, damage receiver and animator,
// and a low-poly body of named parts under "Model" that all share the dog's material (the
// one the dog panel re-textures). Legs and tail hang from pivots at the hip and the rump,
// so a renderer poses them by turning the pivot:
//
//   TP_Dog_control
//     Model
//       Body
//       Head (Snout, Ear_L, Ear_R)
//       Leg_FL / Leg_FR / Leg_BL / Leg_BR (each with <name>_Mesh)
//       Tail (Tail_Mesh)
//     Bite           (made by the controller: the trigger put out during an attack)
//
// Its follow camera is the rig of camera_rig.h.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"

bt::GameObject& build_dog(bt::Scene& scene, const bt::MaterialPtr& dog_material);
// The body alone (no physics), under `parent`: the dog panel's stands show the dogs this way.
bt::GameObject& build_dog_model(bt::GameObject& parent, const bt::MaterialPtr& dog_material);
