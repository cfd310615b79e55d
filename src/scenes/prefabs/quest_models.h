// Low-poly models of the quest scene's actors and things, drawn from the kit's unit meshes
// and per-colour materials. Visual only: no colliders, bodies or game components.
//
// Every model is built under `parent`, stands with its feet (or base) on its local origin
// and faces +z; each function returns the model's root. Animals and people lay out their
// limbs like the dog, on unscaled pivots a renderer can turn:
//
//   Model
//     Body, Head (Snout, Ear_L, Ear_R, ...)
//     Leg_FL / Leg_FR / Leg_BL / Leg_BR   (animals; each with <name>_Mesh)
//     Leg_L / Leg_R, Arm_L / Arm_R        (people; arms bend at Forearm_L / Forearm_R)
//     Tail                                (animals; the tail's bands hang from it)
//
// The horns are the exception to standing on the origin: they are built under the dog (its
// root or its "Model", both at the dog's feet) and sit on the dog's head.
#pragma once

#include "engine/core/game_object.h"
#include "game/core/Animals.h"
#include "scenes/destruction/world_kit.h"

// Wolf, Fox, Bear, Racoon, Rabbit, Dear, Moose, Tiger, Cougar, Boar. Human and FootBall have
// their own builders: asked for here they log a line and give a grey box.
bt::GameObject& build_animal_model(bt::build::WorldKit& kit, bt::GameObject& parent, Animals kind);
// A person about 1.75 m tall. Armed: a hunter in camouflage and an orange vest holding a
// rifle to the shoulder, with "Muzzle" (under "Rifle") at the barrel's end looking along +z.
bt::GameObject& build_human_model(bt::build::WorldKit& kit, bt::GameObject& parent, bool armed);
// A black and white ball about 0.4 m across.
bt::GameObject& build_football_model(bt::build::WorldKit& kit, bt::GameObject& parent);
// A bowl of meat with a bone-shaped treat on top, about 0.4 m across.
bt::GameObject& build_food_model(bt::build::WorldKit& kit, bt::GameObject& parent);
// A golden ticket about 0.5 m long standing on its edge, glowing so it is seen from afar.
bt::GameObject& build_ticket_model(bt::build::WorldKit& kit, bt::GameObject& parent);
// Horn set 0 (short bull horns), 1 (long curled ram horns) or 2 (one rhino horn on the
// snout), placed on the dog's head; another set logs a line and builds set 0.
bt::GameObject& build_horn_model(bt::build::WorldKit& kit, bt::GameObject& parent, int set);
// A round trampoline about 2.5 m across.
bt::GameObject& build_jump_pad_model(bt::build::WorldKit& kit, bt::GameObject& parent);
// Kind 0: a stack of gold coins; 1: a big bone. Another kind logs a line and builds kind 0.
bt::GameObject& build_reward_model(bt::build::WorldKit& kit, bt::GameObject& parent, int kind);
